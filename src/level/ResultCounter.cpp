// ResultCounter.cpp -- the counting score and coins of the result panels.
#include "level/ResultCounter.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "platform/face/Game.h"

// Counts two awarded amounts up on a pair of labels. Award only stores the amounts; CountUp
// restarts the clock, and Update turns the elapsed time into a fraction from 0 to 1 that Show
// writes out as text. Award has to come before CountUp, or the count sets off towards the previous
// amounts.
void ResultCounter::Describe(ph::TypeBuilder<ResultCounter>& t) {
    t.Field("ScoreText", &ResultCounter::ScoreText);
    t.Field("CoinsText", &ResultCounter::CoinsText);
    t.Field("Seconds", &ResultCounter::Seconds);
    t.Property<int32_t>("score", [](ResultCounter& c) { return c.m_score; });
    t.Property<int32_t>("coins", [](ResultCounter& c) { return c.m_coins; });
    t.Property<bool>("counting", [](ResultCounter& c) { return c.m_counting; });
}

void ResultCounter::Award(int32_t score, int32_t coins) {
    m_score = score;
    m_coins = coins;
}

void ResultCounter::CountUp(ph::GameObject* panelContent) {
    m_follow = panelContent;
    m_elapsed = 0;
    // With Seconds at zero or below nothing counts: the full amounts show at once, and Update
    // returns before it divides by Seconds.
    m_counting = Seconds > 0;
    gameObject()->SetActive(true);
    if (panelContent) gameObject()->SetLocalScale(panelContent->localScale());
    Show(m_counting ? 0.0f : 1.0f);
}

void ResultCounter::Finish() {
    if (!m_counting) return;
    m_counting = false;
    Show(1);
}

void ResultCounter::Update(float dt) {
    if (ph::GameObject* follow = m_follow.Get()) gameObject()->SetLocalScale(follow->localScale());
    if (!m_counting) return;
    m_elapsed += dt;
    const float k = std::min(1.0f, m_elapsed / Seconds);
    if (k >= 1) m_counting = false;
    Show(k);
}

void ResultCounter::Show(float k) {
    // Ease out: fast at first, settling on the amount; the last frame shows it exactly.
    const float eased = k >= 1 ? 1.0f : 1.0f - (1.0f - k) * (1.0f - k) * (1.0f - k);
    // Rounds down, so a label never runs ahead of its amount: halfway through, eased is 0.875 and
    // 100 reads 87.
    auto at = [eased](int32_t amount) {
        return static_cast<int32_t>(std::floor(static_cast<float>(amount) * eased));
    };
    if (ph::Text* t = ScoreText.Get()) t->text = std::to_string(at(m_score));
    if (ph::Text* t = CoinsText.Get()) t->text = std::to_string(at(m_coins));
}
