// TimingTests.cpp -- time scale, delayed and repeating calls, routines, tweens and easings.
#include <cmath>

#include "CoreFixture.h"
#include "platform/core/Ease.h"
#include "platform/core/Routine.h"
#include "platform/core/RoutineRunner.h"
#include "platform/core/Scheduler.h"
#include "platform/core/Time.h"
#include "platform/core/Tween.h"

namespace ph::test {
namespace {

// Steps a booted engine through short frames and checks what has run by a given moment: delayed
// and repeating calls, routines and tweens, with the easing curves tested on their own. Spawn
// writes a one-object scene and boots it, so it comes before anything that touches the engine, and
// its Recorder counts the Fire calls. Run counts unscaled time while delayed calls and routines
// wait in scaled time, which is why some tests change the time scale. Checks sit a little before
// and after the due moment, because work happens on whole frames.
class TimingTest : public CoreTest {
protected:
    Recorder& Spawn() {
        Write(
            "scenes/First.json",
            R"({"objects": [{"name": "R", "components": [{"type": "Recorder", "label": "R"}]}]})");
        Boot();
        return *engine->Find("R")->GetComponent<Recorder>();
    }
    // Runs frames until `seconds` of unscaled time have passed.
    void Run(double seconds, double dt = 0.01) {
        // The quotient can land just under a whole number, and truncating it would run one frame
        // too few.
        int n = static_cast<int>(std::lround(seconds / dt));
        Frames(n, dt);
    }
};

TEST_F(TimingTest, PauseIsATimeScaleThatStretchesDelayedCallsWithoutCancellingThem) {
    Recorder& r = Spawn();
    r.Invoke("Fire", 2.0);
    Run(1.0);
    engine->SetTimeScale(0.0001f);
    // Five seconds at this scale add 0.0005 s of game time to the 1.0 s already waited. The next
    // 0.95 s reach 1.9505 s, still short of 2, and the last 0.1 s pass it.
    Run(5.0);
    EXPECT_EQ(r.fired, 0);
    engine->SetTimeScale(1);
    Run(0.95);
    EXPECT_EQ(r.fired, 0);
    Run(0.1);
    EXPECT_EQ(r.fired, 1);
    Run(5);
    EXPECT_EQ(r.fired, 1);
}

TEST_F(TimingTest, ARepeatingCallFiresFirstAfterItsDelayThenEveryPeriod) {
    Recorder& r = Spawn();
    r.InvokeRepeating("Fire", 0.3, 1.0);
    struct Case {
        double at;
        int fired;
    };
    // The calls are due at 0.3, 1.3, 2.3, 3.3, 4.3 and 5.3 s, which makes six by 5.35 s.
    for (Case c : {Case{0.25, 0}, Case{0.35, 1}, Case{1.25, 1}, Case{1.35, 2}, Case{5.35, 6}}) {
        // The case times are absolute clock readings, so the run covers just the difference from
        // now.
        Run(c.at - engine->clock().unscaledTime);
        EXPECT_EQ(r.fired, c.fired) << "at " << c.at << " s";
    }
    r.CancelInvoke("Fire");
    Run(3);
    EXPECT_EQ(r.fired, 6);
}

TEST_F(TimingTest, DelayedCallsEndWithTheirComponentAndRunWhileItsObjectIsInactive) {
    Recorder& r = Spawn();
    r.Invoke("Fire", 0.5);
    r.gameObject()->SetActive(false);
    Run(0.6);
    EXPECT_EQ(r.fired, 1);
    // This call is still waiting when its object is destroyed, so the empty scheduler below shows
    // that it was dropped.
    r.Invoke("Fire", 0.5);
    engine->Destroy(*r.gameObject());
    Run(1);  // no crash, nothing fired on a dead component
    EXPECT_EQ(engine->scheduler().Pending(), 0u);
}

TEST_F(TimingTest, AnUnknownOperationNameSchedulesNothingAndSaysSo) {
    Recorder& r = Spawn();
    r.Invoke("Fyre", 0.1);
    // The name is looked up when Invoke is called, not when the call falls due, so nothing is
    // pending even before a frame has run.
    EXPECT_EQ(engine->scheduler().Pending(), 0u);
    EXPECT_TRUE(Logged("has no operation 'Fyre'"));
}

// Two calls to Fire, one after the wait and one a frame later, let the count show how far the
// routine got. The coroutine holds r by reference, so the Recorder must outlive any resume.
Routine WaitThenFire(Recorder& r, double seconds) {
    co_await WaitSeconds{seconds};
    r.Fire();
    co_await NextFrame{};
    r.Fire();
}

TEST_F(TimingTest, RoutinesWaitGameSecondsThenOneFrame) {
    Recorder& r = Spawn();
    r.StartRoutine(WaitThenFire(r, 1.0));
    engine->SetTimeScale(0.5f);
    // At half speed this is 0.95 s of game time, just short of the one-second wait.
    Run(1.9);
    EXPECT_EQ(r.fired, 0);
    // Single frames stop the clock on the very frame that fires; the cap of 50 ends the loop if it
    // never does. A frame adds 0.005 s of game time, so the 0.006 tolerance below allows about one
    // frame of lateness.
    for (int i = 0; i < 50 && r.fired == 0; ++i) Frames(1, 0.01);
    EXPECT_EQ(r.fired, 1);
    EXPECT_NEAR(engine->clock().time, 1.0, 0.006);  // one game second at half speed
    Frames(1);
    EXPECT_EQ(r.fired, 2);
    EXPECT_EQ(engine->routines().Count(), 0u);
}

TEST_F(TimingTest, AStoppedRoutineNeverResumes) {
    Recorder& r = Spawn();
    RoutineHandle h = r.StartRoutine(WaitThenFire(r, 1.0));
    Run(0.5);
    r.StopRoutine(h);
    Run(2);
    EXPECT_EQ(r.fired, 0);
}

TEST_F(TimingTest, RoutinesEndWhenTheirObjectIsDeactivatedOrDestroyed) {
    Recorder& r = Spawn();
    r.StartRoutine(WaitThenFire(r, 1.0));
    r.gameObject()->SetActive(false);
    // No frame runs between the two calls, so the routine has to end at the deactivation itself,
    // and reactivating must not bring it back. A delayed call, by contrast, survives an inactive
    // object.
    r.gameObject()->SetActive(true);
    Run(2);
    EXPECT_EQ(r.fired, 0);
    r.StartRoutine(WaitThenFire(r, 1.0));
    engine->Destroy(*r.gameObject());
    Run(2);
    EXPECT_EQ(engine->routines().Count(), 0u);
}

TEST_F(TimingTest, ATweenReachesItsEndValueOnGameTimeAndCompletesOnce) {
    Recorder& r = Spawn();
    GameObject& go = *r.gameObject();
    go.SetLocalScale(Vec3(0));
    int completed = 0;
    Tween::ScaleTo(go, 1.0f, 0.6f).SetEase(Ease::OutBounce).OnComplete([&] { ++completed; });
    Run(0.3);
    EXPECT_GT(go.localScale().x, 0.0f);
    EXPECT_LT(go.localScale().x, 1.0f);
    Run(0.31);
    EXPECT_FLOAT_EQ(go.localScale().x, 1.0f);
    // The tween is over by now; the extra second would reveal a second completion.
    Run(1);
    EXPECT_EQ(completed, 1);
    EXPECT_EQ(engine->tweens().Count(), 0u);
}

TEST_F(TimingTest, AnEndlessBackAndForthTweenSwingsBetweenItsEnds) {
    Recorder& r = Spawn();
    GameObject& go = *r.gameObject();
    go.SetLocalPosition(Vec3(0, 3, 0));
    // Axis 1 is y and -1 loops means no end. One second goes up and the next comes back, so the
    // halfway height is (3 + 4.01) / 2 = 3.505 in both directions.
    Tween::MoveLocalAxis(go, 1, 4.01f, 1.0f).SetLoops(-1, LoopMode::Yoyo).SetEase(Ease::Linear);
    struct Case {
        double at;
        float y;
    };
    for (Case c : {Case{0.5, 3.505f}, Case{1.0, 4.01f}, Case{1.5, 3.505f}, Case{2.0, 3.0f},
                   Case{2.5, 3.505f}}) {
        Run(c.at - engine->clock().unscaledTime);
        EXPECT_NEAR(go.localPosition().y, c.y, 0.02) << "at " << c.at;
    }
}

TEST_F(TimingTest, ReverseSendsEveryTweenOnTheTargetBackToItsStart) {
    Recorder& r = Spawn();
    GameObject& go = *r.gameObject();
    go.SetLocalScale(Vec3(1));
    Tween::ScaleTo(go, 2.0f, 1.0f).SetEase(Ease::Linear);
    Run(0.5);
    Tween::ReverseAll(go);
    // Half a second forward took the scale from 1 to 1.5, and the same time in reverse brings it
    // back to 1.
    Run(0.5);
    EXPECT_NEAR(go.localScale().x, 1.0f, 0.02f);
}

TEST_F(TimingTest, ATweenDiesWithItsTarget) {
    Recorder& r = Spawn();
    int completed = 0;
    Tween::ScaleTo(*r.gameObject(), 2.0f, 1.0f).OnComplete([&] { ++completed; });
    engine->Destroy(*r.gameObject());
    Run(2);
    EXPECT_EQ(completed, 0);
    EXPECT_EQ(engine->tweens().Count(), 0u);
}

TEST(Easing, CurvesStartAtZeroEndAtOneAndHitKnownMidpoints) {
    struct Case {
        Ease ease;
        float t;
        float expected;
    };
    // The in and out bounce mirror each other: 1 - 0.765625 = 0.234375. InOutQuad at 0.25 is 2 *
    // 0.25 * 0.25 = 0.125.
    const Case cases[] = {
        {Ease::Linear, 0.5f, 0.5f},         {Ease::OutQuad, 0.5f, 0.75f},
        {Ease::InQuad, 0.5f, 0.25f},        {Ease::InOutQuad, 0.25f, 0.125f},
        {Ease::OutBounce, 0.5f, 0.765625f}, {Ease::InBounce, 0.5f, 0.234375f},
        {Ease::OutCubic, 0.5f, 0.875f},     {Ease::InOutSine, 0.5f, 0.5f},
    };
    for (const Case& c : cases) {
        EXPECT_NEAR(Evaluate(c.ease, c.t), c.expected, 1e-5) << EaseName(c.ease);
    }
    // The loop relies on the enum running without gaps from 0 to InOutBounce; an ease added after
    // that one would not be reached.
    for (int e = 0; e <= static_cast<int>(Ease::InOutBounce); ++e) {
        EXPECT_FLOAT_EQ(Evaluate(static_cast<Ease>(e), 0), 0) << EaseName(static_cast<Ease>(e));
        EXPECT_FLOAT_EQ(Evaluate(static_cast<Ease>(e), 1), 1) << EaseName(static_cast<Ease>(e));
    }
}

}  // namespace
}  // namespace ph::test
