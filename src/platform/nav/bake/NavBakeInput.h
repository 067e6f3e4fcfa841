// NavBakeInput.h -- the triangles a navigation mesh is baked from, with what each group is, and
// the content key of a bake (plain code: the browser build computes keys too, without a baker).
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include <glm/vec3.hpp>

#include "platform/nav/bake/NavBakeSettings.h"

namespace ph {

// What a group of triangles is to a walking agent.
enum class NavSurface : std::uint8_t {
    Walkable,      // floors, stairs, ramps: walkable where it faces up and its slope is allowed;
                   // its steep or down-facing parts still block
    ObstacleOnly,  // walls, furniture, railings: blocks agents and is never stood on
};

// A run of consecutive triangles sharing one surface kind.
struct NavTriangleGroup {
    std::uint32_t firstTriangle = 0;  // index of the first triangle (not of its first index)
    std::uint32_t triangleCount = 0;
    NavSurface surface = NavSurface::Walkable;
};

// A triangle soup in world space. Triangles not covered by any group are Walkable; where groups
// overlap, the later group wins. Walkable triangles must face up (+Y): counter-clockwise seen
// from above, the usual front-face winding. Plain data: safe to hand to a worker thread.
struct NavBakeInput {
    std::vector<glm::vec3> vertices;     // metres, world space, +Y up
    std::vector<std::uint32_t> indices;  // three per triangle, into vertices
    std::vector<NavTriangleGroup> groups;

    std::size_t TriangleCount() const { return indices.size() / 3; }

    // Appends a mesh (indices relative to its own vertices) as one new group.
    void AddMesh(std::span<const glm::vec3> meshVertices,
                 std::span<const std::uint32_t> meshIndices, NavSurface surface);
    // Appends an axis-aligned box with outward-facing sides (so its top faces up) as one group.
    void AddBox(glm::vec3 minM, glm::vec3 maxM, NavSurface surface);
};

// The surface of every triangle: the last group covering it, Walkable if none.
std::vector<NavSurface> NavResolveSurfaces(const NavBakeInput& input);

// Hash of the input (vertices, indices, surfaces) and every bake setting, plus the baker's
// version: equal keys mean the same bake. Stable across runs and machines; a baked mesh whose
// recorded key equals the key of a scene's geometry is that geometry's mesh.
std::uint64_t NavBakeContentKey(const NavBakeInput& input, const NavBakeSettings& settings);

}  // namespace ph
