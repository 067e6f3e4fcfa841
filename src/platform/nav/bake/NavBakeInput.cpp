// NavBakeInput.cpp -- helpers that append meshes and boxes to a bake input; its content key.
#include "platform/nav/bake/NavBakeInput.h"

#include <algorithm>
#include <array>

#include "platform/nav/NavHash.h"
#include "platform/nav/NavMeshBlob.h"

namespace ph {

// Builds the triangle list a bake starts from and derives the key that identifies the bake. AddBox
// turns a box into twelve triangles and passes them to AddMesh, which appends geometry and records
// one surface group. NavResolveSurfaces flattens those groups into one surface per triangle, and
// NavBakeContentKey hashes that flat list with the geometry and settings.
void NavBakeInput::AddMesh(std::span<const glm::vec3> meshVertices,
                           std::span<const std::uint32_t> meshIndices, NavSurface surface) {
    // Both offsets must be read before anything is appended. With 8 vertices already stored, a
    // mesh index of 2 becomes 10.
    const auto base = static_cast<std::uint32_t>(vertices.size());
    const auto firstTriangle = static_cast<std::uint32_t>(TriangleCount());
    vertices.insert(vertices.end(), meshVertices.begin(), meshVertices.end());
    for (std::uint32_t i : meshIndices) indices.push_back(base + i);
    const auto count = static_cast<std::uint32_t>(meshIndices.size() / 3);
    groups.push_back(NavTriangleGroup{firstTriangle, count, surface});
}

// Expects minM below maxM on each axis; swapping one axis mirrors the box and turns its faces
// inward.
void NavBakeInput::AddBox(glm::vec3 minM, glm::vec3 maxM, NavSurface surface) {
    const glm::vec3 a = minM;
    const glm::vec3 b = maxM;
    // Corners: bit 0 picks x, bit 1 picks y, bit 2 picks z.
    std::array<glm::vec3, 8> corners;
    for (int i = 0; i < 8; ++i) {
        corners[i] = glm::vec3(i & 1 ? b.x : a.x, i & 2 ? b.y : a.y, i & 4 ? b.z : a.z);
    }
    // Each face counter-clockwise seen from outside.
    static constexpr std::uint32_t kFaces[6][4] = {
        {2, 6, 7, 3},  // top (+Y)
        {0, 1, 5, 4},  // bottom (-Y)
        {1, 3, 7, 5},  // +X
        {0, 4, 6, 2},  // -X
        {4, 5, 7, 6},  // +Z
        {0, 2, 3, 1},  // -Z
    };
    std::array<std::uint32_t, 36> boxIndices;
    for (int f = 0; f < 6; ++f) {
        const auto& q = kFaces[f];
        // Splits the quad along its first and third corners, keeping the winding: the top face
        // gives 2,6,7 and 2,7,3.
        const std::uint32_t tris[6] = {q[0], q[1], q[2], q[0], q[2], q[3]};
        for (int k = 0; k < 6; ++k) boxIndices[f * 6 + k] = tris[k];
    }
    AddMesh(corners, boxIndices, surface);
}

std::vector<NavSurface> NavResolveSurfaces(const NavBakeInput& input) {
    std::vector<NavSurface> surfaces(input.TriangleCount(), NavSurface::Walkable);
    for (const NavTriangleGroup& g : input.groups) {
        // The sum is 64-bit so it cannot wrap, and the clamp keeps writes in bounds: with 10
        // triangles, a group of 5 starting at 8 sets only 8 and 9.
        const std::uint64_t end = std::min<std::uint64_t>(
            std::uint64_t(g.firstTriangle) + g.triangleCount, surfaces.size());
        for (std::uint64_t t = g.firstTriangle; t < end; ++t) surfaces[t] = g.surface;
    }
    return surfaces;
}

std::uint64_t NavBakeContentKey(const NavBakeInput& input, const NavBakeSettings& s) {
    NavHashStream h;
    h.Reserve(64 + input.vertices.size() * 12 + input.indices.size() * 4 + input.TriangleCount());
    h.U32(0x59454B4Eu);  // "NKEY"
    h.U32(kNavBakerVersion);
    h.U32(NavMeshBlob::kVersion);
    // A new bake setting must be hashed here too, or meshes baked with its old value would still
    // match.
    const float floats[] = {s.cellSizeM,       s.cellHeightM,       s.agentRadiusM,
                            s.agentHeightM,    s.agentMaxClimbM,    s.agentMaxSlopeDeg,
                            s.regionMinAreaM2, s.regionMergeAreaM2, s.edgeMaxLenM,
                            s.edgeMaxErrorM,   s.detailSampleDistM, s.detailMaxErrorM,
                            s.headroomM};
    for (float f : floats) h.F32(f);
    h.U32(std::uint32_t(s.vertsPerPoly));
    h.U8(std::uint8_t(s.partition));
    // Hashing each count before its array keeps the boundary between vertices and indices part of
    // the key.
    h.U64(input.vertices.size());
    static_assert(sizeof(glm::vec3) == 3 * sizeof(float));
    h.F32s(&input.vertices.data()->x, 3 * input.vertices.size());
    h.U64(input.indices.size());
    h.U32s(input.indices.data(), input.indices.size());
    // Surfaces per triangle rather than the group list: equal meaning, equal key.
    for (NavSurface surface : NavResolveSurfaces(input)) h.U8(std::uint8_t(surface));
    return h.Hash();
}

}  // namespace ph
