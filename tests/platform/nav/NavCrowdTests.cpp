// NavCrowdTests.cpp -- agents on the test level: arriving, stopping, warping, avoiding one
// another, staying on the mesh, and surviving odd input.
#include "platform/nav/NavCrowd.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <random>

#include <glm/geometric.hpp>
#include <glm/vec2.hpp>

#include "NavTestLevel.h"

namespace ph {
namespace {

using namespace navtest;

// Walks agents over the shared test level and judges them by the state the crowd reports after
// each step. The fixture loads the mesh, builds a NavCrowd on it and offers helpers: Add places an
// agent, RunUntil steps time and State reads an agent back. Setting a destination does not move an
// agent; movement comes from Update, so the tests give an order, run some frames and then look.
// Several tests check state directly after a call, with no Update between, to separate what
// happens at once from what takes time.
constexpr float kFrameS = 1.0f / 30.0f;
// This point and the next lie on opposite sides of the dividing wall, so a walk from one to the
// other has to use the door.
const glm::vec3 kInRoomA(1.0f, 0.0f, 3.0f);
const glm::vec3 kInRoomB(11.0f, 0.0f, 3.0f);

// Distance on the ground plane. Height is left out because an agent's y may differ slightly from
// the y of the point it was given.
float Flat(glm::vec3 a, glm::vec3 b) {
    return glm::distance(glm::vec2(a.x, a.z), glm::vec2(b.x, b.z));
}
bool Finite(glm::vec3 v) {
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

class NavCrowdTest : public ::testing::Test {
protected:
    // A fatal failure in SetUp makes the test framework skip the test body, so the tests can use
    // mesh and crowd without checking them.
    void SetUp() override {
        mesh = LoadTestLevel();
        ASSERT_TRUE(mesh);
        crowd = NavCrowd::Create(*mesh);
        ASSERT_TRUE(crowd);
    }

    // A refused agent is recorded as a failure and answered with a default id, which names no
    // agent, so later calls with it fail instead of touching another agent.
    NavAgentId Add(glm::vec3 at, NavAgentParams params = {}) {
        const auto id = crowd->AddAgent(at, params);
        EXPECT_TRUE(id);
        return id.value_or(NavAgentId{});
    }

    // Returns a copy of the state at this moment; it does not follow the agent, so tests call this
    // again after stepping.
    NavAgentState State(NavAgentId id) {
        const auto s = crowd->GetState(id);
        EXPECT_TRUE(s);
        return s.value_or(NavAgentState{});
    }

    // Steps frames until done() or the time runs out; calls each() after every frame.
    bool RunUntil(
        const std::function<bool()>& done, float seconds,
        const std::function<void()>& each = [] {}) {
        // Time here is simulated, not measured. The condition is first tested after one frame, and
        // each() runs before it, so the frame that ends the run is observed too. With a condition
        // that is always false this simply lets the given time pass.
        for (float t = 0.0f; t < seconds; t += kFrameS) {
            crowd->Update(kFrameS);
            each();
            if (done()) return true;
        }
        return false;
    }

    // Declared before crowd, so it is destroyed after the crowd that was created from it.
    std::optional<NavMesh> mesh;
    std::optional<NavCrowd> crowd;
};

TEST_F(NavCrowdTest, AgentWalksThroughTheDoorAndArrivesWithDecreasingRemainingDistance) {
    const NavAgentId id = Add(kInRoomA);
    ASSERT_TRUE(crowd->SetDestination(id, kInRoomB));
    // The path may be found later than the request, so right after it either state is acceptable.
    EXPECT_TRUE(State(id).pathPending || State(id).hasPath);

    float lastRemaining = std::numeric_limits<float>::infinity();
    glm::vec3 last = State(id).positionM;
    int doorCrossings = 0;
    bool checkedCorner = false;
    const bool arrived = RunUntil(
        [&] { return State(id).arrived; }, 20.0f,
        [&] {
            const NavAgentState s = State(id);
            if (s.hasPath && !checkedCorner) {
                // It steers for the first corner that a path query from here would give.
                const NavPath path = mesh->FindPath(s.positionM, kInRoomB);
                // Inside this lambda a failed ASSERT leaves the lambda, not the test. The flag
                // then stays false and is caught by the check after the run.
                ASSERT_GE(path.points.size(), 2u);
                // Point 0 of the path is the place the query starts from, so point 1 is the first
                // corner to steer for.
                EXPECT_LT(Flat(s.nextCornerM, path.points[1]), 0.3f);
                EXPECT_NEAR(s.remainingDistanceM, path.lengthM, 0.3f);
                checkedCorner = true;
            }
            if (s.hasPath) {
                // The distance may rise by up to 5 cm between frames; a larger rise would mean a
                // detour or a turn back.
                EXPECT_LE(s.remainingDistanceM, lastRemaining + 0.05f);
                lastRemaining = s.remainingDistanceM;
            }
            EXPECT_FALSE(kFreeWall.Contains(s.positionM)) << "walked into the free-standing wall";
            // The product is negative when the last two positions lie on opposite sides of the
            // divider, for example -0.05 * 0.08. Such a step must fall between the door's two
            // edges in z.
            if ((last.x - kDividerX) * (s.positionM.x - kDividerX) < 0.0f) {
                EXPECT_GT(s.positionM.z, kDoorZ0);
                EXPECT_LT(s.positionM.z, kDoorZ1);
                ++doorCrossings;
            }
            last = s.positionM;
        });
    ASSERT_TRUE(arrived);
    EXPECT_TRUE(checkedCorner);
    // A single crossing also rules out an agent that wavers back and forth in the doorway.
    EXPECT_EQ(doorCrossings, 1);
    const NavAgentState s = State(id);
    // Arriving ends the path, so the remaining distance is exactly 0 even if the agent stands a
    // little short of the goal.
    EXPECT_FALSE(s.hasPath);
    EXPECT_FALSE(s.pathPartial);
    EXPECT_EQ(s.remainingDistanceM, 0.0f);
    EXPECT_LE(Flat(s.positionM, kInRoomB), s.stoppingDistanceM + 0.05f);
}

TEST_F(NavCrowdTest, AgentComesToRestWithinItsStoppingDistance) {
    const float stoppingDistances[] = {0.0f, 0.5f, 1.5f};
    for (float stop : stoppingDistances) {
        SCOPED_TRACE(stop);
        NavAgentParams params;
        params.stoppingDistanceM = stop;
        const NavAgentId id = Add({7.0f, 0.0f, 2.0f}, params);
        const glm::vec3 goal(11.0f, 0.0f, 2.0f);
        ASSERT_TRUE(crowd->SetDestination(id, goal));
        ASSERT_TRUE(RunUntil([&] { return State(id).arrived; }, 10.0f));
        // An agent can count as arrived while it is still moving, so its resting place is judged
        // after this pause.
        RunUntil([] { return false; }, 1.5f);  // let it brake to a halt
        const NavAgentState s = State(id);
        EXPECT_LT(glm::length(s.velocityMps), 0.05f);
        EXPECT_LE(Flat(s.positionM, goal), stop + 0.05f) << "overshot or stopped short";
        // The lower bound has no meaning for a stopping distance of 0, where it would be negative.
        // For 0.5 the agent must rest between 0.25 and 0.55 from the goal.
        if (stop > 0.2f) {
            EXPECT_GE(Flat(s.positionM, goal), stop - 0.25f) << "went too close";
        }
        // The next agent starts from the same spot and walks the same line, so this one must be
        // out of its way.
        crowd->RemoveAgent(id);
    }
}

TEST_F(NavCrowdTest, OffMeshDestinationIsSnappedAndFarOneIsRefusedWithNothingChanged) {
    const NavAgentId id = Add(kInRoomA);
    ASSERT_TRUE(crowd->SetDestination(id, {12.6f, 0.0f, 3.0f}));
    // The point asked for is past the room's walkable edge; the stored destination is the nearest
    // place on the mesh, near x 11.7.
    EXPECT_NEAR(State(id).destinationM.x, 11.7f, 0.15f);

    // Half a second of walking gives the agent a position and a path that a wrongly handled
    // refusal could disturb.
    RunUntil([] { return false; }, 0.5f);
    const NavAgentState before = State(id);
    EXPECT_FALSE(crowd->SetDestination(id, {40.0f, 0.0f, 40.0f}));
    const float nan = std::numeric_limits<float>::quiet_NaN();
    EXPECT_FALSE(crowd->SetDestination(id, {nan, 0.0f, 0.0f}));
    // No Update has run since the first reading, so the fields can be compared exactly.
    const NavAgentState after = State(id);
    EXPECT_EQ(after.destinationM, before.destinationM);
    EXPECT_EQ(after.positionM, before.positionM);
    EXPECT_EQ(after.hasDestination, before.hasDestination);
    EXPECT_EQ(after.hasPath, before.hasPath);
}

TEST_F(NavCrowdTest, UnreachableDestinationEndsAtTheNearestReachablePoint) {
    const NavAgentId id = Add({9.0f, 0.0f, 2.0f});
    ASSERT_TRUE(crowd->SetDestination(id, {15.0f, 0.0f, 2.5f}));  // on the island
    bool sawPartial = false;
    // The flag is remembered across frames, because it is enough that the path was partial at some
    // time during the walk.
    ASSERT_TRUE(RunUntil([&] { return State(id).arrived; }, 10.0f,
                         [&] { sawPartial = sawPartial || State(id).pathPartial; }));
    EXPECT_TRUE(sawPartial);
    const NavAgentState s = State(id);
    // The agent counts as arrived at the end of the partial path, on the room's own edge, although
    // the island beyond x 12 was asked for.
    EXPECT_NEAR(s.positionM.x, 11.7f, 0.25f);
    EXPECT_LT(s.positionM.x, 12.0f);
}

TEST_F(NavCrowdTest, WarpTeleportsOntoTheMeshAndDropsTheDestination) {
    const NavAgentId id = Add(kInRoomA);
    ASSERT_TRUE(crowd->SetDestination(id, kInRoomB));
    RunUntil([] { return false; }, 0.5f);

    // The point is 0.7 above the floor; the agent is set down on the mesh below it, with x and z
    // kept.
    ASSERT_TRUE(crowd->Warp(id, {10.0f, 0.7f, 1.0f}));
    NavAgentState s = State(id);
    EXPECT_NEAR(s.positionM.x, 10.0f, 0.01f);
    EXPECT_NEAR(s.positionM.y, 0.0f, kHeightTolM);
    EXPECT_NEAR(s.positionM.z, 1.0f, 0.01f);
    EXPECT_EQ(glm::length(s.velocityMps), 0.0f);
    EXPECT_FALSE(s.hasDestination);
    // Had the old destination survived the warp, the agent would walk off during this half second.
    RunUntil([] { return false; }, 0.5f);
    EXPECT_LT(Flat(State(id).positionM, {10.0f, 0.0f, 1.0f}), 0.01f) << "stays put after a warp";

    EXPECT_FALSE(crowd->Warp(id, {40.0f, 0.0f, 40.0f}));
    EXPECT_EQ(State(id).positionM, State(id).positionM);
    EXPECT_LT(Flat(State(id).positionM, {10.0f, 0.0f, 1.0f}), 0.01f) << "failed warp moved it";

    // After a warp the agent walks again from its new place.
    ASSERT_TRUE(crowd->SetDestination(id, {7.0f, 0.0f, 1.0f}));
    EXPECT_TRUE(RunUntil([&] { return State(id).arrived; }, 10.0f));
}

TEST_F(NavCrowdTest, StopBrakesAndResetHaltsAtOnce) {
    // The two agents walk in parallel lanes 2 m apart, so avoiding each other does not disturb
    // their speeds.
    const NavAgentId a = Add({7.0f, 0.0f, 1.0f});
    const NavAgentId b = Add({7.0f, 0.0f, 3.0f});
    crowd->SetDestination(a, {11.0f, 0.0f, 1.0f});
    crowd->SetDestination(b, {11.0f, 0.0f, 3.0f});
    RunUntil([] { return false; }, 0.6f);
    // Without real speed at this point the difference between Stop and Reset could not be seen.
    ASSERT_GT(glm::length(State(a).velocityMps), 1.0f);

    ASSERT_TRUE(crowd->Stop(a));
    ASSERT_TRUE(crowd->Reset(b));
    // No Update has run since the two calls. Stop drops the destination at once but leaves the
    // velocity to be braked away in later frames, while Reset sets it to zero directly.
    EXPECT_GT(glm::length(State(a).velocityMps), 1.0f) << "Stop keeps momentum until braking";
    EXPECT_EQ(glm::length(State(b).velocityMps), 0.0f);
    EXPECT_FALSE(State(a).hasDestination);
    EXPECT_FALSE(State(b).hasDestination);
    RunUntil([] { return false; }, 1.0f);
    EXPECT_LT(glm::length(State(a).velocityMps), 0.01f);
    EXPECT_LT(glm::length(State(b).velocityMps), 0.01f);
}

TEST_F(NavCrowdTest, SpeedAndAccelerationChangesTakeEffectWhileWalking) {
    NavAgentParams params;
    params.maxSpeedMps = 2.0f;
    const NavAgentId id = Add({7.0f, 0.0f, 1.0f}, params);
    // The goal is 4.5 m away and the three stretches below cover at most about 1.6, 1.0 and 0.3 m,
    // so the agent is never slowed by its arrival.
    crowd->SetDestination(id, {7.0f, 0.0f, 5.5f});
    RunUntil([] { return false; }, 0.8f);
    EXPECT_NEAR(glm::length(State(id).velocityMps), 2.0f, 0.1f);

    ASSERT_TRUE(crowd->SetMaxSpeed(id, 1.0f));
    RunUntil([] { return false; }, 0.5f);
    EXPECT_NEAR(glm::length(State(id).velocityMps), 1.0f, 0.1f);

    // With no acceleration allowed the velocity cannot change, so the higher top speed set next is
    // stored but has no effect on the walk.
    ASSERT_TRUE(crowd->SetMaxAcceleration(id, 0.0f));
    const float speed = glm::length(State(id).velocityMps);
    ASSERT_TRUE(crowd->SetMaxSpeed(id, 3.0f));
    RunUntil([] { return false; }, 0.3f);
    EXPECT_NEAR(glm::length(State(id).velocityMps), speed, 0.05f) << "no acceleration allowed";
    EXPECT_EQ(State(id).maxSpeedMps, 3.0f);
}

TEST_F(NavCrowdTest, OutOfRangeValuesAreRefusedWithNothingChanged) {
    const NavAgentId id = Add(kInRoomA);
    const NavAgentState before = State(id);
    const float nan = std::numeric_limits<float>::quiet_NaN();
    EXPECT_FALSE(crowd->SetMaxSpeed(id, -1.0f));
    // NaN compares false with every number, so a plain test for values below zero would let it
    // through.
    EXPECT_FALSE(crowd->SetMaxSpeed(id, nan));
    EXPECT_FALSE(crowd->SetMaxAcceleration(id, -1.0f));
    EXPECT_FALSE(crowd->SetStoppingDistance(id, -0.1f));
    NavAgentParams tooWide;
    tooWide.radiusM = 5.0f;
    EXPECT_FALSE(crowd->SetParams(id, tooWide));
    const NavAgentState after = State(id);
    EXPECT_EQ(after.maxSpeedMps, before.maxSpeedMps);
    EXPECT_EQ(after.maxAccelerationMps2, before.maxAccelerationMps2);
    EXPECT_EQ(after.stoppingDistanceM, before.stoppingDistanceM);

    EXPECT_FALSE(crowd->AddAgent(kInRoomA, tooWide));
    NavAgentParams zeroRadius;
    zeroRadius.radiusM = 0.0f;
    EXPECT_FALSE(crowd->AddAgent(kInRoomA, zeroRadius));
    EXPECT_FALSE(crowd->AddAgent({40.0f, 0.0f, 40.0f}, NavAgentParams{}));
    // The three refused additions must not leave a half-made agent behind or use up a slot.
    EXPECT_EQ(crowd->AgentCount(), 1);
}

TEST_F(NavCrowdTest, RemovedAgentIdStaysDeadWhenItsSlotIsReused) {
    const NavAgentId first = Add(kInRoomA);
    ASSERT_TRUE(crowd->RemoveAgent(first));
    EXPECT_FALSE(crowd->RemoveAgent(first));
    const NavAgentId second = Add(kInRoomB);
    // The slot really is used again, so the refusals below show that an id is told apart by more
    // than its slot. Otherwise an old id would steer the new agent.
    EXPECT_EQ(second.slot, first.slot);
    EXPECT_FALSE(crowd->Contains(first));
    EXPECT_FALSE(crowd->GetState(first));
    EXPECT_FALSE(crowd->SetDestination(first, kInRoomA));
    EXPECT_TRUE(crowd->Contains(second));
    EXPECT_FALSE(crowd->GetState(NavAgentId{}));
}

TEST_F(NavCrowdTest, CrowdRefusesAgentsBeyondItsCapacity) {
    NavCrowdSettings settings;
    settings.maxAgents = 2;
    // A separate crowd on the same mesh, so the small limit does not touch the fixture's own.
    auto small = NavCrowd::Create(*mesh, settings);
    ASSERT_TRUE(small);
    EXPECT_TRUE(small->AddAgent({7.0f, 0.0f, 1.0f}, {}));
    EXPECT_TRUE(small->AddAgent({8.0f, 0.0f, 1.0f}, {}));
    EXPECT_FALSE(small->AddAgent({9.0f, 0.0f, 1.0f}, {}));
    // A crowd that could hold no agent is refused at creation.
    settings.maxAgents = 0;
    EXPECT_FALSE(NavCrowd::Create(*mesh, settings));
}

TEST_F(NavCrowdTest, AgentsCrossingHeadOnAvoidEachOther) {
    const NavAgentId a = Add({7.0f, 0.0f, 2.0f});
    const NavAgentId b = Add({11.0f, 0.0f, 2.0f});
    crowd->SetDestination(a, {11.0f, 0.0f, 2.0f});
    crowd->SetDestination(b, {7.0f, 0.0f, 2.0f});
    float closest = std::numeric_limits<float>::infinity();
    // Both must reach the other's starting point within the time, so two agents that block each
    // other for good fail as well. The closest approach is tracked on all frames, since an overlap
    // might last just a few.
    const bool both = RunUntil(
        [&] { return State(a).arrived && State(b).arrived; }, 15.0f,
        [&] { closest = std::min(closest, Flat(State(a).positionM, State(b).positionM)); });
    EXPECT_TRUE(both);
    // Two agents touch when their centres are one radius plus one radius apart.
    const float touching = 2.0f * NavAgentParams{}.radiusM;
    EXPECT_GT(closest, touching - 0.1f) << "agents overlapped by more than 10 cm";
}

TEST_F(NavCrowdTest, OddInputNeverGivesNonFinitePositions) {
    NavAgentParams still;
    still.maxSpeedMps = 0.0f;
    const NavAgentId zeroSpeed = Add({7.0f, 0.0f, 1.0f}, still);
    const NavAgentId atGoal = Add({9.0f, 0.0f, 1.0f});
    const NavAgentId zeroStop = Add({11.0f, 0.0f, 3.0f});
    NavAgentParams noStop;
    noStop.stoppingDistanceM = 0.0f;
    crowd->SetParams(zeroStop, noStop);
    crowd->SetDestination(zeroSpeed, {8.0f, 0.0f, 3.0f});
    // The direction to a goal with no distance to it has zero length, and normalising it would
    // give NaN.
    crowd->SetDestination(atGoal, State(atGoal).positionM);  // destination equals position
    crowd->SetDestination(zeroStop, State(zeroStop).positionM + glm::vec3(0.001f, 0.0f, 0.0f));

    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    // Zero, negative, non-finite, tiny and very long steps are mixed with normal ones, so damage
    // done by a bad step would show up in the good step that follows. The 20 rounds let small
    // errors add up.
    const float steps[] = {0.0f, -1.0f, nan, inf, -inf, 1e-9f, kFrameS, 5.0f, kFrameS};
    for (int round = 0; round < 20; ++round) {
        for (float dt : steps) {
            crowd->Update(dt);
            for (NavAgentId id : {zeroSpeed, atGoal, zeroStop}) {
                const NavAgentState s = State(id);
                ASSERT_TRUE(Finite(s.positionM)) << "dt " << dt;
                ASSERT_TRUE(Finite(s.velocityMps)) << "dt " << dt;
                ASSERT_TRUE(std::isfinite(s.remainingDistanceM)) << "dt " << dt;
            }
        }
    }
    // This agent had a destination throughout; a top speed of 0 must hold it in place anyway.
    EXPECT_LT(Flat(State(zeroSpeed).positionM, {7.0f, 0.0f, 1.0f}), 0.01f) << "zero speed moved";
    EXPECT_TRUE(State(atGoal).arrived);
    EXPECT_LT(Flat(State(atGoal).positionM, {9.0f, 0.0f, 1.0f}), 0.05f);
    EXPECT_TRUE(State(zeroStop).arrived);
}

TEST_F(NavCrowdTest, AgentsWanderingAtRandomNeverLeaveTheMeshOrTheirRooms) {
    // A fixed seed repeats the same walk, so a failure can be run again.
    std::mt19937 rng(1234);
    // The ranges reach past the level's edges, so some destinations get snapped and some refused.
    // The results are ignored because a refusal leaves the agent with its former order.
    std::uniform_real_distribution<float> x(-2.0f, 19.0f), z(-2.0f, 8.0f), speed(0.0f, 6.0f);
    // Some steps come out negative and some up to 0.3 s, nine times the usual frame.
    std::uniform_real_distribution<float> dt(-0.02f, 0.3f);
    std::vector<NavAgentId> ids;
    // Starts at x 1.0, 2.8, 4.6, 6.4, 8.2 and 10.0, with z alternating between 5 and 1.
    for (int i = 0; i < 6; ++i) ids.push_back(Add({1.0f + 1.8f * i, 0.0f, i % 2 ? 1.0f : 5.0f}));

    for (int frame = 0; frame < 300; ++frame) {
        for (NavAgentId id : ids) {
            if (frame % 25 == 0) crowd->SetDestination(id, {x(rng), 0.0f, z(rng)});
            // Falls on frames 7, 47, 87 and so on, never on a frame that hands out new
            // destinations, so speeds change in the middle of a walk.
            if (frame % 40 == 7) crowd->SetMaxSpeed(id, speed(rng));
        }
        if (frame % 60 == 30) crowd->Warp(ids[0], {x(rng), 0.0f, z(rng)});  // may land anywhere
        crowd->Update(dt(rng));
        for (std::size_t i = 0; i < ids.size(); ++i) {
            const glm::vec3 p = State(ids[i]).positionM;
            ASSERT_TRUE(Finite(p));
            ASSERT_TRUE(OnMesh(*mesh, p)) << "agent " << i << " off the mesh at " << p.x << ", "
                                          << p.y << ", " << p.z << " (frame " << frame << ")";
            ASSERT_FALSE(kFreeWall.Contains(p));
            if (i == 0) continue;  // the warped agent may be put anywhere, even on the island
            // Agents that were never warped have no walkable way to the island or up onto the
            // platform, so being there would mean they left the connected floor.
            ASSERT_LT(p.x, 12.0f) << "walked onto the island";
            ASSERT_LT(p.y, 0.5f) << "climbed the platform";
        }
    }
}

}  // namespace
}  // namespace ph
