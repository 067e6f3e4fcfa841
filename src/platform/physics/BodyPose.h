// BodyPose.h -- a world-space position and rotation pushed into and read out of physics.
#pragma once

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

namespace ph {

// World pose of a collider or character. Scale is kept apart (PhysicsWorld::SetScale) because
// changing it rebuilds the shape.
struct BodyPose {
    glm::vec3 positionM{0.0f};                   // metres, world space
    glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};  // world rotation (w, x, y, z); unit length
};

}  // namespace ph
