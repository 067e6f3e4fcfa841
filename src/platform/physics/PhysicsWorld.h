// PhysicsWorld.h -- colliders, bodies, characters, triggers, contacts and ray casts by caller id.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include <glm/vec3.hpp>

#include "platform/physics/BodyPose.h"
#include "platform/physics/CharacterDesc.h"
#include "platform/physics/ColliderDesc.h"
#include "platform/physics/PhysicsEvent.h"
#include "platform/physics/RaycastHit.h"

namespace ph {

struct PhysicsSettings {
    glm::vec3 gravityMps2{0.0f, -9.81f, 0.0f};  // metres per second squared
    float maxSubStepSeconds = 1.0f / 60.0f;     // Step splits longer times into equal sub-steps
    int maxSubSteps = 8;                        // at most this many sub-steps per Step
};

// One world of collision objects. Every object (collider or character) is named by a caller id,
// unique within the world; the world copies what it is given and owns all library state.
//
// Events. Trigger and contact changes are queued as PhysicsEvents and handed out by DrainEvents:
// - A trigger pair is two objects where at least one is a trigger and at least one is not static
//   (kinematic, dynamic or a character). Enter and exit come exactly once per start and end of
//   an overlap. Overlaps are found by Step (motion, kinematic moves, character moves) and at once
//   by SetPose, SetEnabled(true), AddCollider/AddCharacter and kind or trigger changes.
//   SetEnabled(false) and Remove report the exits of the object at once, before it goes away.
// - A contact pair is two solid (non-trigger) objects where at least one is dynamic or a
//   character. ContactBegin comes once when the pair starts touching (found by Step); a
//   character touches what lies within about a skin width of its capsule.
// Single-threaded: call everything from one thread.
class PhysicsWorld {
public:
    explicit PhysicsWorld(const PhysicsSettings& settings = {});
    ~PhysicsWorld();
    PhysicsWorld(const PhysicsWorld&) = delete;
    PhysicsWorld& operator=(const PhysicsWorld&) = delete;

    // Objects ------------------------------------------------------------------------------------

    // Adds a collider. False (and nothing changes) if the id is taken or the description is
    // invalid: non-finite or non-positive sizes, zero scale, mass <= 0, a dynamic mesh, mesh
    // indices out of range or not a multiple of three.
    bool AddCollider(uint64_t id, const ColliderDesc& desc);
    // Adds a character capsule. False if the id is taken or the description is invalid.
    bool AddCharacter(uint64_t id, const CharacterDesc& desc);
    // Removes an object, first queueing TriggerExit for each of its overlaps. False if unknown.
    bool Remove(uint64_t id);
    bool Contains(uint64_t id) const;
    size_t ObjectCount() const;

    // Enables or disables an object (see the event rules above). A disabled object keeps its
    // settings and can still be posed. False if unknown.
    bool SetEnabled(uint64_t id, bool enabled);
    std::optional<bool> IsEnabled(uint64_t id) const;
    // Makes a collider a trigger or a solid. False if unknown or a character.
    bool SetTrigger(uint64_t id, bool isTrigger);
    std::optional<bool> IsTrigger(uint64_t id) const;

    // Teleports an object: no velocity is implied and nothing is swept on the way. A pending
    // MoveKinematic is cancelled. A character keeps its capsule upright; its rotation is only
    // stored. False if unknown or the pose is not finite.
    bool SetPose(uint64_t id, const BodyPose& pose);
    // Current pose; for dynamic bodies as of the last Step. Empty if unknown.
    std::optional<BodyPose> GetPose(uint64_t id) const;
    // Replaces the collider's scale (rebuilds its shape). False if unknown, a character, or the
    // scale has a zero or non-finite axis.
    bool SetScale(uint64_t id, glm::vec3 scale);

    // Rigid bodies -------------------------------------------------------------------------------

    // Moves a kinematic body to the target over the next Step, so that it pushes dynamic bodies
    // and its overlaps are found by that Step. False if unknown or not kinematic.
    bool MoveKinematic(uint64_t id, const BodyPose& target);
    // Changes a collider's body kind. False if unknown, a character, or a mesh made dynamic.
    bool SetBodyKind(uint64_t id, BodyKind kind);
    std::optional<BodyKind> GetBodyKind(uint64_t id) const;
    // Switches between kinematic (true) and dynamic (false). Same limits as SetBodyKind.
    bool SetKinematic(uint64_t id, bool kinematic);
    // Mass used while dynamic, kilograms, > 0. False if unknown, a character or invalid.
    bool SetMass(uint64_t id, float massKg);
    // Replaces the per-axis position and rotation locks. False if unknown or a character.
    bool SetFreeze(uint64_t id, const FreezeAxes& freeze);
    // Velocities of dynamic bodies, metres per second and radians per second (world axes).
    // Setters fail unless the body is dynamic; a kinematic body reads the velocity of its moves.
    bool SetLinearVelocity(uint64_t id, glm::vec3 velocityMps);
    std::optional<glm::vec3> GetLinearVelocity(uint64_t id) const;
    bool SetAngularVelocity(uint64_t id, glm::vec3 velocityRadps);
    std::optional<glm::vec3> GetAngularVelocity(uint64_t id) const;
    // Adds an impulse (newton seconds) at the centre of mass of a dynamic body.
    bool ApplyImpulse(uint64_t id, glm::vec3 impulseNs);
    void SetGravity(glm::vec3 gravityMps2);
    glm::vec3 GetGravity() const;

    // Characters ---------------------------------------------------------------------------------

    // Collide-and-slide by displacementM (metres; gravity is the caller's). Blocked by every
    // enabled solid, never by triggers. Empty if unknown, not a character, or disabled.
    std::optional<CharacterMoveResult> MoveCharacter(uint64_t id, glm::vec3 displacementM);
    // Grounded state after the last move or teleport. Empty if unknown or not a character.
    std::optional<bool> IsGrounded(uint64_t id) const;
    // Replaces a character's capsule and limits, keeping its position and enabled state
    // (desc.positionM and desc.enabled are ignored). False if unknown or invalid.
    bool SetCharacterDesc(uint64_t id, const CharacterDesc& desc);

    // Simulation and events ----------------------------------------------------------------------

    // Advances the world by dtSeconds: applies kinematic moves, integrates dynamic bodies and
    // queues trigger and contact events. dtSeconds <= 0 only refreshes overlaps and contacts.
    void Step(float dtSeconds);
    // Hands the queued events to the caller in the order they happened and empties the queue.
    // `out` is cleared first; the buffers are swapped, so reusing `out` allocates nothing.
    void DrainEvents(std::vector<PhysicsEvent>& out);
    size_t PendingEventCount() const;

    // Queries ------------------------------------------------------------------------------------

    // First collider or character along the ray. Disabled objects are skipped, and so is any
    // object the ray starts inside. Empty if nothing is hit or the query is invalid.
    std::optional<RaycastHit> Raycast(const RayQuery& query) const;

private:
    struct Impl;
    std::unique_ptr<Impl> m_impl;
};

}  // namespace ph
