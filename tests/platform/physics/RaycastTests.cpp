// RaycastTests.cpp -- ray casts: triggers in or out, nearest hit, skipped objects, hit details.
#include <optional>
#include <vector>

#include <gtest/gtest.h>

#include "PhysicsTestScene.h"

namespace ph::test {
namespace {

// Along +Z from the origin: a trigger, a disabled solid, a solid wall, a character, a far wall.
constexpr uint64_t kTrigger = 1;
// Ids 1 to 5 follow the order along the ray, so a wrong id in a failure shows how far the ray
// went. The near faces that matter are z = 2 for the trigger, 4.75 for the disabled box, 8 for the
// wall, 11.6 for the character and 20 for the far wall.
constexpr uint64_t kDisabled = 2;
constexpr uint64_t kRayWall = 3;
constexpr uint64_t kCharacter = 4;
constexpr uint64_t kFarWall = 5;
// This one stands off the Z axis at x = -10, so rays along +Z from the origin do not meet it.
constexpr uint64_t kMeshWall = 6;

// gtest builds a new fixture for each test, so a test may enable or disable objects without
// affecting the others.
class RaycastScene : public ::testing::Test {
protected:
    void SetUp() override {
        // A fatal failure in SetUp keeps the test body from running, so the tests can rely on all
        // six objects being present.
        ASSERT_TRUE(world.AddCollider(kTrigger, TriggerBox({0.0f, 0.0f, 3.0f}, glm::vec3(1.0f))));
        ColliderDesc disabled = BoxDesc({0.0f, 0.0f, 5.0f}, {1.0f, 1.0f, 0.25f});
        // The flag is set before the add, so the box is in the world from the start but must not
        // stop a ray until SetEnabled turns it on.
        disabled.enabled = false;
        ASSERT_TRUE(world.AddCollider(kDisabled, disabled));
        ASSERT_TRUE(world.AddCollider(kRayWall, BoxDesc({0.0f, 0.0f, 8.5f}, {2.0f, 2.0f, 0.5f})));
        ASSERT_TRUE(world.AddCharacter(kCharacter, StandardCharacter({0.0f, 0.0f, 12.0f})));
        ASSERT_TRUE(world.AddCollider(kFarWall, BoxDesc({0.0f, 0.0f, 20.5f}, {2.0f, 2.0f, 0.5f})));
        ColliderDesc mesh = QuadWallDesc(0.0f, 2.0f);
        // The quad is built around x = 0 and then placed through the pose, so the mesh test also
        // covers hits on a mesh that has been moved.
        mesh.pose.positionM = {-10.0f, 0.0f, 0.0f};
        ASSERT_TRUE(world.AddCollider(kMeshWall, mesh));
    }

    // Triggers are included unless the caller says otherwise, so a test that wants the first solid
    // surface has to pass false. An empty ignoreId skips nothing.
    std::optional<RaycastHit> Cast(glm::vec3 origin, glm::vec3 direction, float maxDistanceM,
                                   bool includeTriggers = true,
                                   std::optional<uint64_t> ignoreId = std::nullopt) const {
        RayQuery query;
        query.originM = origin;
        query.direction = direction;
        query.maxDistanceM = maxDistanceM;
        query.includeTriggers = includeTriggers;
        query.ignoreId = ignoreId;
        return world.Raycast(query);
    }

    PhysicsWorld world;
};

TEST_F(RaycastScene, FirstHitDependsOnTriggersIgnoreAndDisabledObjects) {
    struct Row {
        const char* name;
        glm::vec3 origin;
        bool includeTriggers;
        std::optional<uint64_t> ignoreId;
        // The check loop dereferences this without testing it, so each row must name an object.
        // Rays that should miss belong in the no-hit test.
        std::optional<uint64_t> expectedId;
        // Measured from the row's origin to the near face: from z = 9.5 the character, centred at
        // 12 and reaching 0.4 towards the ray, is hit after 12 - 0.4 - 9.5 = 2.1.
        float expectedDistanceM;
    };
    const glm::vec3 start{0.0f, 0.0f, 0.0f};
    const std::vector<Row> rows = {
        {"triggers included: the trigger is hit first", start, true, std::nullopt, kTrigger, 2.0f},
        {"triggers excluded: the disabled box is skipped and the wall is hit", start, false,
         std::nullopt, kRayWall, 8.0f},
        {"the ignored id is passed through", start, true, kTrigger, kRayWall, 8.0f},
        {"past the wall the character is hit",
         {0.0f, 0.0f, 9.5f},
         false,
         std::nullopt,
         kCharacter,
         2.1f},
        {"an ignored character (the caster) is passed through",
         {0.0f, 0.0f, 12.0f},
         false,
         kCharacter,
         kFarWall,
         8.0f},
        {"a ray starting inside a trigger does not hit it",
         {0.0f, 0.0f, 3.0f},
         true,
         std::nullopt,
         kRayWall,
         5.0f},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const auto hit =
            Cast(row.origin, {0.0f, 0.0f, 1.0f}, 100.0f, row.includeTriggers, row.ignoreId);
        // The assertion has to be fatal because the next lines dereference the hit. It also ends
        // the loop, so later rows do not run after a miss.
        ASSERT_TRUE(hit.has_value());
        EXPECT_EQ(hit->id, *row.expectedId);
        EXPECT_NEAR(hit->distanceM, row.expectedDistanceM, 1e-3f);
    }
}

TEST_F(RaycastScene, HitPointAndNormalFaceTheOrigin) {
    // The direction has length 2 on purpose: the hit point must still land on the wall at z = 8,
    // so the length of the direction must not scale the result. The sideways offset of 0.5 and
    // 0.25 has to come through in the point unchanged.
    const auto forward = Cast({0.5f, 0.25f, 0.0f}, {0.0f, 0.0f, 2.0f}, 100.0f, false);
    ASSERT_TRUE(forward.has_value());
    EXPECT_EQ(forward->id, kRayWall);
    EXPECT_NEAR(forward->pointM.x, 0.5f, 1e-4f);
    EXPECT_NEAR(forward->pointM.y, 0.25f, 1e-4f);
    EXPECT_NEAR(forward->pointM.z, 8.0f, 1e-3f);
    // The wall's near face looks back along the ray, so its outward normal is -Z.
    EXPECT_NEAR(forward->normal.z, -1.0f, 1e-3f);

    // Both faces of a mesh are hit, each with the normal towards the ray's origin.
    for (float side : {-1.0f, 1.0f}) {
        SCOPED_TRACE(side);
        // The origin lies 3 m from the quad on the side the ray comes from. For side = -1 it
        // starts at x = -7 and travels towards -X, so the normal must be +X; for side = 1 it
        // starts at x = -13 and the normal must be -X.
        const auto hit = Cast({-10.0f - side * 3.0f, 0.5f, 0.5f}, {side, 0.0f, 0.0f}, 100.0f);
        ASSERT_TRUE(hit.has_value());
        EXPECT_EQ(hit->id, kMeshWall);
        EXPECT_NEAR(hit->distanceM, 3.0f, 1e-3f);
        EXPECT_NEAR(hit->normal.x, -side, 1e-3f);
    }
}

TEST_F(RaycastScene, NothingWithinReachOrBadQueryGivesNoHit) {
    // The trigger's near face is at 2.0, so a reach of 1.9 ends just short of it.
    EXPECT_FALSE(Cast({0.0f, 0.0f, 0.0f}, {0.0f, 0.0f, 1.0f}, 1.9f).has_value());
    // Nothing stands above the origin, so this is a valid query that simply misses.
    EXPECT_FALSE(Cast({0.0f, 0.0f, 0.0f}, {0.0f, 1.0f, 0.0f}, 100.0f).has_value());
    // A zero direction cannot be normalised, and the next query has a negative reach. Both must
    // come back as an empty result.
    EXPECT_FALSE(Cast({0.0f, 0.0f, 0.0f}, {0.0f, 0.0f, 0.0f}, 100.0f).has_value());
    EXPECT_FALSE(Cast({0.0f, 0.0f, 0.0f}, {0.0f, 0.0f, 1.0f}, -1.0f).has_value());
}

TEST_F(RaycastScene, EnablingAndDisablingChangesWhatIsHit) {
    // Once enabled, the box at z = 4.75 is nearer than the wall at 8, so it becomes the first
    // solid hit.
    ASSERT_TRUE(world.SetEnabled(kDisabled, true));
    auto hit = Cast({0.0f, 0.0f, 0.0f}, {0.0f, 0.0f, 1.0f}, 100.0f, false);
    ASSERT_TRUE(hit.has_value());
    EXPECT_EQ(hit->id, kDisabled);
    // The box has to be switched off again along with the wall and the character, since any of the
    // three would hide the far wall from this ray.
    ASSERT_TRUE(world.SetEnabled(kDisabled, false));
    ASSERT_TRUE(world.SetEnabled(kRayWall, false));
    ASSERT_TRUE(world.SetEnabled(kCharacter, false));
    hit = Cast({0.0f, 0.0f, 0.0f}, {0.0f, 0.0f, 1.0f}, 100.0f, false);
    ASSERT_TRUE(hit.has_value());
    EXPECT_EQ(hit->id, kFarWall);
}

TEST(Raycast, NearestOfSeveralWhateverTheOrderTheyWereAdded) {
    // The nearest box, at z = 10, is added first, last and last, so returning the first or the
    // latest hit found would fail at least one order.
    const std::vector<std::vector<float>> orders = {
        {10.0f, 20.0f, 30.0f}, {30.0f, 20.0f, 10.0f}, {20.0f, 30.0f, 10.0f}};
    for (const auto& order : orders) {
        PhysicsWorld world;
        uint64_t id = 1;
        uint64_t nearestId = 0;
        for (float z : order) {
            world.AddCollider(id, BoxDesc({0.0f, 0.0f, z}, glm::vec3(0.5f)));
            // Exact float comparison works here because z is copied from the same literal. The
            // nearest id comes out as 1, 3 and 3 for the three orders.
            if (z == 10.0f) {
                nearestId = id;
            }
            ++id;
        }
        // Origin and reach keep their defaults. The expected 9.5 is the box centre at 10 less its
        // half size of 0.5, measured from z = 0.
        RayQuery query;
        query.direction = {0.0f, 0.0f, 1.0f};
        const auto hit = world.Raycast(query);
        ASSERT_TRUE(hit.has_value());
        EXPECT_EQ(hit->id, nearestId);
        EXPECT_NEAR(hit->distanceM, 9.5f, 1e-3f);
    }
}

TEST(Raycast, FindsStaticObjectsAddedOrTeleportedWhileTheWorldSteps) {
    PhysicsWorld world;
    // Boxes stand 2 m apart with a half size of 0.4, which leaves gaps of 1.2 m, so a ray straight
    // down over one column cannot touch its neighbour.
    auto column = [](int i) { return glm::vec3(2.0f * static_cast<float>(i), 0.0f, 0.0f); };
    for (int i = 0; i < 40; ++i) {
        world.AddCollider(100 + i, BoxDesc(column(i), glm::vec3(0.4f)));
    }
    RayQuery down;
    down.direction = {0.0f, -1.0f, 0.0f};
    // Rewrites the origin of the shared query on each call and keeps its direction. An empty
    // result means that nothing lies below that point.
    auto hitBelow = [&](glm::vec3 at) {
        down.originM = at + glm::vec3(0.0f, 5.0f, 0.0f);
        const auto hit = world.Raycast(down);
        return hit ? std::optional<uint64_t>(hit->id) : std::nullopt;
    };
    for (int step = 0; step < 30; ++step) {
        // One static box is teleported every frame; the others settle into the static tree.
        const glm::vec3 wander{1.0f, 0.0f, 3.0f + 0.1f * static_cast<float>(step)};
        // Box 100 leaves column 0 and moves along z from 3.0 to 5.9 at x = 1, clear of the row, so
        // only its current position can produce a hit on it.
        world.SetPose(100, At(wander));
        world.Step(1.0f / 60.0f);
        ASSERT_EQ(hitBelow(wander), std::optional<uint64_t>(100)) << "step " << step;
        // Column 7 never moves, so it shows that constantly moving one static box does not lose
        // the others.
        ASSERT_EQ(hitBelow(column(7)), std::optional<uint64_t>(107)) << "step " << step;
    }
    // A second batch arrives after the world has been stepping. Column 63 comes from this batch
    // and column 21 from the first, so old and new boxes are both checked.
    for (int i = 40; i < 80; ++i) {
        world.AddCollider(100 + i, BoxDesc(column(i), glm::vec3(0.4f)));
    }
    for (int step = 0; step < 5; ++step) {
        world.Step(1.0f / 60.0f);
        EXPECT_EQ(hitBelow(column(63)), std::optional<uint64_t>(163));
        EXPECT_EQ(hitBelow(column(21)), std::optional<uint64_t>(121));
        EXPECT_FALSE(hitBelow(column(0)).has_value()) << "the first box was moved away";
    }
}

TEST(Raycast, SeesDynamicBodiesWhereTheLastStepLeftThem) {
    PhysicsWorld world;
    world.AddCollider(1, FloorDesc(0.0f));
    ColliderDesc ball;
    ball.shape = ColliderShape::Sphere(0.5f);
    ball.kind = BodyKind::Dynamic;
    ball.pose.positionM = {0.0f, 5.0f, 0.0f};
    world.AddCollider(2, ball);
    // Two seconds are enough for the 4.5 m drop, which takes just under one second at Earth
    // gravity, and for the ball to settle.
    for (int i = 0; i < 120; ++i) {
        world.Step(1.0f / 60.0f);
    }
    RayQuery query;
    query.originM = {0.0f, 10.0f, 0.0f};
    query.direction = {0.0f, -1.0f, 0.0f};
    const auto hit = world.Raycast(query);
    ASSERT_TRUE(hit.has_value());
    EXPECT_EQ(hit->id, 2u);
    // The ball rests with its centre at 0.5, so its top is at 1.0. A hit at 5.5 would mean that
    // the ray still saw the starting pose.
    EXPECT_NEAR(hit->pointM.y, 1.0f, 0.02f);
}

}  // namespace
}  // namespace ph::test
