// EnemyAITests.cpp -- the patrol-and-chase teacher: its decision table, the patrol loop, chase
// and catch (which does not latch), the catch trigger, calls and the bird-noise hand-over.
#include "CharacterFixture.h"
#include "characters/EnemyAI.h"
#include "level/UIManager.h"
#include "platform/physics/Rigidbody.h"

namespace test {
namespace {

// Tests the EnemyAI teacher by its state, animator triggers, agent speed and pending loss. Teacher
// writes the character's JSON and Boot starts a level with it on kP0. TickAt checks one decision
// at an exact distance, while the other tests step the engine so that physics, navigation and
// delayed calls take part. Boot's own frame already runs a decision, so trigger counts are
// compared with a value taken beforehand.
std::string Teacher(ph::Vec3 at, const std::string& ai = "", const std::string& tag = "Enemy") {
    // The comma is added only when ai has fields, since a trailing one would break the JSON.
    return Character(
        "Teacher", at, R"("speed": 1.5, "stoppingDistance": 0.1)",
        std::string(
            R"({"type": "Rigidbody"}, {"type": "SphereCollider", "isTrigger": true, "radius": 0.6, "center": [0, 0.9, 0]}, )") +
            kAnimator + R"(, {"type": "EnemyAI")" + (ai.empty() ? "" : ", " + ai) + "}",
        "\"tag\": \"" + tag + "\"");
}

class EnemyAITest : public CharacterTest {
protected:
    // The returned reference is good until the next Boot, which replaces the engine. Call the base
    // Boot directly for a level with another route.
    EnemyAI& Boot(const std::string& ai = "", const std::string& tag = "Enemy") {
        CharacterTest::Boot(Level({Teacher(kP0, ai, tag)}));
        return *Get<EnemyAI>("Teacher");
    }
    ph::Animator& Anim() { return *Get<ph::Animator>("Teacher"); }
    // Puts teacher and player `d` apart on one level line and runs one tick of the decision.
    void TickAt(EnemyAI& ai, float d) {
        // Both stand at height 0, so the measured distance is exactly d, and Update runs before an
        // engine step can move either of them.
        Place("Teacher", {7, 0, 2});
        Place("Player", {7 + d, 0, 2});
        ai.Update(1.0f / 60);
    }
};

TEST_F(EnemyAITest, EachTickDecidesFromTheDistanceAndTheTwoFlags) {
    using S = EnemyAI::EnemyStates;
    struct Case {
        const char* what;
        float d;
        bool teaching, onCall;
        S state;
        const char* trigger;  // fired this tick
    };
    // The rows fix the order of the rules. Teaching wins at every distance, then a catch below 2,
    // then patrolling beyond 8. In the band from 2 to 8, both ends included, a teacher on the
    // phone takes the call and another one chases.
    const Case cases[] = {
        {"beyond 8 it patrols", 8.01f, false, false, S::Patrolling, "Walk"},
        {"at exactly 8 it does not patrol: it chases", 8.0f, false, false, S::Chasing, "Run"},
        {"at exactly 8 on the phone it takes the call", 8.0f, false, true, S::OnCall, "Call"},
        {"between 2 and 8 it chases", 5.0f, false, false, S::Chasing, "Run"},
        {"at exactly 2 it still chases", 2.0f, false, false, S::Chasing, "Run"},
        {"below 2 it catches", 1.99f, false, false, S::Caught, "Caught"},
        {"below 2 it catches even on the phone", 1.0f, false, true, S::Caught, "Caught"},
        {"teaching holds it at any distance", 1.0f, true, false, S::Teaching, nullptr},
        {"teaching holds it far away too", 30.0f, true, true, S::Teaching, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A fresh level per case, so a LevelFailShow left pending by an earlier catch cannot reach
        // this one.
        EnemyAI& ai = Boot();
        ai.TeachingChk = c.teaching;
        ai.OnCallChk = c.onCall;
        const int before[] = {Anim().TriggerCount("Walk"), Anim().TriggerCount("Run"),
                              Anim().TriggerCount("Call"), Anim().TriggerCount("Caught")};
        TickAt(ai, c.d);
        EXPECT_EQ(ai.currentState, c.state);
        EXPECT_FLOAT_EQ(ai.dis, c.d);
        const char* names[] = {"Walk", "Run", "Call", "Caught"};
        for (int i = 0; i < 4; ++i) {
            // The null test comes first because a std::string must not be built from a null
            // pointer.
            const bool fired = c.trigger && std::string(c.trigger) == names[i];
            EXPECT_EQ(Anim().TriggerCount(names[i]) - before[i], fired ? 1 : 0) << names[i];
        }
        EXPECT_EQ(ai.IsInvoking("LevelFailShow"), c.state == S::Caught);
        EXPECT_EQ(CountLine("distance =" + characters::NumberText(ai.dis)), 1);
    }
}

TEST_F(EnemyAITest, StartTakesTheFixedRadiiThePlayerAndAppendsTheLevelRouteAfterItsOwnPoints) {
    // The radii given here differ from 8 and 2 on purpose, which shows that Start overwrites what
    // the scene holds.
    EnemyAI& ai = Boot(R"("MaxDistance": 3, "MinDistance": 0.5, "WayPoints": ["Route/P2"])");
    EXPECT_EQ(ai.MaxDistance, 8);
    EXPECT_EQ(ai.MinDistance, 2);
    EXPECT_EQ(ai.objectToChase.Get(), Find("Player"));
    // One own point plus the three of the level's route; P2 is therefore listed twice, at index 0
    // and index 3.
    ASSERT_EQ(ai.WayPoints.size(), 4u);
    EXPECT_EQ(ai.WayPoints[0].Get(), Find("Route/P2"));
    EXPECT_EQ(ai.WayPoints[1].Get(), Find("Route/P0"));
    EXPECT_EQ(ai.WayPoints[3].Get(), Find("Route/P2"));
    EXPECT_TRUE(ai.IsInvoking("SetDestination"));
    EXPECT_LT(Flat(ai.agent.Get()->destination(), kP2), 0.1f)
        << "a patrolling teacher heads for its first point";
}

TEST_F(EnemyAITest, ThePatrolLoopsOverItsPointsOnTheMeshAndWrapsAfterTheLast) {
    EnemyAI& ai = Boot();
    Place("Player", {100, 0, 3});  // far away, on the other island
    std::vector<int32_t> visited{ai.currentWaypoint};
    // A timeout is not checked here; it leaves the list too short for the comparison below.
    RunUntil(
        [&] {
            if (ai.currentWaypoint != visited.back()) visited.push_back(ai.currentWaypoint);
            return visited.size() >= 5;
        },
        40);
    // Standing on point 0, the first frame already took point 1.
    EXPECT_EQ(visited, (std::vector<int32_t>{1, 2, 0, 1, 2}));
    EXPECT_EQ(ai.currentState, EnemyAI::EnemyStates::Patrolling);
    // Walk is set again on each patrolling tick, not just when the state changes, so the count
    // grows with the frames.
    EXPECT_GT(Anim().TriggerCount("Walk"), 100);
    EXPECT_EQ(Anim().state, "Walk");
}

TEST_F(EnemyAITest, AnEmptyRouteOrAMissingPlayerKeepsTheTeacherStanding) {
    // The helper Boot has no parameter for the level's route, so the base version is called to
    // pass an empty one.
    CharacterTest::Boot(Level({Teacher(kP1)}, "[]"));
    EnemyAI& ai = *Get<EnemyAI>("Teacher");
    Place("Player", {100, 0, 3});
    Seconds(1);
    EXPECT_LT(Flat(Find("Teacher")->Position(), kP1), 0.05f);
    EXPECT_EQ(ai.currentState, EnemyAI::EnemyStates::Patrolling);
    EXPECT_EQ(Count("has no patrol point 0"), 1) << "one line, not one per frame";

    // Clearing the reference while the level runs must also give one log line over the next 60
    // frames and leave the teacher in place.
    ai.objectToChase = nullptr;
    Seconds(1);
    EXPECT_EQ(Count("no live GameObject instance"), 1);
    const ph::Vec3 p = Find("Teacher")->Position();
    // Checked apart from the distance below, so a NaN or infinite position is reported as such.
    EXPECT_TRUE(std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z));
    EXPECT_LT(Flat(p, kP1), 0.05f);
}

TEST_F(EnemyAITest, AChaseRunsAtTheFixedSpeedFacingThePlayerAndACatchFailsTheLevelTwoSecondsLater) {
    EnemyAI& ai = Boot();
    Place("Teacher", {8, 0, 3});
    Place("Player", {11.5f, 0.9f, 3});  // 3.6 m away: chased
    // A placed agent is moved over only in the late phase of a frame, so a second frame is run
    // before the chase is checked.
    Frames(2);
    EXPECT_EQ(ai.currentState, EnemyAI::EnemyStates::Chasing);
    EXPECT_EQ(ai.agent.Get()->speed, 2.0f);
    EXPECT_GT(glm::dot(Find("Teacher")->Forward(), ph::Vec3(1, 0, 0)), 0.99f);
    // Closing from 3.6 to 2 units at speed 2 takes about a second, well within the limit of five.
    ASSERT_TRUE(RunUntil([&] { return ai.currentState == EnemyAI::EnemyStates::Caught; }, 5));
    EXPECT_EQ(ai.agent.Get()->speed, 0.0f) << "a catch stops the teacher";
    UIManager* ui = UIManager::instance.Get();
    ASSERT_TRUE(ui);
    // The two waits bracket the delay: 114 frames (1.9 s) after the catch nothing is lost yet, and
    // 12 frames later (2.1 s) it is.
    Seconds(1.9);
    EXPECT_FALSE(ui->alreadyLost());
    Seconds(0.2);
    EXPECT_TRUE(ui->alreadyLost()) << "the loss sequence began two seconds after the catch";
}

TEST_F(EnemyAITest, ACatchDoesNotLatchEveryTickInRangeCatchesAgain) {
    EnemyAI& ai = Boot();
    const int before = Anim().TriggerCount("Caught");
    // Each tick at 1.5 units sets the Caught trigger again, so five ticks add five.
    for (int i = 0; i < 5; ++i) TickAt(ai, 1.5f);
    EXPECT_EQ(Anim().TriggerCount("Caught") - before, 5);
    TickAt(ai, 4.0f);  // the player slipped away: the next tick chases again
    EXPECT_EQ(ai.currentState, EnemyAI::EnemyStates::Chasing);
}

TEST_F(EnemyAITest, TheCatchTriggerCatchesThePlayerOnlyWhenTheTeacherIsTaggedEnemy) {
    struct Case {
        const char* tag;
        bool catches;
    };
    for (const Case& c : {Case{"Enemy", true}, Case{"Untagged", false}}) {
        SCOPED_TRACE(c.tag);
        EnemyAI& ai = Boot(R"("TeachingChk": true)", c.tag);  // teaching: the tick never catches
        Place("Teacher", {3, 0, 5});
        // The trigger's radius of 0.6 and the player's 0.3 reach 0.9 units together. At 1.8 apart
        // they do not touch; the move to 0.5 below makes them overlap.
        Place("Player", {4.8f, 0.9f, 5});
        Frames(2);
        const int before = Anim().TriggerCount("Caught");
        Place("Player", {3.5f, 0.9f, 5});  // walks into the teacher
        Frames(3);
        // The state stays Teaching even when the trigger catches, so the animator count and the
        // pending LevelFailShow are what show the catch.
        EXPECT_EQ(ai.currentState, EnemyAI::EnemyStates::Teaching);
        EXPECT_EQ(Anim().TriggerCount("Caught") > before, c.catches);
        EXPECT_EQ(ai.IsInvoking("LevelFailShow"), c.catches);
    }
}

TEST_F(EnemyAITest, ACallIsAnsweredWithinRangeAndThePatrolResumesWhenThePlayerLeaves) {
    EnemyAI& ai = Boot(R"("OnCallChk": true)");
    Place("Teacher", {8, 0, 3});
    // Three units apart is inside the chase band, so only OnCallChk turns this into a call.
    Place("Player", {11, 0.9f, 3});
    Frames(3);
    EXPECT_EQ(ai.currentState, EnemyAI::EnemyStates::OnCall);
    EXPECT_EQ(Anim().state, "Call");
    Place("Player", {100, 0, 3});
    Frames(3);
    EXPECT_EQ(ai.currentState, EnemyAI::EnemyStates::Patrolling);
    EXPECT_EQ(Anim().state, "Walk");
}

TEST_F(EnemyAITest, AfterTheBirdNoiseTheTeacherNoLongerTeachesAndPatrolsOnceThePlayerIsFar) {
    EnemyAI& ai = Boot(R"("TeachingChk": true, "currentState": "Teaching")");
    Place("Player", {100, 0, 3});
    Frames(3);
    EXPECT_EQ(ai.currentState, EnemyAI::EnemyStates::Teaching);
    // What the bird-noise action writes.
    ai.TeachingChk = false;
    // This state does not last: the next tick decides again from the distance, and with the player
    // about 99 units away it becomes Patrolling.
    ai.currentState = EnemyAI::EnemyStates::Chasing;
    Anim().SetTrigger("Run");
    Frames(1);
    EXPECT_EQ(ai.currentState, EnemyAI::EnemyStates::Patrolling);
}

TEST_F(EnemyAITest, TheRepeatingDecisionFreezesTheBodyUnlessChasingAndChasesWhenItIs) {
    EnemyAI& ai = Boot();
    // The distant player keeps the state at Patrolling, so the first repeating call finds a
    // teacher that is not chasing and freezes its body.
    Place("Player", {100, 0, 3});
    ph::Rigidbody* body = Get<ph::Rigidbody>("Teacher");
    EXPECT_FALSE(body->AllFrozen());
    Seconds(0.6);
    EXPECT_TRUE(body->AllFrozen()) << "the first call, 0.5 s after start, froze it";

    // With this off, the per-frame decision no longer overwrites the Chasing state set below,
    // although the player is far away.
    ai.WhilePatrolling = false;  // only the repeating call decides now
    ai.currentState = EnemyAI::EnemyStates::Chasing;
    const int runs = Anim().TriggerCount("Run");
    // These 63 frames contain one repeating call, hence one more Run; the direct SetDestination
    // call below adds the second.
    Seconds(1.05);
    EXPECT_EQ(Anim().TriggerCount("Run") - runs, 1) << "one chase step per decision period";
    ai.SetDestination();
    EXPECT_EQ(Anim().TriggerCount("Run") - runs, 2);
    Find("Teacher")->SetActive(false);
    // Chase is called directly because the check for an inactive object has to hold whoever calls
    // it.
    ai.Chase();
    EXPECT_EQ(Anim().TriggerCount("Run") - runs, 2) << "an inactive teacher does not chase";
}

}  // namespace
}  // namespace test
