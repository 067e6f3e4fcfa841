// CharacterWay.h -- how a character makes its way along the destinations its controller picks:
// it asks for a new path when the old one ended or was lost, opens a closed door it walks into,
// and steps aside when it is held up face to face in a doorway or corridor.
#pragma once

#include <cstdint>

#include "platform/face/Game.h"

namespace characters {

// Who gives way when two are held up face to face: the one of lower `rank` (students give way
// to teachers), between equals the later-made one. It steps back and to its right and waits
// there; the other waits where it is until the way is clear.
class Way {
public:
    Way() = default;
    ~Way();
    Way(const Way&) = delete;
    Way& operator=(const Way&) = delete;

    int32_t rank = 0;  // teachers 1, students 0

    static constexpr float kDoorLookM = 0.9f;        // a closed door this far ahead is opened
    static constexpr float kDoorLookSeconds = 0.1f;  // how often it looks ahead for one
    static constexpr float kDoorHoldSeconds = 0.5f;  // waits while the door swings
    static constexpr float kStuckSeconds = 0.8f;     // held up this long: someone gives way
    static constexpr float kMeetM = 2.5f;            // the one holding it up is this near
    static constexpr float kBackM = 2.5f;            // the side step: back along its way ...
    static constexpr float kSideM = 1.0f;            // ... and to its right
    static constexpr float kAsideSeconds = 4.0f;     // waits aside at most this long ...
    static constexpr float kAsideMinSeconds = 1.0f;  // ... and at least this long
    static constexpr float kGraceSeconds = 2.0f;     // after waiting aside, walks on undisturbed
    static constexpr float kReplanSeconds = 0.5f;    // a lost path is asked for again this often

    // Walks toward a point. While stepping aside the point is kept for afterwards; an agent that
    // has no path although it is not there yet (it arrived before the point moved, or lost its
    // way) is given a fresh one.
    void GoTo(ph::NavMeshAgent& agent, const ph::Vec3& point);
    // Once per tick, after the controller decided: opens doors ahead, notices being held up.
    void Tick(ph::GameObject& self, ph::NavMeshAgent* agent, float dt);
    // Forgets the destination (the controller stopped the agent).
    void Stop() { m_hasWanted = false; }

    bool steppingAside() const { return m_aside > 0; }
    bool holdingForDoor() const { return m_doorHold > 0; }

private:
    void LookForDoor(ph::GameObject& self, ph::NavMeshAgent& agent);
    void WatchProgress(ph::GameObject& self, ph::NavMeshAgent& agent, float dt);
    // The nearest other walker within kMeetM, or nullptr.
    const Way* Nearest(const ph::GameObject& self) const;
    bool GivesWayTo(const Way& other) const;

    ph::GameObject* m_self = nullptr;  // set by Tick; the walkers know one another through it
    ph::Ref<ph::GameObject> m_gaveWayTo;
    ph::Vec3 m_ahead{0};  // the way it was going when it stepped aside
    bool m_listed = false;

    ph::Vec3 m_wanted{0};
    bool m_hasWanted = false;
    float m_stuck = 0;
    float m_watchFrom = -1;  // distance still to go when the progress watch began
    float m_aside = 0;
    float m_grace = 0;
    float m_doorLook = 0;
    float m_doorHold = 0;
    float m_replan = 0;
};

// Opens a closed door (tagged "Doors") as the player's hand does: it swings by its DoorAxis over
// a second and is no longer a door to open. False when the object is no closed door.
bool OpenDoor(ph::GameObject& door, const ph::GameObject* by);

}  // namespace characters
