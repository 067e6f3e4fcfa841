// SwingDoor.h -- a door leaf that swings open while someone (the player, a teacher, a student)
// is near its hinge, and shut again once they have gone.
#pragma once

#include <vector>

#include "platform/face/Game.h"

// On the leaf's hinge object: it turns about the vertical from where the scene puts it (shut)
// by `openAngle` degrees. The leaf collides with nothing, so it never blocks a walk or the
// navigation; it is open well before anyone walking up reaches it.
class SwingDoor : public ph::Component {
public:
    float openAngle = 90;  // degrees about the vertical, shut to open (the sign picks the side)
    float radius = 3.2;    // metres (on the ground) from the hinge within which it opens
    float seconds = 0.3;   // one whole swing: open before a running player gets there

    void Awake() override;
    void Update(float dt) override;
    // 0 shut .. 1 open.
    float OpenAmount() const { return m_open; }

    static void Describe(ph::TypeBuilder<SwingDoor>& t);

private:
    bool SomeoneNear();

    ph::Quat m_shut{1, 0, 0, 0};
    float m_open = 0;
    float m_nextLook = 0;  // seconds to the next look round
    bool m_near = false;
    // Who might walk through: every character controller and navigation agent of the scene,
    // gathered now and then (a walk of the whole scene), looked at every look round.
    std::vector<ph::Ref<ph::Component>> m_movers;
    float m_nextGather = 0;  // seconds to the next gathering
};
