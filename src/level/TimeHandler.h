// TimeHandler.h -- the level countdown: runs while its object is active, offers extra time once.
#pragma once

#include "platform/face/Game.h"

class TimeHandler : public ph::Component {
public:
    static inline ph::Ref<TimeHandler> instance;

    float timeLeft = 0;  // seconds left
    bool check = true;   // the countdown runs only while true

    void Awake() override;
    void Start() override;
    void Update(float dt) override;
    // A frozen countdown (its object switched off) stops the pulse: the clock keeps its size.
    void OnDisable() override;

    // "MM:SS" of a time in seconds: whole minutes, then the whole seconds left over (the fraction
    // is dropped, so the text never shows 60).
    static void Format(float seconds, char (&out)[32]);
    int32_t live() const { return m_live; }
    // Under this many seconds left the clock pulses red, once a second.
    static constexpr float kWarnSeconds = 10.0f;
    bool warning() const { return m_warning; }

    static void Describe(ph::TypeBuilder<TimeHandler>& t);

private:
    // The clock's look for the time left: its own colour and size, or the red pulse.
    void ShowWarning(ph::Text& text, float seconds);
    int32_t m_live = 0;
    bool m_warning = false;
    bool m_baseKnown = false;
    ph::Color m_baseColor = ph::Color::White();
    ph::Vec3 m_baseScale{1};  // 1 once the extra-time offer has been made in this level run
};
