// StealthHud.h -- what the player sees and hears of the teachers' alertness with the Stealth
// teachers setting: a mark over each alert teacher's head, a vignette and a heartbeat while
// chased, and the "teacher is about" banner only while a teacher is suspicious or chasing.
#pragma once

#include <vector>

#include "platform/face/Game.h"

// Each tick it looks at the current level's teachers. Mark k (a HUD text) follows teacher k on
// screen: "?" while she is suspicious, "!" while she chases, hidden while she is calm, behind the
// camera or inactive. The vignette (a full-screen edge image) is shown and pulses with the
// heartbeat while any teacher chases. With the Classic setting it shows nothing and leaves the
// banner to the level controller.
class StealthHud : public ph::Component {
public:
    std::vector<ph::Ref<ph::GameObject>> Marks;  // HUD texts, children of a full-screen rect
    ph::Ref<ph::GameObject> Vignette;            // an Image over the whole screen
    ph::Ref<ph::GameObject> Banner;              // the "teacher is about" banner
    float HeartbeatSeconds = 0.8f;               // one beat this often while chased
    float MarkHeightM = 2.2f;                    // where over the teacher's feet the mark floats

    void Start() override;
    void Update(float dt) override;

    bool stealth() const { return m_stealth; }

    static void Describe(ph::TypeBuilder<StealthHud>& t);

private:
    void Place(ph::GameObject& mark, const ph::GameObject& teacher, int alert);
    bool m_stealth = false;
    bool m_chased = false;
    float m_beat = 0;
};
