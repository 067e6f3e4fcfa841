// TimeHandler.cpp -- the level countdown.
#include "level/TimeHandler.h"

#include <cmath>
#include <cstdio>

#include "level/FirstHints.h"
#include "level/GamePlayHandler.h"
#include "level/UIManager.h"
#include "platform/face/Game.h"

// Counts the level's time down, writes it to the UIManager's clock text and reacts when it runs
// out. Update does the work: the first expiry opens the extra-time offer, a later one loses the
// level. Each expiry clears check, which stops the countdown until UIManager sets it again with
// fresh time. ShowWarning styles the clock from the same remaining time, and OnDisable gives it
// back its size if it stops mid-pulse.
void TimeHandler::Describe(ph::TypeBuilder<TimeHandler>& t) {
    t.Field("timeLeft", &TimeHandler::timeLeft);
    t.Field("check", &TimeHandler::check);
    t.Property<int32_t>("live", [](TimeHandler& h) { return h.live(); });
    t.Property<bool>("warning", [](TimeHandler& h) { return h.warning(); });
}

void TimeHandler::Awake() {
    if (!instance.Get()) instance = this;
}

void TimeHandler::Start() {
    check = true;
    // Without a current level timeLeft keeps the value it already has.
    if (const GameLevels* level = GamePlayHandler::CurrentLevel("TimeHandler start"))
        timeLeft = level->LevelTime;
}

void TimeHandler::Format(float seconds, char (&out)[32]) {
    // Written as a negated test so that NaN also becomes 0, not just negative times.
    if (!(seconds > 0)) seconds = 0;
    long whole = static_cast<long>(std::floor(seconds));
    // 75.9 seconds gives 75 whole seconds and the text 01:15.
    std::snprintf(out, sizeof out, "%02ld:%02ld", whole / 60, whole % 60);
}

void TimeHandler::Update(float dt) {
    if (!check) return;
    // While a first-time hint waits for the player the clock shows the time but holds.
    const bool held = FirstHints::Holding();
    if (!held) timeLeft -= dt;
    // A hint also holds back the expiry, not just the subtraction.
    bool ranOut = timeLeft <= 0 && !held;
    if (ranOut) timeLeft = 0;
    UIManager* ui = UIManager::instance.Get();
    if (ui) {
        if (ph::Text* text = ui->TimeText.Get()) {
            char buf[32];
            Format(timeLeft, buf);
            if (text->text != buf) text->text = buf;
            ShowWarning(*text, timeLeft);
        }
    }
    if (!ranOut) return;
    // Cleared before calling out, so the expiry is handled once and not again next frame.
    check = false;
    // m_live remembers that the offer was made; it is never reset here, so the extra time's own
    // expiry goes to the loss.
    if (m_live == 0) {
        m_live = 1;
        if (UIManager* u = UIManager::instance.Live("UIManager.OpenWatchVideoPanel"))
            u->OpenWatchVideoPanel();
    } else {
        if (UIManager* u = UIManager::instance.Live("UIManager.OpenLevelFail"))
            u->LoseLevel(UIManager::LossCause::TimeOut);
    }
}

void TimeHandler::OnDisable() {
    if (!m_warning) return;
    UIManager* ui = UIManager::instance.Get();
    if (ph::Text* text = ui ? ui->TimeText.Get() : nullptr)
        text->gameObject()->SetLocalScale(m_baseScale);
}

void TimeHandler::ShowWarning(ph::Text& text, float seconds) {
    ph::GameObject* clock = text.gameObject();
    // The clock's own look is taken once, before the first pulse can change it.
    if (!m_baseKnown) {
        m_baseKnown = true;
        m_baseColor = text.color;
        m_baseScale = clock->localScale();
    }
    // Zero is outside the warning, so the frame that runs out restores the normal look.
    const bool warn = seconds > 0 && seconds < kWarnSeconds;
    if (!warn) {
        if (m_warning) {
            text.color = m_baseColor;
            clock->SetLocalScale(m_baseScale);
        }
        m_warning = false;
        return;
    }
    m_warning = true;
    // Each whole second the clock jumps to full red and a quarter larger, then settles back.
    const float fraction = seconds - std::floor(seconds);
    // Time falls, so the fraction runs from near 1 to 0 within each second. At 9.5 seconds left
    // beat is 0.25 and the clock is 1.0625 times its size.
    const float beat = fraction * fraction;
    text.color = {1.0f, 0.3f * (1.0f - beat), 0.3f * (1.0f - beat), 1.0f};
    clock->SetLocalScale(m_baseScale * (1.0f + 0.25f * beat));
}
