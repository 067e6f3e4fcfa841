// MeshData.h -- a triangle mesh in memory (positions, normals, UVs, indices), ready to upload.
#pragma once

#include <cstdint>
#include <vector>

#include <glm/gtc/type_precision.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

namespace ph {

// One vertex as the GPU sees it. UV (0, 0) is the top-left of the texture image. The colour
// multiplies the material's: white but in merged meshes, where it carries each piece's colour so
// pieces that differ only in colour share one draw call.
struct MeshVertex {
    glm::vec3 position{0.0f};            // metres, model space
    glm::vec3 normal{0.0f, 1.0f, 0.0f};  // unit length
    glm::vec2 uv{0.0f};
    glm::u8vec4 colour{255};  // RGBA, 255 = 1
};

// An axis-aligned box in model space.
struct MeshBounds {
    glm::vec3 min{0.0f};  // metres
    glm::vec3 max{0.0f};  // metres
};

// Indexed triangles, counter-clockwise front faces, Y up.
struct MeshData {
    std::vector<MeshVertex> vertices;
    std::vector<std::uint32_t> indices;  // three per triangle, each < vertices.size()

    bool Empty() const { return vertices.empty() || indices.empty(); }
    // True when there are whole triangles and every index names a vertex.
    bool Valid() const;
    // The box around every vertex; all zero for an empty mesh.
    MeshBounds Bounds() const;
    // Replaces the normals with area-weighted face normals (for files that carry none).
    void ComputeNormals();
};

}  // namespace ph
