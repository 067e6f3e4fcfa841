// ColliderShape.h -- the geometry of a collider: box, sphere, capsule or static triangle mesh.
#pragma once

#include <cstdint>
#include <vector>

#include <glm/vec3.hpp>

namespace ph {

enum class ShapeKind : uint8_t { Box, Sphere, Capsule, Mesh };

// Shape in the collider's local space, before the collider's scale is applied. Only the fields
// of the chosen kind are read. Build one with the named constructors below.
struct ColliderShape {
    ShapeKind kind = ShapeKind::Box;
    glm::vec3 halfExtentsM{0.5f};      // Box: half size per local axis, metres, each > 0
    float radiusM = 0.5f;              // Sphere, Capsule: metres, > 0
    float heightM = 2.0f;              // Capsule: total height along local Y, caps included, metres
    std::vector<glm::vec3> verticesM;  // Mesh: vertex positions, metres
    std::vector<uint32_t> indices;     // Mesh: three indices per triangle into verticesM

    static ColliderShape Box(glm::vec3 halfExtentsM);
    static ColliderShape Sphere(float radiusM);
    // Capsule along local Y; a height below 2 x radius gives a sphere.
    static ColliderShape Capsule(float radiusM, float heightM);
    // Triangle mesh, only for static or kinematic bodies. Both sides of a triangle collide.
    static ColliderShape Mesh(std::vector<glm::vec3> verticesM, std::vector<uint32_t> indices);
};

}  // namespace ph
