// NavMeshTests.cpp -- queries on the baked test level: nearest point, paths, raycasts, loading.
#include "platform/nav/NavMesh.h"

#include <gtest/gtest.h>

#include <glm/geometric.hpp>
#include <glm/vec2.hpp>

#include <limits>

#include "NavTestLevel.h"

namespace ph {
namespace {

using namespace navtest;

// Each test gets a new fixture and so a mesh of its own, loaded from the blob that TestLevelBlob
// bakes once per program. A test may therefore change settings on the mesh, as the search box test
// does, without affecting the next one.
class NavMeshTest : public ::testing::Test {
protected:
    void SetUp() override {
        mesh = LoadTestLevel();
        // A fatal failure in SetUp makes gtest skip the test body, which is why the tests
        // dereference mesh without checking it.
        ASSERT_TRUE(mesh);
    }
    std::optional<NavMesh> mesh;
};

// Does segment a-b (seen from above) pass through the inside of r?
bool SegmentCrosses(glm::vec3 a, glm::vec3 b, const Rect& r) {
    // Takes 101 samples, both ends included. On a 10 m segment they lie 10 cm apart, half the 0.2
    // m thickness of kFreeWall, so a straight crossing cannot fall between two of them. Contains
    // is strict, so a path that touches the border does not count as crossing.
    for (int i = 0; i <= 100; ++i) {
        const float t = float(i) / 100.0f;
        if (r.Contains(a + (b - a) * t)) return true;
    }
    return false;
}

TEST_F(NavMeshTest, LoadedMeshKeepsTheBakedAgentSize) {
    const NavBakeSettings defaults;
    EXPECT_GT(mesh->PolygonCount(), 0);
    EXPECT_FLOAT_EQ(mesh->BakedAgentRadiusM(), defaults.agentRadiusM);
    EXPECT_FLOAT_EQ(mesh->BakedAgentHeightM(), defaults.agentHeightM);
    EXPECT_FLOAT_EQ(mesh->BakedAgentMaxClimbM(), defaults.agentMaxClimbM);
    // The geometry runs from x 0 to x 17, so bounds this wide show that the rooms and the island
    // ended up in the same mesh.
    EXPECT_LE(mesh->BoundsMinM().x, 0.5f);
    EXPECT_GE(mesh->BoundsMaxM().x, 16.5f);
}

struct NearestCase {
    const char* name;
    glm::vec3 query;
    bool found;
    glm::vec3 expected;  // when found
    float toleranceM;    // sideways
};

TEST_F(NavMeshTest, NearestPointSnapsOntoTheRightSurface) {
    // The walkable area ends one agent radius inside the real edge: the floor stops at x 12, so
    // the east edge case expects 12 - 0.3 = 11.7.
    const NearestCase cases[] = {
        {"a point on the floor stays where it is",
         {1.0f, 0.0f, 1.0f},
         true,
         {1.0f, 0.0f, 1.0f},
         0.02f},
        {"a point above the floor drops onto it",
         {1.0f, 0.6f, 1.0f},
         true,
         {1.0f, 0.0f, 1.0f},
         0.02f},
        {"a point past the east edge comes back inside, a radius from the edge",
         {12.5f, 0.0f, 3.0f},
         true,
         {11.7f, 0.0f, 3.0f},
         0.15f},
        {"a point above the platform lands on its top",
         {9.0f, 1.2f, 5.3f},
         true,
         {9.0f, kPlatformTopY, 5.3f},
         0.05f},
        {"a point on the step lands on the step",
         {11.0f, 0.3f, 0.7f},
         true,
         {11.0f, kStepTopY, 0.7f},
         0.05f},
        {"a point on the island is found on the island",
         {15.5f, 0.0f, 1.5f},
         true,
         {15.5f, 0.0f, 1.5f},
         0.02f},
        {"a point far from every polygon finds nothing", {40.0f, 0.0f, 40.0f}, false, {}, 0.0f},
        {"a point far below the floor finds nothing", {3.0f, -9.0f, 1.0f}, false, {}, 0.0f},
    };
    for (const NearestCase& c : cases) {
        SCOPED_TRACE(c.name);
        const auto p = mesh->NearestPoint(c.query);
        ASSERT_EQ(p.has_value(), c.found);
        // The result is empty in these cases, so the reads below must not be reached.
        if (!c.found) continue;
        EXPECT_NEAR(p->x, c.expected.x, c.toleranceM);
        EXPECT_NEAR(p->y, c.expected.y, kHeightTolM);
        EXPECT_NEAR(p->z, c.expected.z, c.toleranceM);
    }
}

TEST_F(NavMeshTest, NearestPointInsideAWallComesOutBesideIt) {
    const auto p = mesh->NearestPoint({3.0f, 0.0f, 3.0f});
    ASSERT_TRUE(p);
    EXPECT_FALSE(kFreeWall.Contains(*p));
    // The query sits on the wall's centre line, so both sides are equally near. The absolute value
    // accepts either x 2.6 or x 3.4.
    EXPECT_NEAR(std::abs(p->x - 3.0f), 0.1f + 0.3f, 0.15f);  // half wall + agent radius
}

TEST_F(NavMeshTest, NearestPointHonoursTheSearchBox) {
    // The walkable edge is at about x 11.7, 0.8 m from the query. A half extent of 0.2 reaches
    // back to x 12.3 and misses it; 1.0 reaches x 11.5 and finds it.
    EXPECT_FALSE(mesh->NearestPoint({12.5f, 0.0f, 3.0f}, glm::vec3(0.2f, 1.0f, 0.2f)));
    EXPECT_TRUE(mesh->NearestPoint({12.5f, 0.0f, 3.0f}, glm::vec3(1.0f, 1.0f, 1.0f)));
    mesh->SetSearchHalfExtents(glm::vec3(0.2f, 1.0f, 0.2f));
    // Passes no box, so the answer depends on the extents just set on the mesh.
    EXPECT_FALSE(mesh->NearestPoint({12.5f, 0.0f, 3.0f}));
}

TEST_F(NavMeshTest, PathGoesAroundTheFreeWallAndThroughTheDoor) {
    // Both ends are level with the door at z 3, but the free wall covers z 1.5 to 4.5 on that
    // line. The path has to bend, hence at least three points.
    const glm::vec3 start(1.0f, 0.0f, 3.0f), end(11.0f, 0.0f, 3.0f);
    const NavPath path = mesh->FindPath(start, end);
    ASSERT_EQ(path.status, NavPathStatus::Complete);
    ASSERT_GE(path.points.size(), 3u);
    EXPECT_NEAR(glm::distance(path.points.front(), start), 0.0f, kHeightTolM);
    EXPECT_NEAR(glm::distance(path.points.back(), end), 0.0f, kHeightTolM);
    EXPECT_GT(path.lengthM, glm::distance(start, end) + 0.5f);
    EXPECT_FALSE(path.corridor.empty());

    int doorCrossings = 0;
    for (std::size_t i = 1; i < path.points.size(); ++i) {
        const glm::vec3 a = path.points[i - 1], b = path.points[i];
        EXPECT_FALSE(SegmentCrosses(a, b, kFreeWall)) << "segment " << i << " cuts the wall";
        // A negative product means the two ends lie on opposite sides of the divider. The crossing
        // is then interpolated: from x 5 to x 9, t is 0.25 and z is taken a quarter of the way
        // along.
        if ((a.x - kDividerX) * (b.x - kDividerX) < 0.0f) {
            const float t = (kDividerX - a.x) / (b.x - a.x);
            const float z = a.z + (b.z - a.z) * t;
            EXPECT_GT(z, kDoorZ0) << "crosses the divider below the door";
            EXPECT_LT(z, kDoorZ1) << "crosses the divider above the door";
            ++doorCrossings;
        }
    }
    EXPECT_EQ(doorCrossings, 1);
}

TEST_F(NavMeshTest, PathToTheStepClimbsIt) {
    const NavPath path = mesh->FindPath({7.0f, 0.0f, 1.0f}, {11.2f, 0.2f, 0.7f});
    ASSERT_EQ(path.status, NavPathStatus::Complete);
    // The step top is at 0.2 and the tolerance is 0.1, so a path that ended on the floor beside
    // the step would fail here.
    EXPECT_NEAR(path.points.back().y, kStepTopY, kHeightTolM);
}

struct UnreachableCase {
    const char* name;
    glm::vec3 target;
    float gapM;  // horizontal distance from the target to the nearest reachable point
};

TEST_F(NavMeshTest, UnreachableTargetsGiveAPartialPathToTheNearestReachablePoint) {
    // The platform target is 1.0 m from the edges at x 8, x 10 and z 4.5; adding the 0.3 m radius
    // gives the gap of 1.3.
    const UnreachableCase cases[] = {
        // Room B's walkable edge is a radius inside x = 12; the island starts at x = 14.
        {"island beyond a gap: stops at room B's east edge", {15.0f, 0.0f, 2.5f}, 15.0f - 11.7f},
        // The platform edges are 0.5 m or more from the target, plus the radius.
        {"platform too high to climb: stops at its foot", {9.0f, kPlatformTopY, 5.5f}, 1.3f},
    };
    for (const UnreachableCase& c : cases) {
        SCOPED_TRACE(c.name);
        const NavPath path = mesh->FindPath({1.0f, 0.0f, 1.0f}, c.target);
        ASSERT_EQ(path.status, NavPathStatus::Partial);
        EXPECT_TRUE(path.IsPartial());
        ASSERT_FALSE(path.points.empty());
        const glm::vec3 last = path.points.back();
        EXPECT_NEAR(last.y, 0.0f, kHeightTolM) << "ends on the floor";
        EXPECT_NEAR(glm::distance(glm::vec2(last.x, last.z), glm::vec2(c.target.x, c.target.z)),
                    c.gapM, 0.2f);
        // endOnMeshM is the target snapped to the mesh, which differs from the last path point
        // when the path is partial: for the platform they are at y 0.8 and y 0.
        EXPECT_NEAR(path.endOnMeshM.y, c.target.y, kHeightTolM) << "the end itself is on the mesh";
    }
}

TEST_F(NavMeshTest, PathWithAnEndpointOffTheMeshSaysWhich) {
    EXPECT_EQ(mesh->FindPath({40.0f, 0.0f, 40.0f}, {1.0f, 0.0f, 1.0f}).status,
              NavPathStatus::NoStart);
    const NavPath noEnd = mesh->FindPath({1.0f, 0.0f, 1.0f}, {40.0f, 0.0f, 40.0f});
    EXPECT_EQ(noEnd.status, NavPathStatus::NoEnd);
    EXPECT_TRUE(noEnd.points.empty());
    const float nan = std::numeric_limits<float>::quiet_NaN();
    EXPECT_FALSE(mesh->FindPath({nan, 0.0f, 1.0f}, {1.0f, 0.0f, 1.0f}).Found());
}

TEST_F(NavMeshTest, RaycastStopsAtTheWallAndPassesOpenFloor) {
    const auto blocked = mesh->Raycast({1.0f, 0.0f, 3.0f}, {5.0f, 0.0f, 3.0f});
    ASSERT_TRUE(blocked);
    EXPECT_TRUE(blocked->hitWall);
    EXPECT_NEAR(blocked->pointM.x, 2.6f, 0.15f);  // wall face minus the agent radius
    EXPECT_NEAR(blocked->wallNormal.x, -1.0f, 0.1f);
    // The ray is 4 m long and starts at x 1, so a stop at x 2.6 gives a fraction of 1.6 / 4 = 0.4.
    EXPECT_NEAR(blocked->fraction, (blocked->pointM.x - 1.0f) / 4.0f, 0.01f);

    const auto open = mesh->Raycast({1.0f, 0.0f, 1.0f}, {2.0f, 0.0f, 0.8f});
    ASSERT_TRUE(open);
    EXPECT_FALSE(open->hitWall);
    EXPECT_FLOAT_EQ(open->fraction, 1.0f);
    EXPECT_NEAR(open->pointM.x, 2.0f, 0.01f);

    // A start off the mesh gives no result at all, which callers must tell apart from a ray that
    // hit nothing.
    EXPECT_FALSE(mesh->Raycast({40.0f, 0.0f, 40.0f}, {41.0f, 0.0f, 40.0f}));
}

TEST(NavMeshLoad, RefusesBlobsThatAreEmptyOrNotNavigationData) {
    std::string error;
    EXPECT_FALSE(NavMesh::Load(NavMeshBlob{}, &error));
    EXPECT_FALSE(error.empty());
    const std::vector<std::uint8_t> junk(200, 0x5A);
    // Cleared so that the search below sees the message of the second load and not the first.
    error.clear();
    EXPECT_FALSE(NavMesh::Load(NavMeshBlob::FromTileData(junk, 1), &error));
    EXPECT_NE(error.find("magic"), std::string::npos) << error;
}

TEST(NavMeshLoad, MeshDataOutlivesAMovedFromOwner) {
    std::optional<NavMesh> a = LoadTestLevel();
    ASSERT_TRUE(a);
    NavMesh b = std::move(*a);
    // Destroys the moved-from mesh before the query, so b must own everything it reads.
    a.reset();
    EXPECT_TRUE(b.NearestPoint({1.0f, 0.0f, 1.0f}));
}

}  // namespace
}  // namespace ph
