// CharacterMoverTests.cpp -- the character capsule: walls, steps, slopes, thin geometry, ground.
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "PhysicsTestScene.h"

namespace ph::test {
namespace {

// Ids must be unique within a world. Tests that need a second obstacle or character use kObstacle
// + 1 or kHero + 1, so leave those values free when adding more.
constexpr uint64_t kFloor = 1;
constexpr uint64_t kObstacle = 2;
constexpr uint64_t kHero = 10;
constexpr float kDt = 1.0f / 60.0f;
// Radius and skin repeat the dimensions the expected positions rely on and must agree with
// StandardCharacter. A resting capsule keeps the skin as a gap to whatever it touches, so it stops
// at radius + skin = 0.42 m from a wall.
constexpr float kRadius = 0.4f;
constexpr float kSkin = 0.02f;

// A floor at y = 0 and the standard character standing at the origin.
class CharacterScene : public ::testing::Test {
protected:
    // The character starts 0.1 m too high and falls into place, so the tests begin from a position
    // the mover itself produced. A failed ASSERT here makes googletest skip the test body.
    void SetUp() override {
        ASSERT_TRUE(world.AddCollider(kFloor, FloorDesc(0.0f)));
        ASSERT_TRUE(world.AddCharacter(
            kHero, StandardCharacter({0.0f, StandingCentreY(0.0f) + 0.1f, 0.0f})));
        walker.Run({0.0f, 0.0f, 0.0f}, 0.5f, kDt);  // settle onto the floor
        ASSERT_TRUE(walker.last.grounded);
    }

    // world comes before walker because walker is initialised from it. At that moment kHero does
    // not exist yet; SetUp adds it before the first move.
    PhysicsWorld world;
    Walker walker{world, kHero};
};

TEST_F(CharacterScene, StandsOnTheFloorWithinTheSkinAndIsGrounded) {
    const glm::vec3 p = walker.Position();
    // The centre rests one skin width above the exact standing height, not on it. Most height
    // checks below add kSkin for the same reason.
    EXPECT_NEAR(p.y, StandingCentreY(0.0f) + kSkin, 3e-3f);
    EXPECT_TRUE(*world.IsGrounded(kHero));
}

TEST_F(CharacterScene, StopsAtAWallAndSlidesAlongIt) {
    // Wall face at x = 2.
    ASSERT_TRUE(world.AddCollider(kObstacle, BoxDesc({2.25f, 2.0f, 0.0f}, {0.25f, 2.0f, 20.0f})));
    const CharacterMoveResult straight = walker.Run({3.0f, 0.0f, 0.0f}, 2.0f, kDt);
    // 2.0 - 0.4 - 0.02 = 1.58. Two seconds at 3 m/s ask for 6 m, so the character presses against
    // the wall for most of the run.
    const float stopX = 2.0f - kRadius - kSkin;
    EXPECT_NEAR(walker.Position().x, stopX, 3e-3f);
    EXPECT_TRUE(straight.hitSides);
    EXPECT_TRUE(straight.grounded);

    // Pressing diagonally into the wall keeps x and moves along z at the tangential speed.
    const float z0 = walker.Position().z;
    walker.Run({3.0f, 0.0f, 3.0f}, 1.0f, kDt);
    EXPECT_NEAR(walker.Position().x, stopX, 3e-3f);
    // One second at 3 m/s along z gives 3 m: the blocked x part of the motion must take nothing
    // from the part along the wall.
    EXPECT_NEAR(walker.Position().z - z0, 3.0f, 0.05f);
}

TEST_F(CharacterScene, StopsInACornerWithoutJitter) {
    ASSERT_TRUE(world.AddCollider(kObstacle, BoxDesc({2.25f, 2.0f, 0.0f}, {0.25f, 2.0f, 20.0f})));
    ASSERT_TRUE(
        world.AddCollider(kObstacle + 1, BoxDesc({0.0f, 2.0f, 2.25f}, {20.0f, 2.0f, 0.25f})));
    walker.Run({3.0f, 0.0f, 3.0f}, 2.0f, kDt);
    // The first run ends well after both walls are reached. Pushing on for half a second must then
    // move the capsule by less than 1 mm on either axis, so a solver that bounces between the two
    // walls would fail here.
    const glm::vec3 settled = walker.Position();
    walker.Run({3.0f, 0.0f, 3.0f}, 0.5f, kDt);
    const glm::vec3 later = walker.Position();
    EXPECT_NEAR(later.x, 2.0f - kRadius - kSkin, 3e-3f);
    EXPECT_NEAR(later.z, 2.0f - kRadius - kSkin, 3e-3f);
    EXPECT_NEAR(later.x, settled.x, 1e-3f);
    EXPECT_NEAR(later.z, settled.z, 1e-3f);
}

TEST_F(CharacterScene, ClimbsLedgesUpToTheStepHeightOnly) {
    struct Row {
        const char* name;
        float ledgeM;
        bool climbs;
    };
    // The rows bracket the step height between 0.28 and 0.33 m. They need adjusting if the
    // standard character's step height changes.
    const std::vector<Row> rows = {
        {"a ledge well below the step height is climbed", 0.15f, true},
        {"a ledge just below the step height is climbed", 0.28f, true},
        {"a ledge just above the step height blocks", 0.33f, false},
        {"a ledge far above the step height blocks", 0.6f, false},
    };
    for (const Row& row : rows) {
        for (bool mesh : {false, true}) {
            // At 2 m/s a step of 0.1 s covers 0.2 m and one of 1/60 s about 0.03 m, so climbing
            // must not depend on how far one frame reaches. Every combination gets a fresh world,
            // 16 in all.
            for (float dt : {kDt, 0.1f}) {
                SCOPED_TRACE(std::string(row.name) + (mesh ? " (mesh" : " (box") + ", dt " +
                             std::to_string(dt) + ")");
                PhysicsWorld w;
                w.AddCollider(kFloor, FloorDesc(0.0f));
                // Ledge front face at x = 1.
                const glm::vec3 centre{3.0f, row.ledgeM * 0.5f, 0.0f};
                // Half the ledge height serves as both centre and half extent, so the bottom lies
                // on the floor and the top at ledgeM. In x the ledge runs from 1 to 5, and a walk
                // of 3 m from the origin ends on top of it.
                const glm::vec3 half{2.0f, row.ledgeM * 0.5f, 5.0f};
                w.AddCollider(kObstacle, mesh ? BoxMeshDesc(centre, half) : BoxDesc(centre, half));
                w.AddCharacter(kHero,
                               StandardCharacter({0.0f, StandingCentreY(0.0f) + 0.05f, 0.0f}));
                Walker hero{w, kHero};
                const CharacterMoveResult end = hero.Run({2.0f, 0.0f, 0.0f}, 1.5f, dt);
                const glm::vec3 p = hero.Position();
                if (row.climbs) {
                    EXPECT_GT(p.x, 2.0f);
                    EXPECT_NEAR(p.y, StandingCentreY(row.ledgeM) + kSkin, 5e-3f);
                    EXPECT_TRUE(end.grounded);
                } else {
                    // Held at the ledge's front face; a ledge lower than the bottom sphere's centre
                    // lets the rounded bottom reach a little past the full radius.
                    const float r = kRadius + kSkin;
                    // Height of the bottom sphere's centre above the ledge's edge, or zero if the
                    // edge is higher. For 0.33 m: 0.42 - 0.33 = 0.09, and sqrt(0.42² - 0.09²) is
                    // about 0.410, so x is about 0.590. For 0.6 m it is the full 0.42, so x is
                    // 0.58.
                    const float below = std::max(0.0f, r - row.ledgeM);
                    EXPECT_NEAR(p.x, 1.0f - std::sqrt(r * r - below * below), 5e-3f);
                    EXPECT_NEAR(p.y, StandingCentreY(0.0f) + kSkin, 5e-3f);
                }
            }
        }
    }
}

TEST_F(CharacterScene, StepsDownLedgesBelowTheStepHeightStayingGrounded) {
    // Standing on a 0.25 m platform whose edge is at x = 1; walking off keeps contact.
    ASSERT_TRUE(world.AddCollider(kObstacle, BoxDesc({-3.0f, 0.125f, 0.0f}, {4.0f, 0.125f, 5.0f})));
    // Placed at resting height including the skin, so the first frame is already in contact and
    // any airborne frame comes from the edge.
    ASSERT_TRUE(world.SetPose(kHero, At({0.0f, StandingCentreY(0.25f) + kSkin, 0.0f})));
    bool everAirborne = false;
    for (int i = 0; i < 60; ++i) {
        // The flag gathers over all 60 frames, because a single frame in the air while stepping
        // down is enough to fail. At 2 m/s they cover 2 m, which takes the character about 1 m
        // past the edge.
        everAirborne |= !walker.Frame({2.0f, 0.0f, 0.0f}, kDt).grounded;
    }
    EXPECT_FALSE(everAirborne);
    EXPECT_NEAR(walker.Position().y, StandingCentreY(0.0f) + kSkin, 5e-3f);
}

// A ramp rising along +x from the floor at x = 1, as a rotated box or as a two-triangle mesh.
ColliderDesc Ramp(float degrees, bool mesh) {
    const float a = degrees * kPi / 180.0f;
    const float lengthM = 6.0f;
    if (mesh) {
        // The 6 m are measured along the slope, so they are split into a horizontal and a vertical
        // part. At 20 degrees that is about 5.64 m along and 2.05 m up.
        const float run = lengthM * std::cos(a);
        const float rise = lengthM * std::sin(a);
        ColliderDesc desc;
        // Both triangles are wound so that their normals point up and back towards -x, the side
        // the character comes from.
        desc.shape = ColliderShape::Mesh({{1.0f, 0.0f, -5.0f},
                                          {1.0f, 0.0f, 5.0f},
                                          {1.0f + run, rise, 5.0f},
                                          {1.0f + run, rise, -5.0f}},
                                         {0, 1, 2, 0, 2, 3});
        return desc;
    }
    const float half = lengthM * 0.5f;
    const float thick = 0.1f;
    // Centre such that the top face's low edge lies on the floor at x = 1.
    const glm::vec3 centre{1.0f + half * std::cos(a) + thick * std::sin(a),
                           half * std::sin(a) - thick * std::cos(a), 0.0f};
    ColliderDesc desc = BoxDesc(centre, {half, thick, 5.0f});
    // The box turns about its own centre, which is why the centre was shifted beforehand: turning
    // the top low corner (-half, thick) by the angle and adding the centre gives exactly x = 1, y
    // = 0.
    desc.pose.rotation = AboutZ(degrees);
    return desc;
}

TEST_F(CharacterScene, WalksUpSlopesUpToTheLimitOnly) {
    struct Row {
        const char* name;
        float degrees;
        bool climbs;
    };
    // The limit lies somewhere between 40 and 50 degrees; the two middle rows have to move with it
    // if the standard character's limit changes.
    const std::vector<Row> rows = {
        {"a gentle slope is walked up", 20.0f, true},
        {"a slope just under the limit is walked up", 40.0f, true},
        {"a slope just over the limit is not", 50.0f, false},
        {"a steep slope is not", 70.0f, false},
    };
    for (float dt : {kDt, 0.1f}) {
        for (bool mesh : {false, true}) {
            for (const Row& row : rows) {
                SCOPED_TRACE(std::string(row.name) + (mesh ? " (mesh" : " (box") + ", dt " +
                             std::to_string(dt) + ")");
                PhysicsWorld w;
                w.AddCollider(kFloor, FloorDesc(0.0f));
                w.AddCollider(kObstacle, Ramp(row.degrees, mesh));
                w.AddCharacter(kHero,
                               StandardCharacter({0.0f, StandingCentreY(0.0f) + 0.05f, 0.0f}));
                Walker hero{w, kHero};
                hero.Run({2.0f, 0.0f, 0.0f}, 2.0f, dt);
                const glm::vec3 p = hero.Position();
                if (row.climbs) {
                    // Height of the ramp's surface under the centre. At x = 3 on the 20 degree
                    // ramp it is 2 * tan(20°), about 0.73 m. The check asks for 80 % of it, as the
                    // point of contact is not straight below the centre.
                    const float expectedRise = (p.x - 1.0f) * std::tan(row.degrees * kPi / 180.0f);
                    EXPECT_GT(p.x, 2.5f);
                    EXPECT_GT(p.y, StandingCentreY(0.0f) + 0.8f * expectedRise);
                    EXPECT_TRUE(hero.last.grounded);
                } else {
                    // Against a 50 degree ramp the rounded bottom touches when the centre is at
                    // about x = 0.8. The bounds allow a little creeping past that, but no real
                    // climb.
                    EXPECT_LT(p.x, 1.1f);
                    EXPECT_LT(p.y, StandingCentreY(0.0f) + 0.15f);
                }
            }
        }
    }
}

TEST_F(CharacterScene, SlidesDownASteepSlopeAndIsNotGroundedOnIt) {
    ASSERT_TRUE(world.AddCollider(kObstacle, Ramp(60.0f, false)));
    // Dropped onto the slope's face, well above the floor.
    ASSERT_TRUE(world.SetPose(kHero, At({3.0f, 5.0f, 0.0f})));
    bool groundedOnSlope = false;
    for (int i = 0; i < 40; ++i) {
        const CharacterMoveResult r = walker.Frame({0.0f, 0.0f, 0.0f}, kDt);
        // The height condition leaves out frames near the floor, where being grounded is correct.
        // Only contact with the slope itself may not count as ground.
        if (walker.Position().y > StandingCentreY(0.0f) + 1.0f && r.grounded) {
            groundedOnSlope = true;
        }
    }
    EXPECT_FALSE(groundedOnSlope);
    walker.Run({0.0f, 0.0f, 0.0f}, 3.0f, kDt);
    // After sliding down, the character stands on the floor in front of the ramp's foot at x = 1.
    EXPECT_LT(walker.Position().x, 1.0f);
    EXPECT_NEAR(walker.Position().y, StandingCentreY(0.0f) + kSkin, 5e-3f);
}

TEST_F(CharacterScene, CeilingStopsAJump) {
    ASSERT_TRUE(world.AddCollider(kObstacle, BoxDesc({0.0f, 2.6f, 0.0f}, {5.0f, 0.05f, 5.0f})));
    // MoveCharacter takes a displacement in metres and is called directly here, so the walker adds
    // no gravity and the result shows the upward move alone.
    const CharacterMoveResult r = *world.MoveCharacter(kHero, {0.0f, 3.0f, 0.0f});
    EXPECT_TRUE(r.hitAbove);
    EXPECT_FALSE(r.grounded);
    // The ceiling's underside is at 2.6 - 0.05 = 2.55, and the top of the capsule is 0.9 above its
    // centre, so the centre stops at 1.63 instead of rising the full 3 m.
    EXPECT_NEAR(walker.Position().y, 2.55f - 0.9f - kSkin, 3e-3f);
}

// Thin floors and walls must hold at low and high frame rates and against one huge move.
TEST(CharacterThinGeometry, NeverPassesThroughAtAnyFrameRate) {
    struct Motion {
        const char* name;
        float dt;  // 0: one single huge displacement instead of frames
    };
    const std::vector<Motion> motions = {
        {"10 frames per second", 1.0f / 10.0f},
        {"240 frames per second", 1.0f / 240.0f},
        {"one huge displacement", 0.0f},
    };
    struct Geometry {
        const char* name;
        // Stored as a function so that each run builds its own description for its own world.
        std::function<ColliderDesc()> make;
        glm::vec3 velocity;  // metres per second, for framed runs
        glm::vec3 huge;      // metres, for the single displacement
        // The axis and limit the capsule centre must stay on the near side of.
        int axis;
        float limit;
        // Tells which side of the limit is the near one: +1 when the centre must stay above it
        // (floors), -1 when it must stay below it (walls).
        float sign;
    };
    const std::vector<Geometry> geometries = {
        {"2 cm box floor",
         [] {
             return BoxDesc({0.0f, -0.01f, 0.0f}, {10.0f, 0.01f, 10.0f});
         },
         {0.0f, 0.0f, 0.0f},
         {0.0f, -1000.0f, 0.0f},
         1,
         StandingCentreY(0.0f),
         1.0f},
        {"zero-thickness mesh floor",
         [] { return QuadFloorDesc(0.0f, 10.0f); },
         {0.0f, 0.0f, 0.0f},
         {0.0f, -1000.0f, 0.0f},
         1,
         StandingCentreY(0.0f),
         1.0f},
        {"2 cm box wall",
         [] {
             return BoxDesc({3.01f, 0.0f, 0.0f}, {0.01f, 20.0f, 10.0f});
         },
         {40.0f, 0.0f, 0.0f},
         {1000.0f, 0.0f, 0.0f},
         0,
         3.0f - kRadius,
         -1.0f},
        {"zero-thickness mesh wall",
         [] { return QuadWallDesc(3.0f, 20.0f); },
         {40.0f, 0.0f, 0.0f},
         {1000.0f, 0.0f, 0.0f},
         0,
         3.0f - kRadius,
         -1.0f},
    };
    for (const Geometry& g : geometries) {
        for (const Motion& m : motions) {
            SCOPED_TRACE(std::string(g.name) + ", " + m.name);
            PhysicsWorld w;
            ASSERT_TRUE(w.AddCollider(kObstacle, g.make()));
            // Starts 10 m above the floor, or 1 m before the wall, in the air.
            const glm::vec3 start =
                g.axis == 1 ? glm::vec3(0.0f, 10.0f, 0.0f) : glm::vec3(2.0f - kRadius, 5.0f, 0.0f);
            ASSERT_TRUE(w.AddCharacter(kHero, StandardCharacter(start)));
            Walker hero{w, kHero};
            if (m.dt > 0.0f) {
                // Wall runs have no floor: gravity off so the run stays level.
                const float gravity = g.axis == 1 ? 9.81f : 0.0f;
                // Two seconds of motion, which is 20 or 480 frames. Falling the 9 m or so to the
                // floor takes about 1.4 s, so the capsule has landed by the end. Rounding keeps a
                // float quotient just under a whole number from losing a frame.
                const int frames = static_cast<int>(std::lround(2.0f / m.dt));
                for (int i = 0; i < frames; ++i) {
                    hero.Frame(g.velocity, m.dt, gravity);
                }
            } else {
                w.MoveCharacter(kHero, g.huge);
            }
            const float centre = hero.Position()[g.axis];
            // Multiplying by the sign lets one comparison serve both directions. For a wall,
            // -centre >= -2.6 - 0.001 is the same as centre <= 2.601.
            EXPECT_GE(centre * g.sign, g.limit * g.sign - 1e-3f) << "centre at " << centre;
            // Not passing through is not enough, since a capsule that never moved would satisfy
            // it. It must also have arrived, for a wall at 2.6 - 0.02 = 2.58.
            EXPECT_NEAR(centre, g.limit + g.sign * kSkin, 5e-3f) << "should rest against it";
        }
    }
}

TEST_F(CharacterScene, GroundedOnlyWhileStandingOnWalkableGround) {
    EXPECT_TRUE(walker.Frame({1.0f, 0.0f, 0.0f}, kDt).grounded);
    // Direct moves without gravity let the test set the height exactly: up 0.5 m, then down 0.1 m,
    // which leaves a gap of 0.4 m to the resting height.
    const CharacterMoveResult up = *world.MoveCharacter(kHero, {0.0f, 0.5f, 0.0f});
    EXPECT_FALSE(up.grounded);
    EXPECT_FALSE(*world.IsGrounded(kHero));
    // Falling, not yet landed.
    const CharacterMoveResult falling = *world.MoveCharacter(kHero, {0.0f, -0.1f, 0.0f});
    EXPECT_FALSE(falling.grounded);
    // Asks for 1 m where 0.4 m is left, so the floor cuts the move short and the landing is
    // reported in the same call.
    const CharacterMoveResult landed = *world.MoveCharacter(kHero, {0.0f, -1.0f, 0.0f});
    EXPECT_TRUE(landed.grounded);
    EXPECT_TRUE(landed.hitBelow);
    EXPECT_NEAR(landed.groundNormal.y, 1.0f, 1e-3f);
    // Teleported into the air: not grounded until it lands again.
    ASSERT_TRUE(world.SetPose(kHero, At({0.0f, 5.0f, 0.0f})));
    // No move happens between the teleport and this question, so SetPose itself has to drop the
    // grounded state left by the landing.
    EXPECT_FALSE(*world.IsGrounded(kHero));
}

TEST_F(CharacterScene, SwitchedOffItIsNotMovedNorHitButCanBeTeleported) {
    ASSERT_TRUE(world.SetEnabled(kHero, false));
    // A switched-off character gives an empty result instead of a move of zero length, so callers
    // have to check before reading it.
    EXPECT_FALSE(world.MoveCharacter(kHero, {1.0f, 0.0f, 0.0f}).has_value());
    RayQuery down;
    down.originM = walker.Position() + glm::vec3(0.0f, 3.0f, 0.0f);
    down.direction = {0.0f, -1.0f, 0.0f};
    // The ray starts 3 m above the character and runs straight down through it. Hitting the floor
    // shows that the capsule is left out of queries too.
    EXPECT_EQ(world.Raycast(down)->id, kFloor);
    ASSERT_TRUE(world.SetPose(kHero, At({5.0f, 3.0f, 0.0f})));
    // Exact comparison is intended: a teleport stores the pose as given, with no sweep and no
    // push-out.
    EXPECT_EQ(world.GetPose(kHero)->positionM, glm::vec3(5.0f, 3.0f, 0.0f));

    // A second character walks through the switched-off one.
    ASSERT_TRUE(world.SetPose(kHero, At({2.0f, StandingCentreY(0.0f) + kSkin, 0.0f})));
    ASSERT_TRUE(world.AddCharacter(kHero + 1,
                                   StandardCharacter({0.0f, StandingCentreY(0.0f) + kSkin, 0.0f})));
    Walker other{world, kHero + 1};
    other.Run({2.0f, 0.0f, 0.0f}, 2.0f, kDt);
    // The walk asks for 4 m and crosses x = 2, where the switched-off character stands. If that
    // one still blocked, the other would stop near x = 1.2.
    EXPECT_GT(other.Position().x, 3.5f);

    ASSERT_TRUE(world.SetEnabled(kHero, true));
    down.originM = {2.0f, 4.0f, 0.0f};
    // Switched on again, the same character is found by a ray at the place it was teleported to
    // while off.
    EXPECT_EQ(world.Raycast(down)->id, kHero);
}

TEST_F(CharacterScene, ShrinkingTheCapsuleLetsItPassUnderALowBeam) {
    // Beam underside at 1.3 m, across the path at x = 2.
    ASSERT_TRUE(world.AddCollider(kObstacle, BoxDesc({2.0f, 1.5f, 0.0f}, {0.2f, 0.2f, 5.0f})));
    walker.Run({2.0f, 0.0f, 0.0f}, 1.5f, kDt);
    // Standing, the capsule reaches up to about 1.82 m and meets the beam, whose near face is at x
    // = 1.8. The centre must therefore stay at or before 1.4, give or take a millimetre.
    EXPECT_LT(walker.Position().x, 2.0f - 0.2f - kRadius + 1e-3f) << "too tall to pass";

    CharacterDesc crouched = StandardCharacter({});
    // Right after the change the capsule's top is at about 0.92 + 0.5 = 1.42 m, still above the
    // beam's underside. It fits after dropping to the floor, where the top is at 1.02 m.
    crouched.heightM = 1.0f;
    ASSERT_TRUE(world.SetCharacterDesc(kHero, crouched));
    // The centre stays put, so the shorter capsule now hangs above the floor and settles.
    walker.Run({2.0f, 0.0f, 0.0f}, 1.5f, kDt);
    EXPECT_GT(walker.Position().x, 3.0f);
    EXPECT_NEAR(walker.Position().y, 0.5f + kSkin, 5e-3f);
    EXPECT_TRUE(walker.last.grounded);
}

TEST_F(CharacterScene, CharactersBlockEachOther) {
    ASSERT_TRUE(world.AddCharacter(kHero + 1,
                                   StandardCharacter({3.0f, StandingCentreY(0.0f) + kSkin, 0.0f})));
    walker.Run({2.0f, 0.0f, 0.0f}, 3.0f, kDt);
    // Two radii and a single skin separate the centres: 3.0 - 0.8 - 0.02 = 2.18. Measuring from
    // 3.0 also means that the standing character must not be pushed along.
    EXPECT_NEAR(walker.Position().x, 3.0f - 2.0f * kRadius - kSkin, 5e-3f);
}

TEST_F(CharacterScene, IsPushedOutWhenSomethingAppearsInsideIt) {
    // A crate teleported half into the capsule from the side.
    ASSERT_TRUE(world.AddCollider(kObstacle, BoxDesc({0.6f, 1.0f, 0.0f}, {0.5f, 1.0f, 0.5f})));
    // One frame without any wished movement has to be enough to resolve the overlap.
    walker.Frame({0.0f, 0.0f, 0.0f}, kDt);
    // The crate's near face is at x = 0.1, so the capsule overlaps it by 0.3 m. Backing out along
    // -x is far shorter than leaving along z, and it ends at 0.1 - 0.4 - 0.02 = -0.32.
    EXPECT_NEAR(walker.Position().x, 0.1f - kRadius - kSkin, 5e-3f);
}

}  // namespace
}  // namespace ph::test
