// NavMeshAgent.h -- a character walking the scene's navigation mesh: destination, speed, path
// state, steering and teleport.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>

#include "platform/core/Component.h"
#include "platform/core/Math.h"

namespace ph {

class NavigationSystem;

// Moves its object over the navigation mesh of the active scene, in the frame's late phase
// (after the ticks; the crowd steps at the system's crowdStepSeconds and the object glides in
// between, so at 60 frames a second it is shown about a frame behind its agent). The object's
// position is the point on the mesh plus `baseOffset` up; it never leaves the mesh or crosses a
// wall, and agents steer round one another. Setting the object's position by hand (placing a
// character) teleports the agent there. Without a navigation system, or off every mesh, the agent
// stands: SetDestination refuses and nothing is moved.
//
// Fields are read every frame, so code and scripts may change them at any time.
class NavMeshAgent : public Component {
public:
    enum class Avoidance : int32_t { None, Low, Medium, Good, High };

    float speed = 3.5f;             // top speed, metres per second. [Limit: >= 0]
    float acceleration = 8.0f;      // metres per second squared. [Limit: >= 0]
    float angularSpeed = 360.0f;    // degrees per second the object turns toward its motion
    float stoppingDistance = 0.0f;  // arrives once this close to the destination, metres
    float radius = 0.3f;            // metres, for steering round other agents. [Limit: 0.05..1]
    float height = 1.8f;            // metres
    float baseOffset = 0.0f;        // metres from the mesh surface up to the object's origin
    bool isStopped = false;         // brakes to a halt and holds, keeping the path
    bool updateRotation = true;     // turns the object (yaw only) to face where it walks
    Avoidance avoidance = Avoidance::Low;

    // Walks toward a world point. A point off the mesh is moved to the nearest point on it
    // (within the system's search box); an unreachable one gives a partial path toward it.
    // Returns false, and stops the agent where it is, when no mesh point is near.
    bool SetDestination(const Vec3& target);
    // Drops the destination; the agent brakes to a halt.
    void ResetPath();
    // Teleports to a world point snapped onto a mesh (any island), halted with no destination.
    // False, with nothing changed, when no mesh point is near.
    bool Warp(const Vec3& position);

    // --- state, as of the last navigation update (or the last call that changed it) ---
    Vec3 destination() const;         // the destination snapped onto the mesh
    bool hasPath() const;             // walking a found path toward the destination
    bool pathPending() const;         // the path is still being searched
    bool isPathPartial() const;       // the destination is unreachable: the path stops short
    float remainingDistance() const;  // metres along the path; 0 without a destination
    Vec3 steeringTarget() const;      // next corner of the path (the position when none)
    Vec3 velocity() const;            // metres per second
    bool isOnNavMesh() const;

    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

    static void Describe(TypeBuilder<NavMeshAgent>& t);

private:
    friend class NavigationSystem;
    int32_t m_slot = -1;  // record in the navigation system, -1 when not registered
};

std::span<const std::string_view> EnumNamesOf(NavMeshAgent::Avoidance);

}  // namespace ph
