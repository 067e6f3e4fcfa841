// CharacterWay.cpp -- fresh paths, doors opened on the way, and stepping aside.
#include "characters/CharacterWay.h"

#include <cmath>

#include "level/Marker_PropHandler.h"
#include "platform/core/Log.h"
#include "platform/core/Tween.h"
#include "platform/physics/PhysicsSystem.h"

namespace characters {
namespace {

constexpr const char* kDoors = "Doors";
constexpr const char* kUntagged = "Untagged";
constexpr float kDoorSwingSeconds = 1.0f;

float Flat(const ph::Vec3& v) { return std::hypot(v.x, v.z); }

}  // namespace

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
    ph::PhysicsSystem* physics = ph::PhysicsSystem::Get();
    if (!physics) return;
    const ph::Vec3 dir(v.x / speed, 0, v.z / speed);
    const auto hit = physics->Raycast(self.Position() + ph::Vec3(0, 1.0f, 0), dir, kDoorLookM, false);
    if (!hit || !hit->gameObject || !OpenDoor(*hit->gameObject, &self)) return;
    agent.isStopped = true;
    m_doorHold = kDoorHoldSeconds;
}

void Way::WatchProgress(ph::GameObject& self, ph::NavMeshAgent& agent, float dt) {
    const ph::Vec3 at = self.Position();
    const bool wantsToWalk = !agent.isStopped && agent.speed > 0.05f && agent.hasPath() &&
                             Flat(agent.destination() - at) > agent.stoppingDistance + 0.5f;
    if (!wantsToWalk || m_grace > 0 || Flat(agent.velocity()) >= 0.25f * agent.speed) {
        m_stuck = 0;
        return;
    }
    if ((m_stuck += dt) < kStuckSeconds) return;
    // Held up face to face: step back and to the right (everyone keeps right, so two who meet
    // step to opposite sides) and wait there a while; how long differs from one character to
    // the next, so one walks on first while the other still waits.
    ph::Vec3 way = agent.steeringTarget() - at;
    if (Flat(way) < 0.05f) way = agent.destination() - at;
    const float len = Flat(way);
    const ph::Vec3 ahead = len > 0.05f ? ph::Vec3(way.x / len, 0, way.z / len) : self.Forward();
    const ph::Vec3 right(-ahead.z, 0, ahead.x);
    agent.SetDestination(at - ahead * kBackM + right * kSideM);
    m_aside = kAsideSeconds + 0.3f * static_cast<float>(self.HandleSlot() % 5);
    m_stuck = 0;
    ph::Log::Info(self.Path() + " steps aside");
}

}  // namespace characters
