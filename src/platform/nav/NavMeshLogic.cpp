// NavMeshLogic.cpp -- the mesh query rules both run-time backends share.
#include "platform/nav/NavMeshLogic.h"

#include <cmath>

#include <glm/common.hpp>
#include <glm/geometric.hpp>

namespace ph::navmesh {

bool FinitePoint(const glm::vec3& v) {
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

glm::vec3 SafeExtents(glm::vec3 e) {
    if (!FinitePoint(e)) return glm::vec3(0.0f);
    return glm::max(e, glm::vec3(0.0f));
}

std::string LoadProblem(const NavMeshBlob& blob) {
    if (blob.Empty()) return "empty blob";
    // Blobs come from the baker or from FromBytes, both checked; checking again is cheap
    // (linear in polygons) and keeps a hand-made blob from reaching the library.
    return NavCheckTileData(blob.TileData());
}

float PathLength(const std::vector<glm::vec3>& points) {
    float length = 0.0f;
    for (std::size_t i = 1; i < points.size(); ++i)
        length += glm::distance(points[i - 1], points[i]);
    return length;
}

}  // namespace ph::navmesh
