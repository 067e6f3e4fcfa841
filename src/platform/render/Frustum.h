// Frustum.h -- the six planes of a camera's view volume, for skipping meshes it cannot see.
#pragma once

#include <array>

#include <glm/mat4x4.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

namespace ph {

// View volume of a projection x view matrix, as planes (normal pointing inwards, w the offset).
class Frustum {
public:
    // Extracts the planes of clip = viewProjection * world (GL clip space, -w <= z <= w).
    static Frustum FromMatrix(const glm::mat4& viewProjection);

    // False only when the sphere lies wholly outside; may be true for some spheres near corners
    // that are in fact outside (a cheap test that never hides something visible).
    bool IntersectsSphere(glm::vec3 centre, float radius) const;

private:
    std::array<glm::vec4, 6> m_planes{};
};

}  // namespace ph
