// NavTestLevel.h -- the small level the navigation tests bake: two rooms joined by a door, a
// free-standing wall, a platform too high to climb, a low step, and an unreachable island.
#pragma once

#include <gtest/gtest.h>

#include <glm/vec3.hpp>

#include "platform/nav/NavMesh.h"
#include "platform/nav/bake/NavMeshBaker.h"

namespace ph::navtest {

// Layout (metres, +Y up, floor top at y = 0). Room A is x 0..6, room B x 6..12, both z 0..6.
// The wall between them (x 5.9..6.1) has a door at z 2.5..3.5. Room A has a free-standing wall
// at x 2.9..3.1, z 1.5..4.5. Room B has a 0.8 m platform (x 8..10, z 4.5..6) and a 0.2 m step
// (x 10.5..12, z 0..1.5). The island (x 14..17, z 0..3) is 2 m beyond room B's east edge.
struct Rect {
    float x0, z0, x1, z1;
    bool Contains(glm::vec3 p) const { return p.x > x0 && p.x < x1 && p.z > z0 && p.z < z1; }
};
inline constexpr Rect kFreeWall{2.9f, 1.5f, 3.1f, 4.5f};
inline constexpr Rect kPlatform{8.0f, 4.5f, 10.0f, 6.0f};
inline constexpr Rect kStep{10.5f, 0.0f, 12.0f, 1.5f};
inline constexpr Rect kIsland{14.0f, 0.0f, 17.0f, 3.0f};
inline constexpr float kDividerX = 6.0f;
inline constexpr float kDoorZ0 = 2.5f;
inline constexpr float kDoorZ1 = 3.5f;
inline constexpr float kPlatformTopY = 0.8f;
inline constexpr float kStepTopY = 0.2f;
// Mesh heights sit up to one cell height (5 cm) above the surface, plus the detail tolerance.
inline constexpr float kHeightTolM = 0.1f;

inline NavBakeInput MakeTestLevel() {
    NavBakeInput in;
    const auto wall = NavSurface::ObstacleOnly;
    const auto walk = NavSurface::Walkable;
    in.AddBox({0.0f, -0.2f, 0.0f}, {12.0f, 0.0f, 6.0f}, walk);  // floor of both rooms
    in.AddBox({5.9f, 0.0f, 0.0f}, {6.1f, 2.5f, kDoorZ0}, wall);
    in.AddBox({5.9f, 0.0f, kDoorZ1}, {6.1f, 2.5f, 6.0f}, wall);
    in.AddBox({kFreeWall.x0, 0.0f, kFreeWall.z0}, {kFreeWall.x1, 2.5f, kFreeWall.z1}, wall);
    in.AddBox({kPlatform.x0, 0.0f, kPlatform.z0}, {kPlatform.x1, kPlatformTopY, kPlatform.z1},
              walk);
    in.AddBox({kStep.x0, 0.0f, kStep.z0}, {kStep.x1, kStepTopY, kStep.z1}, walk);
    in.AddBox({kIsland.x0, -0.2f, kIsland.z0}, {kIsland.x1, 0.0f, kIsland.z1}, walk);
    return in;
}

// Baked once per test program: every suite shares the blob.
inline const NavMeshBlob& TestLevelBlob() {
    static const NavMeshBlob blob = [] {
        NavBakeResult r = NavMeshBaker::Bake(MakeTestLevel(), NavBakeSettings{});
        EXPECT_TRUE(r.ok) << r.message;
        return r.blob;
    }();
    return blob;
}

inline std::optional<NavMesh> LoadTestLevel() {
    std::string error;
    std::optional<NavMesh> mesh = NavMesh::Load(TestLevelBlob(), &error);
    if (!mesh) ADD_FAILURE() << "test level failed to load: " << error;
    return mesh;
}

// True when p lies on the mesh: something within 5 cm sideways and half a metre vertically.
inline bool OnMesh(const NavMesh& mesh, glm::vec3 p) {
    const auto q = mesh.NearestPoint(p, glm::vec3(0.05f, 0.5f, 0.05f));
    return q && std::abs(q->x - p.x) < 0.06f && std::abs(q->z - p.z) < 0.06f;
}

}  // namespace ph::navtest
