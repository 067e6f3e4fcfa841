// Frustum.cpp -- plane extraction from a clip matrix and the sphere test.
#include "platform/render/Frustum.h"

#include <glm/geometric.hpp>
#include <glm/matrix.hpp>

namespace ph {

Frustum Frustum::FromMatrix(const glm::mat4& m) {
    // Rows of the matrix; each plane is row3 +/- row_i (Gribb and Hartmann).
    const glm::mat4 t = glm::transpose(m);
    Frustum f;
    f.m_planes = {t[3] + t[0], t[3] - t[0], t[3] + t[1], t[3] - t[1], t[3] + t[2], t[3] - t[2]};
    for (glm::vec4& p : f.m_planes) {
        float len = glm::length(glm::vec3(p));
        if (len > 0.0f) p /= len;
    }
    return f;
}

bool Frustum::IntersectsSphere(glm::vec3 centre, float radius) const {
    for (const glm::vec4& p : m_planes) {
        if (glm::dot(glm::vec3(p), centre) + p.w < -radius) return false;
    }
    return true;
}

}  // namespace ph
