// PrimitivesTests.cpp -- the generated meshes are closed the right way round, sized and mapped.
#include "platform/render/Primitives.h"

#include <gtest/gtest.h>

#include <functional>

#include <glm/geometric.hpp>

#include "CaseNames.h"

namespace ph {
namespace {

using test::PrintTo;

// Builds each generated shape from a table row and checks that it is valid, has the right size and
// faces outwards. A row holds a function rather than a finished mesh, so each test makes its own
// copy. Separate tests then pin down the triangle counts and show that MeshData's own checks
// notice broken index lists and recompute normals.
struct PrimitiveCase {
    const char* what;
    std::function<MeshData()> make;
    glm::vec3 expectedSize;
};

class Primitive : public testing::TestWithParam<PrimitiveCase> {};

TEST_P(Primitive, IsValidWithUnitNormalsAndUvsInRange) {
    const MeshData mesh = GetParam().make();
    ASSERT_TRUE(mesh.Valid()) << GetParam().what;
    for (const MeshVertex& v : mesh.vertices) {
        EXPECT_NEAR(glm::length(v.normal), 1.0f, 1e-4f);
        EXPECT_GE(v.uv.x, 0.0f);
        EXPECT_LE(v.uv.x, 1.0f);
        EXPECT_GE(v.uv.y, 0.0f);
        EXPECT_LE(v.uv.y, 1.0f);
    }
}

TEST_P(Primitive, HasTheRequestedSizeAroundTheOrigin) {
    const MeshBounds b = GetParam().make().Bounds();
    const glm::vec3 size = GetParam().expectedSize;
    for (int axis = 0; axis < 3; ++axis) {
        EXPECT_NEAR(b.max[axis] - b.min[axis], size[axis], 1e-3f)
            << GetParam().what << " axis " << axis;
        // The two ends adding up to zero means the shape is centred on this axis. The size check
        // alone would miss a shifted mesh.
        EXPECT_NEAR(b.max[axis] + b.min[axis], 0.0f, 1e-3f) << GetParam().what << " axis " << axis;
    }
}

// Front faces must be counter-clockwise seen from outside, or back-face culling hides the mesh:
// every triangle's winding normal points the same way as its vertex normals and away from the
// centre.
TEST_P(Primitive, TrianglesFaceOutwards) {
    const MeshData mesh = GetParam().make();
    int degenerate = 0;
    for (std::size_t t = 0; t < mesh.indices.size(); t += 3) {
        const MeshVertex& a = mesh.vertices[mesh.indices[t]];
        const MeshVertex& b = mesh.vertices[mesh.indices[t + 1]];
        const MeshVertex& c = mesh.vertices[mesh.indices[t + 2]];
        const glm::vec3 winding = glm::cross(b.position - a.position, c.position - a.position);
        // A triangle without area has no direction and would fail the check below with a
        // misleading message. It is counted instead and reported once at the end.
        if (glm::length(winding) < 1e-9f) {
            ++degenerate;
            continue;
        }
        // The sum of the corner normals is enough, as only the sign of the dot product matters.
        const glm::vec3 n = a.normal + b.normal + c.normal;
        ASSERT_GT(glm::dot(winding, n), 0.0f) << GetParam().what << " triangle " << t / 3;
        const glm::vec3 centroid = (a.position + b.position + c.position) / 3.0f;
        // Zero is allowed here because the plane passes through the origin, where winding and
        // centroid are at right angles. The small margin absorbs rounding.
        ASSERT_GE(glm::dot(winding, centroid), -1e-6f) << GetParam().what << " triangle " << t / 3;
    }
    EXPECT_EQ(degenerate, 0) << GetParam().what;
}

// A capsule's height includes its caps: radius 0.4 and height 1.8 give 0.8 x 1.8 x 0.8. With
// radius 0.5 the caps alone need 1.0, so a height of 0.2 is raised to that.
INSTANTIATE_TEST_SUITE_P(
    Cases, Primitive,
    testing::Values(
        PrimitiveCase{"box",
                      [] {
                          return MakeBox({2.0f, 1.0f, 0.5f});
                      },
                      {2.0f, 1.0f, 0.5f}},
        PrimitiveCase{"plane",
                      [] {
                          return MakePlane({4.0f, 3.0f}, 3);
                      },
                      {4.0f, 0.0f, 3.0f}},
        PrimitiveCase{"cylinder", [] { return MakeCylinder(0.5f, 2.0f, 16); }, {1.0f, 2.0f, 1.0f}},
        PrimitiveCase{"sphere", [] { return MakeSphere(0.75f, 20, 12); }, {1.5f, 1.5f, 1.5f}},
        PrimitiveCase{"capsule", [] { return MakeCapsule(0.4f, 1.8f, 16, 6); }, {0.8f, 1.8f, 0.8f}},
        PrimitiveCase{"capsule shorter than its width becomes a sphere",
                      [] { return MakeCapsule(0.5f, 0.2f, 16, 6); },
                      {1.0f, 1.0f, 1.0f}}),
    test::CaseName<PrimitiveCase>);

TEST(Primitives, TriangleCountsFollowTheSubdivision) {
    // Six sides of two triangles make 36 indices, and a plane cut 4 by 4 makes 96.
    EXPECT_EQ(MakeBox().indices.size(), 6u * 2u * 3u);
    EXPECT_EQ(MakePlane({1, 1}, 4).indices.size(), 4u * 4u * 2u * 3u);
    // Sphere: the rings next to each pole have one triangle per segment, the others two.
    EXPECT_EQ(MakeSphere(1.0f, 10, 6).indices.size(), std::size_t(10 * (2 * 6 - 2) * 3));
    // Counts below the minimum are raised to 3 segments and 2 rings, and the mesh stays whole.
    const MeshData least = MakeSphere(1.0f, 0, -5);
    EXPECT_TRUE(least.Valid());
    EXPECT_EQ(least.indices.size(), std::size_t(3 * (2 * 2 - 2) * 3));
}

TEST(MeshDataChecks, ValidRejectsBrokenIndexLists) {
    MeshData mesh = MakeBox();
    mesh.indices.push_back(0);
    EXPECT_FALSE(mesh.Valid()) << "a partial triangle";
    mesh = MakeBox();
    // The vertex count itself is the first index out of range, so this catches a check that is off
    // by one. The list length stays a multiple of 3.
    mesh.indices[5] = std::uint32_t(mesh.vertices.size());
    EXPECT_FALSE(mesh.Valid()) << "an index past the vertices";
    EXPECT_FALSE(MeshData{}.Valid());
}

TEST(MeshDataChecks, ComputedNormalsMatchTheWinding) {
    MeshData mesh = MakePlane({2, 2}, 2);
    // The plane already comes with upward normals. Turning them sideways first means the test
    // passes only if ComputeNormals really replaces them.
    for (MeshVertex& v : mesh.vertices) v.normal = {1, 0, 0};
    mesh.ComputeNormals();
    for (const MeshVertex& v : mesh.vertices) EXPECT_NEAR(v.normal.y, 1.0f, 1e-5f);
}

}  // namespace
}  // namespace ph
