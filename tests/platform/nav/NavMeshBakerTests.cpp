// NavMeshBakerTests.cpp -- baking: what is walkable, what is refused, and bakes on worker threads.
#include "platform/nav/bake/NavMeshBaker.h"

#include <gtest/gtest.h>

#include <functional>
#include <limits>
#include <thread>

#include "NavTestLevel.h"

namespace ph {
namespace {

using namespace navtest;

// A square of 4 by 4 metres at height y: four vertices, six indices, two triangles in one group.
// The table of bad inputs further down picks its indices to suit these counts.
NavBakeInput FlatFloor(float y = 0.0f) {
    NavBakeInput in;
    const glm::vec3 v[] = {{0, y, 0}, {0, y, 4}, {4, y, 4}, {4, y, 0}};
    // For 0, 1, 2 the edges from vertex 0 are (0,0,4) and (4,0,4); their cross product is
    // (0,16,0), which points up. Swapping two indices turns it downwards and the floor is no
    // longer walkable.
    const std::uint32_t i[] = {0, 1, 2, 0, 2, 3};  // counter-clockwise seen from above
    in.AddMesh(v, i, NavSurface::Walkable);
    return in;
}

TEST(NavMeshBaker, BakesAThinFlatFloorDespiteItHavingNoHeight) {
    // All vertices share one y, so bounds taken from them alone would be zero high.
    const NavBakeResult r = NavMeshBaker::Bake(FlatFloor(), {});
    ASSERT_TRUE(r) << r.message;
    EXPECT_GT(r.stats.polygonCount, 0);
    EXPECT_EQ(r.stats.walkableTriangles, 2);
    auto mesh = NavMesh::Load(r.blob);
    ASSERT_TRUE(mesh);
    const auto p = mesh->NearestPoint({2.0f, 0.0f, 2.0f});
    ASSERT_TRUE(p);
    EXPECT_NEAR(p->y, 0.0f, kHeightTolM);
}

TEST(NavMeshBaker, TestLevelBakesWithEverySurfaceKindAccountedFor) {
    const NavBakeResult r = NavMeshBaker::Bake(MakeTestLevel(), {});
    ASSERT_TRUE(r) << r.message;
    EXPECT_EQ(r.source, NavBlobSource::Baked);
    // The blob carries the key it was baked for, and the cache compares that with the key it was
    // asked for. The level is built a second time here, which works because equal content gives an
    // equal key.
    EXPECT_EQ(r.blob.ContentKey(), NavMeshBaker::ContentKey(MakeTestLevel(), {}));
    EXPECT_GT(r.stats.gridWidthCells, 160);
    // Walkable boxes: their tops (2 triangles each) are walkable, sides too steep, bottoms face
    // down. Obstacle boxes count for neither.
    constexpr int kWalkableBoxes = 4;
    // A box has 12 triangles: 2 on top, 8 on the sides, 2 at the bottom. The 10 too steep ones are
    // sides plus bottom, so the down-facing count is a part of them and the three numbers do not
    // add up to the total. With four boxes that makes 8, 40 and 8.
    EXPECT_EQ(r.stats.walkableTriangles, kWalkableBoxes * 2);
    EXPECT_EQ(r.stats.tooSteepTriangles, kWalkableBoxes * 10);
    EXPECT_EQ(r.stats.downFacingTriangles, kWalkableBoxes * 2);
}

TEST(NavMeshBaker, ObstacleOnlySurfacesAreNeverStoodOn) {
    NavBakeInput in = FlatFloor();
    // The top is level, faces up and measures 2 by 2 metres, so by shape alone it would pass as
    // floor. The surface kind has to rule it out.
    in.AddBox({1.0f, 0.0f, 1.0f}, {3.0f, 0.75f, 3.0f}, NavSurface::ObstacleOnly);  // a table top
    const NavBakeResult r = NavMeshBaker::Bake(in, {});
    ASSERT_TRUE(r) << r.message;
    auto mesh = NavMesh::Load(r.blob);
    ASSERT_TRUE(mesh);
    // The search reaches at most 0.3 from its centre, from y 0.5 to 1.1. That takes in the top at
    // 0.75 but not the floor at 0, so a hit could not be the floor under the table.
    const auto p = mesh->NearestPoint({2.0f, 0.8f, 2.0f}, glm::vec3(0.3f, 0.3f, 0.3f));
    EXPECT_FALSE(p) << "found a walkable spot on the obstacle's top";
}

TEST(NavMeshBaker, DownFacingFloorIsNotWalkableAndTheMessageSaysWhy) {
    NavBakeInput in;
    const glm::vec3 v[] = {{0, 0, 0}, {0, 0, 4}, {4, 0, 4}, {4, 0, 0}};
    // The triangles of FlatFloor with their last two indices swapped, so both normals point down
    // and no walkable triangle is left.
    const std::uint32_t clockwise[] = {0, 2, 1, 0, 3, 2};
    in.AddMesh(v, clockwise, NavSurface::Walkable);
    const NavBakeResult r = NavMeshBaker::Bake(in, {});
    EXPECT_FALSE(r);
    // The word itself is checked: a reworded message still has to mention the winding.
    EXPECT_NE(r.message.find("winding"), std::string::npos) << r.message;
    EXPECT_TRUE(r.blob.Empty());
}

// One row of the table below: spoil breaks a fresh, valid floor or its default settings in place.
struct BadBake {
    const char* name;
    std::function<void(NavBakeInput&, NavBakeSettings&)> spoil;
};

TEST(NavMeshBaker, RefusesBadInputAndSettingsWithAMessage) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const BadBake cases[] = {
        {"no triangles", [](NavBakeInput& in, NavBakeSettings&) { in = NavBakeInput{}; }},
        {"index count not a multiple of three",
         [](NavBakeInput& in, NavBakeSettings&) { in.indices.pop_back(); }},
        {"index past the last vertex",
         [](NavBakeInput& in, NavBakeSettings&) { in.indices[2] = 99; }},
        {"vertex not a number",
         [nan](NavBakeInput& in, NavBakeSettings&) { in.vertices[1].y = nan; }},
        {"group past the last triangle",
         [](NavBakeInput& in, NavBakeSettings&) { in.groups[0].triangleCount = 9; }},
        {"zero cell size", [](NavBakeInput&, NavBakeSettings& s) { s.cellSizeM = 0.0f; }},
        {"negative radius", [](NavBakeInput&, NavBakeSettings& s) { s.agentRadiusM = -0.1f; }},
        {"vertical slope", [](NavBakeInput&, NavBakeSettings& s) { s.agentMaxSlopeDeg = 90.0f; }},
        {"too many polygon vertices",
         [](NavBakeInput&, NavBakeSettings& s) { s.vertsPerPoly = 7; }},
        {"level too large for one tile",
         [](NavBakeInput& in, NavBakeSettings&) { in.vertices[2].x = 1000.0f; }},
        {"floor smaller than the agent",
         [](NavBakeInput& in, NavBakeSettings& s) {
             // Each value is acceptable by itself. The floor shrinks from 4 to 0.4 metres, while
             // an agent of radius 0.5 has to keep its centre half a metre from every edge, so no
             // place to stand remains.
             for (glm::vec3& v : in.vertices) v *= 0.1f;
             s.agentRadiusM = 0.5f;
         }},
    };
    for (const BadBake& c : cases) {
        // Starting from a valid floor each time means the row's own change is what gets refused.
        NavBakeInput in = FlatFloor();
        NavBakeSettings s;
        c.spoil(in, s);
        const NavBakeResult r = NavMeshBaker::Bake(in, s);
        // The contract of a failed bake, whatever the cause: not ok, a reason in message, and no
        // blob that could be used by mistake.
        EXPECT_FALSE(r.ok) << c.name;
        EXPECT_FALSE(r.message.empty()) << c.name;
        EXPECT_TRUE(r.blob.Empty()) << c.name;
    }
}

TEST(NavMeshBaker, BakesOnWorkerThreadsGiveTheSameBytes) {
    const NavBakeInput input = MakeTestLevel();
    const NavBakeResult here = NavMeshBaker::Bake(input, {});
    ASSERT_TRUE(here);
    NavBakeResult results[2];
    // Both threads read the same input without a lock, so Bake may not modify it or keep shared
    // mutable state. Each thread writes its own element of results.
    std::thread a([&] { results[0] = NavMeshBaker::Bake(input, {}); });
    std::thread b([&] { results[1] = NavMeshBaker::Bake(input, {}); });
    // Joining comes before the checks for two reasons: the results are complete only then, and a
    // failing ASSERT returns from the test, where destroying a thread that is still joinable would
    // end the whole program.
    a.join();
    b.join();
    for (const NavBakeResult& r : results) {
        ASSERT_TRUE(r) << r.message;
        // Byte for byte, so no address, time or uninitialised padding may end up in a blob. The
        // cache tests rely on this when they compare a rebake with the first bake.
        EXPECT_EQ(r.blob.Bytes(), here.blob.Bytes());
    }
}

}  // namespace
}  // namespace ph
