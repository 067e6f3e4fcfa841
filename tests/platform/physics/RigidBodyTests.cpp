// RigidBodyTests.cpp -- dynamic and kinematic bodies: poses, kind switches, freezes, checks.
#include <cmath>
#include <functional>
#include <vector>

#include <gtest/gtest.h>

#include "PhysicsTestScene.h"

namespace ph::test {
namespace {

// The ids are constants because the freeze and refusal tables use them inside lambdas that receive
// only the world.
constexpr uint64_t kBodyFloor = 1;
constexpr uint64_t kBody = 2;
constexpr float kBodyDt = 1.0f / 60.0f;

// Rounds to the nearest whole number of steps, because truncating could lose one when the float
// quotient falls just under an integer. 0.3 s gives 18 steps and 2 s gives 120.
void Steps(PhysicsWorld& world, float seconds) {
    const int count = static_cast<int>(std::lround(seconds / kBodyDt));
    for (int i = 0; i < count; ++i) {
        world.Step(kBodyDt);
    }
}

// The absolute value is needed because q and -q are the same rotation. The clamp keeps rounding
// from passing acos a value above 1, which would give NaN. Near zero the result is coarse: the
// largest float below 1 already gives about 7e-4 rad, so smaller limits pass only when the dot
// product reaches 1.
float AngleBetween(glm::quat a, glm::quat b) {
    const float d = std::abs(glm::dot(a, b));
    return 2.0f * std::acos(std::min(1.0f, d));
}

TEST(RigidBody, DynamicBodyFallsAndRestsOnTheFloor) {
    PhysicsWorld world;
    world.AddCollider(kBodyFloor, FloorDesc(0.0f));
    ColliderDesc ball;
    ball.shape = ColliderShape::Sphere(0.5f);
    ball.kind = BodyKind::Dynamic;
    ball.pose.positionM = {0.0f, 3.0f, 0.0f};
    ASSERT_TRUE(world.AddCollider(kBody, ball));
    world.Step(0.25f);  // split into sub-steps
    // Free fall over 0.25 s covers about 0.31 m at Earth gravity, so a drop of more than 0.25 m
    // shows that the whole interval was simulated and not cut short.
    EXPECT_LT(world.GetPose(kBody)->positionM.y, 3.0f - 0.25f);
    Steps(world, 2.0f);
    // The ball's radius is 0.5, so that is the height of its centre when it rests on the floor at
    // y = 0.
    EXPECT_NEAR(world.GetPose(kBody)->positionM.y, 0.5f, 0.02f);
    EXPECT_NEAR(glm::length(*world.GetLinearVelocity(kBody)), 0.0f, 0.05f);
}

TEST(RigidBody, FastSmallBodyDoesNotTunnelThroughAThinFloor) {
    PhysicsWorld world;
    // The slab is 4 cm thick with its top at y = 0.
    world.AddCollider(kBodyFloor, BoxDesc({0.0f, -0.02f, 0.0f}, {5.0f, 0.02f, 5.0f}));
    ColliderDesc pebble;
    pebble.shape = ColliderShape::Sphere(0.05f);
    pebble.kind = BodyKind::Dynamic;
    pebble.pose.positionM = {0.0f, 2.0f, 0.0f};
    world.AddCollider(kBody, pebble);
    // At 60 m/s the pebble covers 1 m per step, far more than its own 10 cm plus the slab's 4 cm.
    // Testing only the end position of each step could therefore miss the floor altogether.
    world.SetLinearVelocity(kBody, {0.0f, -60.0f, 0.0f});
    Steps(world, 0.5f);
    EXPECT_GT(world.GetPose(kBody)->positionM.y, 0.0f);
}

TEST(RigidBody, SwitchingKinematicOnHoldsTheBodyAndOffReleasesIt) {
    PhysicsWorld world;
    world.AddCollider(kBodyFloor, FloorDesc(0.0f));
    world.AddCollider(kBody, BoxDesc({0.0f, 5.0f, 0.0f}, glm::vec3(0.25f), BodyKind::Dynamic));
    // Lets the body pick up speed first, so the switch has to stop a falling body and not just one
    // at rest.
    Steps(world, 0.3f);
    ASSERT_TRUE(world.SetKinematic(kBody, true));
    EXPECT_EQ(*world.GetBodyKind(kBody), BodyKind::Kinematic);
    const float heldAt = world.GetPose(kBody)->positionM.y;
    Steps(world, 0.5f);
    // The body must hold its exact height for 30 steps, with neither gravity nor its earlier speed
    // moving it.
    EXPECT_FLOAT_EQ(world.GetPose(kBody)->positionM.y, heldAt);
    // Turning kinematic off must hand the body back to gravity. It then falls about 4.3 m and
    // rests at its half size of 0.25.
    ASSERT_TRUE(world.SetKinematic(kBody, false));
    Steps(world, 2.0f);
    EXPECT_NEAR(world.GetPose(kBody)->positionM.y, 0.25f, 0.02f);
}

TEST(RigidBody, KinematicMovePushesADynamicBodyOutOfTheWay) {
    PhysicsWorld world;
    world.AddCollider(kBodyFloor, FloorDesc(0.0f));
    world.AddCollider(kBody, BoxDesc({1.0f, 0.25f, 0.0f}, glm::vec3(0.25f), BodyKind::Dynamic));
    world.AddCollider(3, BoxDesc({-1.0f, 0.5f, 0.0f}, glm::vec3(0.5f), BodyKind::Kinematic));
    for (int i = 1; i <= 60; ++i) {
        // The target is set before each step. Moving 0.05 m per step, the pusher's front face
        // starts at x = -0.5 and meets the box's near face at 0.75 after 25 steps.
        world.MoveKinematic(3, At({-1.0f + 0.05f * i, 0.5f, 0.0f}));
        world.Step(kBodyDt);
    }
    // The expected value repeats the loop's expression for i = 60, so both sides round alike and
    // can be compared this tightly.
    EXPECT_DOUBLE_EQ(world.GetPose(3)->positionM.x, -1.0f + 0.05f * 60);
    // The pusher ends at x = 2 with its face at 2.5, so the box's centre must be at 2.75 or
    // beyond, less 0.05 of tolerance.
    EXPECT_GT(world.GetPose(kBody)->positionM.x, 2.0f + 0.5f + 0.25f - 0.05f);
}

TEST(RigidBody, FrozenAxesKeepTheirPositionAndRotation) {
    struct Row {
        const char* name;
        FreezeAxes freeze;
        std::function<void(PhysicsWorld&)> push;  // after the body is placed
        // These flags work in both directions: false requires a visible change, so a row also
        // fails when an axis that was not frozen stays still.
        bool keepsHeight;                         // y position unchanged
        bool keepsX;                              // x position unchanged
        bool keepsRotation;
    };
    // The impulse has no vertical part, so any change in height comes from gravity and contacts.
    // It acts along both X and Z, which leaves Z motion to see when X is frozen, and the spin
    // covers all three axes.
    auto shove = [](PhysicsWorld& w) {
        w.ApplyImpulse(kBody, {3.0f, 0.0f, 3.0f});
        w.SetAngularVelocity(kBody, {4.0f, 4.0f, 4.0f});
    };
    const std::vector<Row> rows = {
        {"nothing frozen: it falls, drifts and turns", {}, shove, false, false, false},
        {"position Y frozen: it hangs in the air", {.positionY = true}, shove, true, false, false},
        {"position X frozen: a sideways shove moves it along Z only",
         {.positionX = true},
         shove,
         false,
         true,
         false},
        {"all rotation frozen: a spin and a tilted landing leave it unturned",
         {.rotationX = true, .rotationY = true, .rotationZ = true},
         shove,
         false,
         false,
         true},
        {"everything frozen: nothing changes",
         {true, true, true, true, true, true},
         shove,
         true,
         true,
         true},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        PhysicsWorld world;
        world.AddCollider(kBodyFloor, FloorDesc(0.0f));
        // A wedge to land on, so an unfrozen box is tipped over.
        ColliderDesc wedge = BoxDesc({0.3f, 0.2f, 0.0f}, {0.4f, 0.4f, 2.0f});
        // The wedge is tilted by 30 degrees and the box by 10, so they do not meet face to face
        // and the landing itself tries to turn the box.
        wedge.pose.rotation = AboutZ(30.0f);
        world.AddCollider(3, wedge);
        ColliderDesc box = BoxDesc({0.0f, 2.0f, 0.0f}, {0.3f, 0.2f, 0.3f}, BodyKind::Dynamic);
        box.pose.rotation = AboutZ(10.0f);
        // The freeze is part of the description, so it applies from the first step. Freezing a
        // body that is already moving has its own test.
        box.freeze = row.freeze;
        ASSERT_TRUE(world.AddCollider(kBody, box));
        // The start pose is read before the push, so any movement made by the push itself would
        // count as a change.
        const BodyPose start = *world.GetPose(kBody);
        row.push(world);
        Steps(world, 2.0f);
        const BodyPose end = *world.GetPose(kBody);
        EXPECT_EQ(std::abs(end.positionM.y - start.positionM.y) < 1e-4f, row.keepsHeight)
            << "y " << start.positionM.y << " -> " << end.positionM.y;
        EXPECT_EQ(std::abs(end.positionM.x - start.positionM.x) < 1e-4f, row.keepsX)
            << "x " << start.positionM.x << " -> " << end.positionM.x;
        // A frozen rotation means keeping the initial 10 degree tilt, not returning to upright.
        EXPECT_EQ(AngleBetween(start.rotation, end.rotation) < 1e-3f, row.keepsRotation)
            << "turned by " << AngleBetween(start.rotation, end.rotation) << " rad";
    }
}

TEST(RigidBody, FreezingLaterStopsMotionOnThatAxis) {
    PhysicsWorld world;
    // Without gravity the speed on Y stays constant, so after the freeze any drift on that axis
    // comes from leftover velocity.
    world.SetGravity({0.0f, 0.0f, 0.0f});
    world.AddCollider(kBody, BoxDesc({0.0f, 0.0f, 0.0f}, glm::vec3(0.25f), BodyKind::Dynamic));
    world.SetLinearVelocity(kBody, {1.0f, 1.0f, 0.0f});
    Steps(world, 0.5f);
    ASSERT_TRUE(world.SetFreeze(kBody, {.positionY = true}));
    const glm::vec3 at = world.GetPose(kBody)->positionM;
    Steps(world, 0.5f);
    EXPECT_NEAR(world.GetPose(kBody)->positionM.y, at.y, 1e-5f);
    // X must carry on at 1 m/s for the second half second, so freezing Y must neither clear nor
    // slow the motion on the other axes.
    EXPECT_NEAR(world.GetPose(kBody)->positionM.x, at.x + 0.5f, 1e-3f);
}

TEST(RigidBody, TeleportAndScaleTakeEffectAtOnce) {
    PhysicsWorld world;
    world.AddCollider(kBody, BoxDesc({0.0f, 0.0f, 0.0f}, glm::vec3(0.5f)));
    BodyPose pose = At({4.0f, 1.0f, -2.0f});
    pose.rotation = AboutZ(45.0f);
    ASSERT_TRUE(world.SetPose(kBody, pose));
    // No step is run anywhere in this test: the pose, and later the ray cast, must reflect each
    // change immediately.
    EXPECT_EQ(world.GetPose(kBody)->positionM, pose.positionM);
    EXPECT_LT(AngleBetween(world.GetPose(kBody)->rotation, pose.rotation), 1e-5f);

    ASSERT_TRUE(world.SetPose(kBody, At({0.0f, 0.0f, 5.0f})));
    ASSERT_TRUE(world.SetScale(kBody, {1.0f, 1.0f, 4.0f}));
    RayQuery query;
    query.direction = {0.0f, 0.0f, 1.0f};
    // Scaling the half size of 0.5 by 4 gives 2, so the near face of the box centred at z = 5 is
    // at 3. The ray tests the scaled shape and not just the stored pose.
    EXPECT_NEAR(world.Raycast(query)->distanceM, 5.0f - 2.0f, 1e-3f);
}

// All rows share one world. A request that was wrongly accepted would therefore also disturb the
// checks of the rows after it.
TEST(RigidBody, InvalidRequestsAreRefusedAndChangeNothing) {
    PhysicsWorld world;
    ASSERT_TRUE(world.AddCollider(kBody, BoxDesc({1.0f, 2.0f, 3.0f}, glm::vec3(0.5f))));
    const float nan = std::nanf("");

    struct Row {
        const char* name;
        // Returns what the world answered. False means refused, which is the expected answer in
        // each row.
        std::function<bool(PhysicsWorld&)> request;
    };
    const std::vector<Row> rows = {
        {"a taken id",
         [](PhysicsWorld& w) { return w.AddCollider(kBody, BoxDesc({}, glm::vec3(1.0f))); }},
        {"a zero box",
         [](PhysicsWorld& w) {
             return w.AddCollider(9, BoxDesc({}, {1.0f, 0.0f, 1.0f}));
         }},
        {"a dynamic mesh",
         [](PhysicsWorld& w) {
             ColliderDesc d = QuadFloorDesc(0.0f, 1.0f);
             // The same quad is accepted as a static mesh in the ray tests, so the dynamic kind is
             // what this row has refused.
             d.kind = BodyKind::Dynamic;
             return w.AddCollider(9, d);
         }},
        {"a mesh index out of range",
         [](PhysicsWorld& w) {
             ColliderDesc d = QuadFloorDesc(0.0f, 1.0f);
             // Just one index is spoiled, so checking only the first triangle or the number of
             // indices would not catch it.
             d.shape.indices[4] = 17;
             return w.AddCollider(9, d);
         }},
        {"a zero mass",
         [](PhysicsWorld& w) {
             ColliderDesc d = BoxDesc({}, glm::vec3(1.0f), BodyKind::Dynamic);
             d.massKg = 0.0f;
             return w.AddCollider(9, d);
         }},
        {"a character shorter than its width",
         [](PhysicsWorld& w) {
             CharacterDesc d = StandardCharacter({});
             // The ray tests put the character's surface 0.4 m from its axis, which makes it 0.8 m
             // wide, so a height of 0.5 m leaves no room for its rounded ends.
             d.heightM = 0.5f;
             return w.AddCharacter(9, d);
         }},
        {"a non-finite pose",
         [nan](PhysicsWorld& w) {
             return w.SetPose(kBody, At({nan, 0.0f, 0.0f}));
         }},
        {"an all-zero rotation",
         [](PhysicsWorld& w) {
             BodyPose p = At({});
             // A zero quaternion has no length to normalise by and describes no rotation.
             p.rotation = glm::quat(0.0f, 0.0f, 0.0f, 0.0f);
             return w.SetPose(kBody, p);
         }},
        {"a zero scale axis",
         [](PhysicsWorld& w) {
             return w.SetScale(kBody, {1.0f, 0.0f, 1.0f});
         }},
        {"a kinematic move of a static body",
         [](PhysicsWorld& w) { return w.MoveKinematic(kBody, At({})); }},
        {"a velocity on a static body",
         [](PhysicsWorld& w) {
             return w.SetLinearVelocity(kBody, {1.0f, 0.0f, 0.0f});
         }},
        {"an unknown id", [](PhysicsWorld& w) { return w.SetEnabled(77, false) || w.Remove(77); }},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_FALSE(row.request(world));
        // The count catches a refused add that still left id 9 behind, which the return value
        // alone would not show.
        EXPECT_EQ(world.ObjectCount(), 1u);
        EXPECT_EQ(world.GetPose(kBody)->positionM, glm::vec3(1.0f, 2.0f, 3.0f));
        RayQuery down;
        down.originM = {1.0f, 10.0f, 3.0f};
        down.direction = {0.0f, -1.0f, 0.0f};
        // The box is centred at y = 2 with a half size of 0.5, so its top is at 2.5 and the ray
        // from y = 10 travels 7.5. A refused scale or duplicate add that still changed the shape
        // would alter this distance.
        EXPECT_NEAR(world.Raycast(down)->distanceM, 7.5f, 1e-4f) << "shape unchanged";
    }
}

}  // namespace
}  // namespace ph::test
