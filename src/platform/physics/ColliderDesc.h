// ColliderDesc.h -- everything needed to add a collider (with its body kind) to the physics world.
#pragma once

#include <cstdint>

#include <glm/vec3.hpp>

#include "platform/physics/BodyPose.h"
#include "platform/physics/ColliderShape.h"

namespace ph {

// Static: never moves by itself (teleport only). Kinematic: moved by the caller, pushes dynamic
// bodies, is not pushed. Dynamic: moved by gravity, contacts and velocities.
enum class BodyKind : uint8_t { Static, Kinematic, Dynamic };

// Per-axis locks of a dynamic body, in world axes. A frozen axis keeps its position or rotation
// against gravity, contacts and impulses; teleporting still moves it.
struct FreezeAxes {
    bool positionX = false;
    bool positionY = false;
    bool positionZ = false;
    bool rotationX = false;
    bool rotationY = false;
    bool rotationZ = false;
};

struct ColliderDesc {
    ColliderShape shape;
    BodyPose pose;
    glm::vec3 scale{
        1.0f};  // per-axis scale of the shape; a sphere uses the largest axis, a capsule
                // scales its radius by the larger of X and Z and its height by Y
    bool isTrigger = false;  // reports overlaps instead of colliding
    bool enabled = true;     // a disabled collider is invisible to everything
    BodyKind kind = BodyKind::Static;
    float massKg = 1.0f;  // used while the body is dynamic; > 0
    FreezeAxes freeze;
};

}  // namespace ph
