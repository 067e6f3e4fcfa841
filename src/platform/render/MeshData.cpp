// MeshData.cpp -- validation, bounds and normal generation for in-memory meshes.
#include "platform/render/MeshData.h"

#include <glm/common.hpp>
#include <glm/geometric.hpp>

namespace ph {

// Checks that a mesh is a non-empty list of whole triangles with indices in range, measures its
// bounding box, and derives smooth vertex normals from its triangles.
bool MeshData::Valid() const {
    if (vertices.empty() || indices.empty() || indices.size() % 3 != 0) return false;
    for (std::uint32_t i : indices) {
        if (i >= vertices.size()) return false;
    }
    return true;
}

MeshBounds MeshData::Bounds() const {
    if (vertices.empty()) return {};
    MeshBounds b{vertices[0].position, vertices[0].position};
    for (const MeshVertex& v : vertices) {
        b.min = glm::min(b.min, v.position);
        b.max = glm::max(b.max, v.position);
    }
    return b;
}

void MeshData::ComputeNormals() {
    for (MeshVertex& v : vertices) v.normal = glm::vec3(0.0f);
    for (std::size_t t = 0; t + 2 < indices.size(); t += 3) {
        std::uint32_t a = indices[t], b = indices[t + 1], c = indices[t + 2];
        if (a >= vertices.size() || b >= vertices.size() || c >= vertices.size()) continue;
        // The cross product is left unnormalised: its length is twice the triangle's area, so
        // larger faces weigh more in a shared vertex's normal. Winding order decides which way it
        // points.
        glm::vec3 n = glm::cross(vertices[b].position - vertices[a].position,
                                 vertices[c].position - vertices[a].position);
        vertices[a].normal += n;
        vertices[b].normal += n;
        vertices[c].normal += n;
    }
    for (MeshVertex& v : vertices) {
        float len = glm::length(v.normal);
        // Vertices without a usable sum, such as unreferenced ones, get straight up instead of a
        // division by zero.
        v.normal = len > 1e-12f ? v.normal / len : glm::vec3(0.0f, 1.0f, 0.0f);
    }
}

}  // namespace ph
