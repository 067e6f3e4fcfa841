// SwingDoor.cpp -- doors that open for whoever comes near.
#include "level/SwingDoor.h"

#include <algorithm>

#include "platform/face/Game.h"

namespace {

constexpr float kGatherEvery = 5.0f;  // seconds between gatherings of who might walk through
constexpr float kLookEvery = 0.1f;    // seconds between looks round: people walk 0.5 m in that

}  // namespace

void SwingDoor::Describe(ph::TypeBuilder<SwingDoor>& t) {
    t.Field("openAngle", &SwingDoor::openAngle);
    t.Field("radius", &SwingDoor::radius);
    t.Field("seconds", &SwingDoor::seconds);
}

void SwingDoor::Awake() {
    m_shut = gameObject()->localRotation();
}

bool SwingDoor::SomeoneNear() {
    ph::Vec3 hinge = gameObject()->Position();
    auto near = [&](const ph::Component* c) {
        ph::Vec3 d = c->gameObject()->Position() - hinge;
        return d.x * d.x + d.z * d.z < radius * radius;
    };
    // The player walks with a character controller; teachers and students with a navigation agent.
    if (m_nextGather <= 0) {
        m_nextGather = kGatherEvery;
        m_movers.clear();
        for (const ph::RecordInfo* type :
             {&ph::RecordOf<ph::CharacterController>(), &ph::RecordOf<ph::NavMeshAgent>()})
            for (ph::Component* c : ph::game::FindComponents(*type, true)) m_movers.emplace_back(c);
    }
    for (const ph::Ref<ph::Component>& ref : m_movers) {
        const ph::Component* c = ref.Get();
        if (c && c->IsActiveAndEnabled() && near(c)) return true;
    }
    return false;
}

void SwingDoor::Update(float dt) {
    m_nextGather -= dt;
    m_nextLook -= dt;
    if (m_nextLook <= 0) {
        m_nextLook = kLookEvery;
        m_near = SomeoneNear();
    }
    float target = m_near ? 1.0f : 0.0f;
    if (m_open == target) return;
    float step = seconds > 0 ? dt / seconds : 1.0f;
    m_open = m_open < target ? std::min(target, m_open + step) : std::max(target, m_open - step);
    float eased = m_open * m_open * (3 - 2 * m_open);
    gameObject()->SetLocalRotation(m_shut * ph::EulerDegrees(ph::Vec3(0, openAngle * eased, 0)));
}
