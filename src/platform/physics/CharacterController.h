// CharacterController.h -- the player's capsule: moved by collide-and-slide, never through walls.
#pragma once

#include "platform/physics/Collider.h"

namespace ph {

// An upright capsule moved only by Move: it slides along walls, climbs steps up to stepOffset,
// refuses slopes steeper than slopeLimit, and never passes through walls or floors at any frame
// rate. Switched off (SetEnabled(false)) it neither moves nor collides and can be teleported by
// setting its object's position. Other colliders see it as a collider (trigger zones, catches).
class CharacterController : public Collider {
public:
    float radius = 0.35f;
    float height = 1.8f;
    float stepOffset = 0.3f;  // metres
    float slopeLimit = 45;    // degrees
    float skinWidth = 0.02f;  // metres

    // Moves by a displacement in metres (gravity included by the caller); returns whether it
    // ended on walkable ground. Does nothing while switched off.
    bool Move(const Vec3& motion);
    bool isGrounded() const { return m_grounded; }

    ColliderShape Shape() const override;
    static void Describe(TypeBuilder<CharacterController>& t);

private:
    friend class PhysicsSystem;
    bool m_grounded = false;
};

}  // namespace ph
