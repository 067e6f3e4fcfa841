// TeacherAITests.cpp -- the teacher pursuer: pursuit in and out of its radius, the catch line,
// the ping-pong patrol over the level's teacher positions, and what an empty route leaves off.
#include "CharacterFixture.h"
#include "characters/TeacherAI.h"

namespace test {
namespace {

// The text in `ai` is spliced in after "_objectToChase" with a comma in front only when it isn't
// empty, so `"Distance": 1` extends the component and an empty string still closes as valid JSON.
std::string TeacherAt(ph::Vec3 at, const std::string& ai) {
    return Character("Teacher", at, R"("speed": 1, "acceleration": 8)",
                     std::string(kAnimator) +
                         R"(, {"type": "TeacherAI", "_objectToChase": "Player")" +
                         (ai.empty() ? "" : ", " + ai) + "}");
}

class TeacherAITest : public CharacterTest {
protected:
    // Loads a level with the Teacher on kP0 and the given patrol route, then looks the component
    // up. Tests that boot again use the newly returned reference, not the earlier one.
    TeacherAI& Boot(const std::string& ai = "",
                    const std::string& route = R"(["Route/P0", "Route/P1", "Route/P2"])") {
        CharacterTest::Boot(Level({TeacherAt(kP0, ai)}, route));
        return *Get<TeacherAI>("Teacher");
    }
    // Places the two characters `d` apart along X and calls Update directly, so one decision is
    // made at a known distance before anybody moves. With d = 5 the Player stands at x = 12, and
    // 12 - 7 is exact in float, so the boundary case really compares 5 with 5.
    void TickAt(TeacherAI& ai, float d) {
        Place("Teacher", {7, 0, 2});
        Place("Player", {7 + d, 0, 2});
        ai.Update(1.0f / 60);
    }
};

TEST_F(TeacherAITest, ItChasesAtOrWithinThePursuitRadiusAndLogsACatchAtOrWithinTheCatchRadius) {
    using S = TeacherAI::EnemyStates;
    struct Case {
        const char* what;
        float distance, catchDistance, d;
        S state;
        bool catchLogged;
    };
    // Both radii are inclusive: 5 still chases at radius 5 while 5.01 patrols, and a radius of 0
    // matches only a distance of 0.
    const Case cases[] = {
        {"inside the radius", 5, 1, 3, S::Chasing, false},
        {"exactly on the radius", 5, 1, 5, S::Chasing, false},
        {"just outside", 5, 1, 5.01f, S::Patrolling, false},
        {"exactly on the catch radius", 5, 1, 1, S::Chasing, true},
        {"inside the catch radius", 5, 1, 0.5f, S::Chasing, true},
        {"radius 0 never chases a target it does not stand on", 0, 0, 0.5f, S::Patrolling, false},
        {"radius 0 chases a target it stands on", 0, 0, 0, S::Chasing, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TeacherAI& ai = Boot("\"Distance\": " + std::to_string(c.distance) +
                             ", \"CatchDistance\": " + std::to_string(c.catchDistance));
        // Booting may already have logged a catch, so the count before the tick is subtracted and
        // only this tick's line is judged.
        const int fails = Count("FAILLLLLLLLLLLLLLLLLLLLLLLLLLL");
        TickAt(ai, c.d);
        const bool chasing = c.state == S::Chasing;
        EXPECT_EQ(ai._currentState, c.state);
        // The AI sets the agent's speed itself, 0.3 for chasing and 0.2 for patrolling, in place
        // of the 1 given in the scene.
        EXPECT_FLOAT_EQ(ai.Agent.Get()->speed, chasing ? 0.3f : 0.2f);
        EXPECT_EQ(Get<ph::Animator>("Teacher")->GetBool("Chasing"), chasing);
        EXPECT_EQ(Count("FAILLLLLLLLLLLLLLLLLLLLLLLLLLL") - fails, c.catchLogged ? 1 : 0);
        if (chasing) {
            // A destination lies on the navigation mesh while the Player's position need not, so
            // the nearest mesh point is the one to compare with.
            auto onMesh = ph::NavigationSystem::Get()->NearestPoint(Find("Player")->Position());
            ASSERT_TRUE(onMesh);
            EXPECT_LT(Flat(ai.Agent.Get()->destination(), *onMesh), 0.1f);
        }
    }
}

TEST_F(TeacherAITest, ThePatrolTurnsRoundAtBothEndsTargetingEachEndTwice) {
    TeacherAI& ai = Boot(R"("Distance": 1)");
    const ph::Vec3 points[] = {kP0, kP1, kP2};
    // Standing on the point it walks to, each tick takes the next index.
    std::vector<int32_t> targets{ai._currentWaypoint};
    // On an end point the index stays for one tick while the direction turns: from 2 the next tick
    // gives 2 again, then 1. The starting value plus eight ticks makes the nine entries expected
    // below.
    for (int i = 0; i < 8; ++i) {
        Place("Teacher", points[ai._currentWaypoint]);
        ai.Update(1.0f / 60);
        targets.push_back(ai._currentWaypoint);
    }
    // Started on point 0, so the first frame already took point 1: targets 0, 1, 2, 2, 1, 0, 0, 1,
    // 2 ...
    EXPECT_EQ(targets, (std::vector<int32_t>{1, 2, 2, 1, 0, 0, 1, 2, 2}));
    // The last recorded index is 2, so the agent must really have been sent to kP2, not just had
    // its index changed.
    EXPECT_LT(Flat(ai.Agent.Get()->destination(), kP2), 0.1f);

    // A single point is both ends of the route at once, so turning round must not step the index
    // to -1 or 1.
    TeacherAI& one = Boot(R"("Distance": 1)", R"(["Route/P1"])");
    for (int i = 0; i < 3; ++i) {
        Place("Teacher", kP1);
        one.Update(1.0f / 60);
        EXPECT_EQ(one._currentWaypoint, 0) << "a single point keeps index 0";
    }
}

TEST_F(TeacherAITest, ItWalksTheRouteOnTheMeshAndItsAccelerationIsTheTurnTimesItsSpeed) {
    TeacherAI& ai = Boot(R"("Distance": 1)");
    Find("Teacher")->SetRotation(ph::Quat(1, 0, 0, 0));  // facing -Z; the route runs along +X
    ASSERT_TRUE(RunUntil([&] { return ai.Agent.Get()->hasPath(); }, 0.5));
    Frames(1);  // the tick after the path was found sets the acceleration
    // The path leaves at a right angle to the facing direction, so 90 degrees times the patrol
    // speed of 0.2 gives 18. The 25% tolerance accepts 13.5 to 22.5, because the measured angle
    // need not be exactly 90.
    const float expected = 90.0f * 0.2f;
    EXPECT_NEAR(ai.Agent.Get()->acceleration, expected, 0.25f * expected);
    EXPECT_TRUE(ai.IsInvoking("StartChasing"));
    EXPECT_EQ(ai._currentWaypoint, 1) << "it started on point 0";
    // It creeps at its patrol speed of 0.2 m/s to within 2 m of point 1, then heads for point 2.
    EXPECT_TRUE(RunUntil([&] { return ai._currentWaypoint == 2; }, 10));
    // Proves the index did not advance early: the Teacher must have come within 2 m of the point,
    // with 0.1 m of slack.
    EXPECT_GT(Find("Teacher")->Position().x, kP1.x - 2.1f);
    EXPECT_LT(Flat(ai.Agent.Get()->destination(), kP2), 0.1f);
}

TEST_F(TeacherAITest, AnEmptyRouteLeavesThePatrolAndTheRepeatingCallOffButTheTickStillDecides) {
    // The scene gives one waypoint of its own and the level gives none, which separates the
    // component's own list from the level's teacher positions.
    TeacherAI& ai =
        Boot(R"("Distance": 5, "_currentState": "Catch", "_wayPoints": ["Route/P2"])", "[]");
    EXPECT_FALSE(ai.IsInvoking("StartChasing"));
    EXPECT_EQ(ai._wayPoints.size(), 1u) << "the scene's points stay when the level has none";
    EXPECT_NE(ai._currentState, TeacherAI::EnemyStates::Catch) << "replaced on the first tick";
    TickAt(ai, 3);
    EXPECT_EQ(ai._currentState, TeacherAI::EnemyStates::Chasing);
    Frames(30);
    EXPECT_FALSE(ai.Agent.Get()->hasPath()) << "no destinations without teacher positions";
    ai.StartChasing();  // the repeating call's step, if a binding ran it, still pursues
    // A path request may still be waiting for its result right after the call, so a pending path
    // counts as pursuit too.
    EXPECT_TRUE(ai.Agent.Get()->pathPending() || ai.Agent.Get()->hasPath());
}

TEST_F(TeacherAITest, AMissingTargetOrPatrolPointKeepsItStanding) {
    // Index 7 lies past the three-point route, so there is no point to walk to.
    TeacherAI& ai = Boot(R"("Distance": 1, "_currentWaypoint": 7)");
    // At 100 along X the Player is far outside the pursuit radius of 1, so a chase can't hide the
    // missing patrol point.
    Place("Player", {100, 0, 3});
    Frames(30);
    // One line over 30 frames: the problem is reported once, not on each tick.
    EXPECT_EQ(Count("has no patrol point 7"), 1);
    EXPECT_LT(Flat(Find("Teacher")->Position(), kP0), 0.05f);
    // The index is made valid again first, so only the missing target can keep the Teacher
    // standing in the second half.
    ai._currentWaypoint = 1;
    ai._objectToChase = nullptr;
    Frames(30);
    EXPECT_EQ(Count("skipped TeacherAI target"), 1);
    EXPECT_LT(Flat(Find("Teacher")->Position(), kP0), 0.05f);
}

}  // namespace
}  // namespace test
