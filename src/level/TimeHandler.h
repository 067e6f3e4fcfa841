// TimeHandler.h -- the level countdown: runs while its object is active, offers extra time once.
#pragma once

#include "platform/core/Component.h"

class TimeHandler : public ph::Component {
public:
    static inline ph::Ref<TimeHandler> instance;

    float timeLeft = 0;  // seconds left
    bool check = true;   // the countdown runs only while true

    void Awake() override;
    void Start() override;
    void Update(float dt) override;

    // "MM:SS" of a time in seconds: whole minutes, then the whole seconds left over (the fraction
    // is dropped, so the text never shows 60).
    static void Format(float seconds, char (&out)[32]);
    int32_t live() const { return m_live; }

    static void Describe(ph::TypeBuilder<TimeHandler>& t);

private:
    int32_t m_live = 0;  // 1 once the extra-time offer has been made in this level run
};
