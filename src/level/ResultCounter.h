// ResultCounter.h -- the score and coins of a result panel, counting up from 0 to the awarded
// amounts once the panel shows.
#pragma once

#include <cstdint>

#include "platform/face/Game.h"

// Sits on the badge drawn over the result panels ("Score" and "Coins" labels with a value
// each). The result sequence hands over the award as it gives it (Award) and calls CountUp when
// its panel opens; the values rise over Seconds of game time (easing out) and end on the exact
// amounts.
class ResultCounter : public ph::Component {
public:
    ph::Ref<ph::Text> ScoreText;
    ph::Ref<ph::Text> CoinsText;
    float Seconds = 1.0f;

    void Update(float dt) override;
    // The amounts to show; the badge stays as it is.
    void Award(int32_t score, int32_t coins);
    // Shows the badge and starts counting from 0 to the amounts. The badge takes the scale of
    // `panelContent` each frame, so it grows in with the panel it belongs to.
    void CountUp(ph::GameObject* panelContent);
    // Jumps to the amounts (the game is about to pause).
    void Finish();

    int32_t score() const { return m_score; }
    int32_t coins() const { return m_coins; }
    bool counting() const { return m_counting; }

    static void Describe(ph::TypeBuilder<ResultCounter>& t);

private:
    void Show(float k);
    ph::Ref<ph::GameObject> m_follow;
    int32_t m_score = 0;
    int32_t m_coins = 0;
    float m_elapsed = 0;
    bool m_counting = false;
};
