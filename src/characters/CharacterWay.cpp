// CharacterWay.cpp -- fresh paths, doors opened on the way, and stepping aside.
#include "characters/CharacterWay.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "level/Marker_PropHandler.h"
#include "platform/face/Game.h"

namespace characters {
namespace {

constexpr const char* kDoors = "Doors";
constexpr const char* kUntagged = "Untagged";
constexpr float kDoorSwingSeconds = 1.0f;

float Flat(const ph::Vec3& v) {
    return std::hypot(v.x, v.z);
}

// Every walker that has ticked, so one held up can tell who holds it up.
std::vector<Way*>& Walkers() {
    static std::vector<Way*> walkers;
    return walkers;
}

}  // namespace

Way::~Way() {
    if (!m_listed) return;
    auto& all = Walkers();
    all.erase(std::remove(all.begin(), all.end(), this), all.end());
}

const Way* Way::Nearest(const ph::GameObject& self) const {
    const Way* best = nullptr;
    float bestD = kMeetM;
    for (const Way* w : Walkers()) {
        if (w == this || !w->m_self || !w->m_self->activeInHierarchy()) continue;
        const float d = Flat(w->m_self->Position() - self.Position());
        if (d < bestD) best = w, bestD = d;
    }
    return best;
}

bool Way::GivesWayTo(const Way& other) const {
    if (rank != other.rank) return rank < other.rank;
    return m_self && other.m_self && m_self->HandleSlot() > other.m_self->HandleSlot();
}

bool OpenDoor(ph::GameObject& door, const ph::GameObject* by) {
    if (door.tag != kDoors) return false;
    auto* data = door.GetComponent<Marker_PropHandler>();
    if (!data) return false;
    ph::Tween::RotateLocalAdd(door, data->DoorAxis, kDoorSwingSeconds);
    door.tag = kUntagged;
    ph::Log::Info((by ? by->Path() : std::string("someone")) + " opens " + door.Path());
    return true;
}

void Way::GoTo(ph::NavMeshAgent& agent, const ph::Vec3& point) {
    m_wanted = point;
    m_hasWanted = true;
    if (steppingAside()) return;
    ph::GameObject* self = agent.gameObject();
    if (self && !agent.hasPath() && !agent.pathPending() && m_replan <= 0 &&
        Flat(point - self->Position()) > agent.stoppingDistance + 0.25f) {
        // The last path ended short of the point or was lost: forget it, so the request below
        // searches afresh instead of being taken for the one already walked.
        agent.ResetPath();
        m_replan = kReplanSeconds;
    }
    agent.SetDestination(point);
}

void Way::Tick(ph::GameObject& self, ph::NavMeshAgent* agent, float dt) {
    m_self = &self;
    if (!m_listed) {
        Walkers().push_back(this);
        m_listed = true;
    }
    if (m_replan > 0) m_replan -= dt;
    if (m_grace > 0) m_grace -= dt;
    if (!agent) return;
    if (m_doorHold > 0) {
        m_doorHold -= dt;
        if (m_doorHold <= 0) agent->isStopped = false;
        return;
    }
    if ((m_doorLook -= dt) <= 0) {
        m_doorLook = kDoorLookSeconds;
        LookForDoor(self, *agent);
        if (holdingForDoor()) return;
    }
    if (m_aside > 0) {
        m_aside -= dt;
        // The one it gave way to has gone past (or away): no need to wait longer.
        const ph::GameObject* other = m_gaveWayTo.Get();
        if (m_aside < kAsideSeconds - kAsideMinSeconds &&
            (!other || !other->activeInHierarchy() ||
             Flat(other->Position() - self.Position()) > kMeetM ||
             glm::dot(other->Position() - self.Position(), m_ahead) < 0))
            m_aside = 0;
        if (m_aside <= 0) {
            // Back on its way; the other one has gone past.
            m_grace = kGraceSeconds;
            m_stuck = 0;
            if (m_hasWanted) agent->SetDestination(m_wanted);
        }
        return;
    }
    WatchProgress(self, *agent, dt);
}

void Way::LookForDoor(ph::GameObject& self, ph::NavMeshAgent& agent) {
    const ph::Vec3 v = agent.velocity();
    const float speed = Flat(v);
    if (speed < 0.05f) return;
    const ph::Vec3 dir(v.x / speed, 0, v.z / speed);
    const auto hit =
        ph::game::Raycast(self.Position() + ph::Vec3(0, 1.0f, 0), dir, kDoorLookM, false);
    if (!hit || !hit->gameObject || !OpenDoor(*hit->gameObject, &self)) return;
    agent.isStopped = true;
    m_doorHold = kDoorHoldSeconds;
}

void Way::WatchProgress(ph::GameObject& self, ph::NavMeshAgent& agent, float dt) {
    const ph::Vec3 at = self.Position();
    const float left = Flat(agent.destination() - at);
    const bool wantsToWalk = !agent.isStopped && agent.speed > 0.05f && agent.hasPath() &&
                             left > agent.stoppingDistance + 0.5f;
    if (!wantsToWalk || m_grace > 0) {
        m_stuck = 0;
        m_watchFrom = -1;
        return;
    }
    // Progress over the last kStuckSeconds: creeping counts as held up too.
    if (m_watchFrom < 0) {
        m_watchFrom = left;
        m_stuck = 0;
        return;
    }
    m_stuck += dt;
    if (m_watchFrom - left > 0.3f * agent.speed * kStuckSeconds) {
        m_watchFrom = left;
        m_stuck = 0;
        return;
    }
    if (m_stuck < kStuckSeconds) return;
    m_watchFrom = -1;
    m_stuck = 0;
    // Held up by someone. The one who gives way steps back, away from the other and to the
    // side it already leans to (to its right when they meet square on), and waits there; the
    // other waits where it is until the way is clear.
    const Way* other = Nearest(self);
    if (other && (other->steppingAside() || !GivesWayTo(*other))) return;
    ph::Vec3 way = agent.steeringTarget() - at;
    if (Flat(way) < 0.05f) way = agent.destination() - at;
    const float len = Flat(way);
    const ph::Vec3 ahead = len > 0.05f ? ph::Vec3(way.x / len, 0, way.z / len) : self.Forward();
    ph::Vec3 right(-ahead.z, 0, ahead.x);
    if (other) {
        const ph::Vec3 from = at - other->m_self->Position();
        const float lean = from.x * right.x + from.z * right.z;
        if (lean < -0.15f) right = -right;
    }
    agent.SetDestination(at - ahead * kBackM + right * kSideM);
    m_aside = kAsideSeconds;
    m_ahead = ahead;
    m_gaveWayTo = other ? other->m_self : nullptr;
    ph::Log::Info(self.Path() + " steps aside");
}

}  // namespace characters
