// mypatrolTests.cpp -- the waypoint patroller: its node loop, the switch that turns it off, and
// its three operations for scene bindings.
#include "CharacterFixture.h"
#include "characters/mypatrol.h"
#include "level/UIManager.h"

namespace test {
namespace {

// The order of the children matters: Cap comes first, and the binding test expects the first child
// to be hidden and Badge to stay.
std::string Patroller(ph::Vec3 at, const std::string& ai) {
    return Character(
        "Patroller", at, R"("speed": 1.5, "stoppingDistance": 0.1)",
        std::string(kAnimator) +
            R"(, {"type": "mypatrol", "_waypoints": ["Route/P0", "Route/P1", "Route/P2"])" +
            (ai.empty() ? "" : ", " + ai) + "}",
        R"("children": [{"name": "Cap"}, {"name": "Badge"}])");
}

class MypatrolTest : public CharacterTest {
protected:
    // The default start, kP1, is also the position of node 1, so a test that begins at that node
    // is within reach from the first frame.
    mypatrol& Boot(const std::string& ai = "", ph::Vec3 at = kP1) {
        CharacterTest::Boot(Level({Patroller(at, ai)}));
        return *Get<mypatrol>("Patroller");
    }
};

TEST_F(MypatrolTest, ThreeNodesAreWalkedInALoopOneStepEachTimeANodeIsReached) {
    mypatrol& p = Boot("", kP2);  // starts away from its first node, P0
    EXPECT_EQ(p.target.Get(), Find("Route/P0"));
    std::vector<int32_t> nodes{p.currentNode};
    // The condition doubles as a recorder: it notes each change of node and ends the run at five
    // entries. The result is not checked here because a time-out leaves a shorter list, which the
    // comparison below rejects.
    RunUntil(
        [&] {
            if (p.currentNode != nodes.back()) nodes.push_back(p.currentNode);
            return nodes.size() >= 5;
        },
        40);
    EXPECT_EQ(nodes, (std::vector<int32_t>{0, 1, 2, 0, 1}));
    // The walk 0, 1, 2, 0, 1 has four changes, so four steps are logged, and two of them target
    // P1.
    EXPECT_EQ(Count("////// NEXT NODE ///////"), 4);
    EXPECT_EQ(Count("Target=Route/P1"), 2);
    // The patroller sets its own speed, replacing the 1.5 from the scene.
    EXPECT_EQ(Get<ph::NavMeshAgent>("Patroller")->speed, 1.0f);
    EXPECT_GE(Get<ph::Animator>("Patroller")->TriggerCount("Walk"), 4);
}

TEST_F(MypatrolTest, WithChkOffReachingTheNodeKeepsTheSameTarget) {
    // It stands on node 1 already, so each tick finds the node reached, but with `chk` off the
    // index must not move on.
    mypatrol& p = Boot(R"("chk": false, "currentNode": 1)");
    for (int i = 0; i < 3; ++i) {
        p.Update(1.0f / 60);
        EXPECT_EQ(p.currentNode, 1);
        EXPECT_EQ(p.target.Get(), Find("Route/P1"));
    }
    // One step from the boot frame plus three from the loop makes four.
    EXPECT_EQ(Count("////// NEXT NODE ///////"), 4)
        << "each tick within 1 unit is a step (one from the first frame)";
}

TEST_F(MypatrolTest, AnyOtherStateSwitchesTheTickOff) {
    // Starting on node 0 lets the boot frame take one step, to node 1, before the state is
    // changed.
    mypatrol& p = Boot("", kP0);
    p.state = static_cast<mypatrol::State>(1);
    // A measured distance can't be negative, so -1 still being there after two seconds shows that
    // the tick did not measure at all.
    p.Tdis = -1;
    const int steps = Count("////// NEXT NODE ///////");
    Seconds(2);
    EXPECT_EQ(p.Tdis, -1.0f);
    EXPECT_EQ(p.currentNode, 1) << "only the first frame, before the switch, took a step";
    EXPECT_EQ(Count("////// NEXT NODE ///////"), steps);
}

TEST_F(MypatrolTest, TheBindingOperationsHideTheFirstChildAndFailTheLevel) {
    mypatrol& p = Boot();
    p.Target(3.5f);
    EXPECT_FALSE(Find("Patroller/Cap")->activeSelf());
    EXPECT_TRUE(Find("Patroller/Badge")->activeSelf());
    // Target also logs the name of the child it hides, once.
    EXPECT_EQ(Count("Cap"), 1);
    p.LionAttackSound();
    p.FailShow(0);
    EXPECT_TRUE(UIManager::instance.Get()->alreadyLost());
    EXPECT_EQ(Count("failllllllllllllllllllllllllll"), 1);
}

TEST_F(MypatrolTest, AMissingTargetKeepsItStanding) {
    // The route has three nodes, so index 5 resolves to no target.
    mypatrol& p = Boot(R"("currentNode": 5)", kP2);
    Frames(30);
    EXPECT_EQ(p.target.Get(), nullptr);
    // The skip is logged once, although 30 frames ran without a target.
    EXPECT_EQ(Count("skipped mypatrol target"), 1);
    EXPECT_LT(Flat(Find("Patroller")->Position(), kP2), 0.05f);
}

}  // namespace
}  // namespace test
