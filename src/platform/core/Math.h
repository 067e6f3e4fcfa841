// Math.h -- vector, rotation and colour types shared by the whole engine (glm underneath).
#pragma once

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace ph {

using Vec2 = glm::vec2;
using Vec3 = glm::vec3;
using Vec4 = glm::vec4;
using Quat = glm::quat;
using Mat4 = glm::mat4;

// Linear RGBA colour, each channel 0..1.
struct Color {
    float r = 1, g = 1, b = 1, a = 1;
    constexpr bool operator==(const Color&) const = default;
    static constexpr Color White() { return {1, 1, 1, 1}; }
    static constexpr Color Red() { return {1, 0, 0, 1}; }
    static constexpr Color Black() { return {0, 0, 0, 1}; }
    static constexpr Color Grey() { return {0.5f, 0.5f, 0.5f, 1}; }
};

// Rotation from Euler angles in degrees, applied about Z, then X, then Y (roll, pitch, yaw),
// the usual order for a Y-up world.
Quat EulerDegrees(const Vec3& degrees);
// Euler angles in degrees (x in -90..90, y and z in 0..360) of a rotation; inverse of EulerDegrees.
Vec3 ToEulerDegrees(const Quat& q);

}  // namespace ph
