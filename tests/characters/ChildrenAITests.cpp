// ChildrenAITests.cpp -- the followers: following the player at a distance, the ping-pong walk
// over a route, and the node loop of a following teacher.
#include "CharacterFixture.h"
#include "characters/ChildrenAI.h"

namespace test {
namespace {

// Tests one ChildrenAI character in its following, patrolling and teacher-following states.
// Student writes the character's JSON, and Boot starts a level with it on kP0 and returns the
// component after one frame. Some tests place the objects and call Update by hand to check a
// single decision; others step the engine and let the agent walk the mesh.
std::string Student(ph::Vec3 at, const std::string& ai) {
    // The ai text follows a comma, so it must hold at least one field. It also comes after the
    // fixed Player field, and the missing-player test relies on its later null taking effect.
    return Character(
        "Student", at, R"("speed": 1.2, "stoppingDistance": 0.1)",
        std::string(kAnimator) + R"(, {"type": "ChildrenAI", "Player": "Player", )" + ai + "}");
}

class ChildrenAITest : public CharacterTest {
protected:
    // The returned reference lasts only until the next Boot, which destroys the engine and its
    // scene.
    ChildrenAI& Boot(const std::string& ai) {
        CharacterTest::Boot(Level({Student(kP0, ai)}));
        return *Get<ChildrenAI>("Student");
    }
    ph::Animator& Anim() { return *Get<ph::Animator>("Student"); }
};

TEST_F(ChildrenAITest, AFollowerWalksToThePlayerOnlyBetweenTwoAndTwentyUnits) {
    struct Case {
        float d;
        bool walks;
    };
    // Both limits are exclusive: 2.01 and 19.99 walk, while exactly 2 and exactly 20 idle.
    const Case cases[] = {{2.0f, false},  {2.01f, true},  {10.0f, true},
                          {19.99f, true}, {20.0f, false}, {35.0f, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.d);
        ChildrenAI& ai = Boot(R"("_currentState": "ChildrenFollowing")");
        Place("Student", {1, 0, 1});
        Place("Player", {1 + c.d, 0, 1});
        // Boot's frame has already run the component, so the triggers are compared with these
        // counts and not with zero.
        const int walks = Anim().TriggerCount("Walk"), idles = Anim().TriggerCount("Idle");
        // Calling Update without an engine step keeps the agent from moving either distance off
        // the value under test.
        ai.Update(1.0f / 60);
        EXPECT_FLOAT_EQ(ai.Pdis, c.d);
        EXPECT_EQ(CountLine("Distance==== " + characters::NumberText(ai.Pdis)), 1);
        EXPECT_EQ(Anim().TriggerCount("Walk") - walks, c.walks ? 1 : 0);
        EXPECT_EQ(Anim().TriggerCount("Idle") - idles, c.walks ? 0 : 1);
        EXPECT_FLOAT_EQ(ai.Agent.Get()->speed, c.walks ? 0.5f : 0.0f);
    }
}

TEST_F(ChildrenAITest, AFollowerKeepsItsDistanceOnTheMesh) {
    ChildrenAI& ai = Boot(R"("_currentState": "ChildrenFollowing")");
    Place("Player", {10, 0.9f, 3});
    // The player is about 9.2 units away on the floor, and at speed 0.5 the student can cover 15
    // in this time.
    Seconds(30);
    const float d = ai.Pdis;
    EXPECT_LE(d, 2.0f) << "walked up to the player";
    EXPECT_GT(d, 1.3f) << "and stopped short, idling";
    EXPECT_EQ(Anim().state, "Idle");
}

TEST_F(ChildrenAITest, APatrollingStudentWalksBackAndForthTurningRoundOnEachEnd) {
    ChildrenAI& ai = Boot(R"("_wayPoints": ["Route/P0", "Route/P1", "Route/P2"])");
    const ph::Vec3 points[] = {kP0, kP1, kP2};
    std::vector<int32_t> targets{ai._currentWaypoint};
    for (int i = 0; i < 8; ++i) {
        // Standing on its target makes the next Update count as an arrival.
        Place("Student", points[ai._currentWaypoint]);
        ai.Update(1.0f / 60);
        targets.push_back(ai._currentWaypoint);
    }
    // Started on point 0, so the first frame already took point 1: targets 0, 1, 2, 2, 1, 0, 0, 1,
    // 2 ...
    EXPECT_EQ(targets, (std::vector<int32_t>{1, 2, 2, 1, 0, 0, 1, 2, 2}));

    ChildrenAI& walker = Boot(R"("_wayPoints": ["Route/P0", "Route/P1"])");
    std::vector<int32_t> seen{walker._currentWaypoint};
    // The result is not checked, because a timeout shows up as a list that is too short.
    RunUntil(
        [&] {
            // Only changes are recorded, so the repeated index at each end, seen in the list
            // above, does not appear here.
            if (walker._currentWaypoint != seen.back()) seen.push_back(walker._currentWaypoint);
            return seen.size() >= 4;
        },
        20);
    EXPECT_EQ(seen, (std::vector<int32_t>{1, 0, 1, 0}))
        << "walked on the mesh between the two points";

    // With one point, both ends of the route are index 0, and the index must not leave the range.
    ChildrenAI& one = Boot(R"("_wayPoints": ["Route/P1"])");
    Place("Student", kP1);
    for (int i = 0; i < 3; ++i) one.Update(1.0f / 60);
    EXPECT_EQ(one._currentWaypoint, 0);
}

TEST_F(ChildrenAITest, AFollowingTeacherStepsThroughItsNodesOrStaysOnOneWhenTold) {
    ChildrenAI& ai = Boot(R"("_currentState": "TeacherFollowing", "target": "Route/P1",
                             "_waypoints": ["Route/P0", "Route/P1", "Route/P2"], "currentNode": 1)");
    ASSERT_TRUE(RunUntil([&] { return ai.currentNode == 2; }, 10)) << "walked to its target node";
    EXPECT_EQ(ai.target.Get(), Find("Route/P2"));
    EXPECT_EQ(ai.Agent.Get()->speed, 1.0f);
    EXPECT_EQ(Count("Target=Route/P2"), 1);
    ASSERT_TRUE(RunUntil([&] { return ai.currentNode == 0; }, 20))
        << "the loop wraps after the last node";

    // With chk off, an arrival selects the same node again; otherwise standing on P0 would move it
    // on to node 1.
    ai.chk = false;
    Place("Student", kP0);
    Frames(2);
    EXPECT_EQ(ai.currentNode, 0);
    EXPECT_EQ(ai.target.Get(), Find("Route/P0")) << "the same node again";
}

TEST_F(ChildrenAITest, MissingPlayerOrRouteKeepsAStudentStanding) {
    ChildrenAI& follower = Boot(R"("_currentState": "ChildrenFollowing", "Player": null)");
    Frames(30);
    EXPECT_EQ(Count("skipped ChildrenAI player"), 1);
    EXPECT_LT(Flat(Find("Student")->Position(), kP0), 0.05f);
    (void)follower;
    // This Boot also clears the log, so the count below belongs to the empty route alone.
    Boot(R"("_wayPoints": [])");
    Frames(30);
    EXPECT_EQ(Count("has no route point 0"), 1);
    EXPECT_LT(Flat(Find("Student")->Position(), kP0), 0.05f);
}

}  // namespace
}  // namespace test
