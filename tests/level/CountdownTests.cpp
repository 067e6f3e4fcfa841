// CountdownTests.cpp -- the level countdown: its text, the extra-time offer, the second run-out.
#include <algorithm>

#include "LevelFixture.h"
#include "platform/ui/Text.h"

namespace test {
namespace {

// Fractions are cut off, not rounded: 59.9 gives 00:59 and 39.98 gives 00:39. Time below zero
// shows as 00:00.
TEST(CountdownText, MinutesAndWholeSecondsZeroPadded) {
    struct Case {
        float seconds;
        const char* text;
    };
    for (Case c : {Case{125, "02:05"}, Case{9, "00:09"}, Case{600, "10:00"}, Case{59.9f, "00:59"},
                   Case{0, "00:00"}, Case{-3, "00:00"}, Case{39.98f, "00:39"}}) {
        char buf[32];
        TimeHandler::Format(c.seconds, buf);
        EXPECT_STREQ(buf, c.text) << c.seconds;
    }
}

class CountdownTest : public LevelFixture {
protected:
    std::string TimeText() { return Ui().TimeText.Get()->text; }
};

TEST_F(CountdownTest, StartsFromTheLevelTimeAndFreezesWithItsObject) {
    Play(0, 2);
    // The tolerance allows for the few frames that may already have ticked once play has started.
    EXPECT_NEAR(Countdown()->timeLeft, Record().LevelTime, 0.1);
    // Starting on a half second keeps the text check steady: one second after resuming, about 29.5
    // s are left, and a frame more or less still reads 00:29.
    Countdown()->timeLeft = 30.5f;
    Find("Countdown")->SetActive(false);
    Seconds(3);
    // Compared without slack, because an inactive countdown must not lose even one frame.
    EXPECT_FLOAT_EQ(Countdown()->timeLeft, 30.5f);
    Find("Countdown")->SetActive(true);  // resumes, not restarted
    Seconds(1);
    EXPECT_NEAR(Countdown()->timeLeft, 29.5f, 0.05f);
    EXPECT_EQ(TimeText(), "00:29");
}

TEST_F(CountdownTest, TheFirstRunOutOffersExtraTimeOnceAndTheSecondLoses) {
    Play(0, 2);
    Countdown()->timeLeft = 0.5f;
    // Slightly longer than the 0.5 s left, so the countdown passes zero within this stretch.
    Seconds(0.6);
    EXPECT_EQ(TimeText(), "00:00");
    EXPECT_TRUE(Active("Panels/WatchVideoPanel"));
    // The offer slows game time to almost nothing instead of setting the scale to zero; the reward
    // puts it back to 1.
    EXPECT_FLOAT_EQ(engine->clock().timeScale, 0.0001f);
    EXPECT_FALSE(Countdown()->check);
    Seconds(2);
    EXPECT_EQ(TimeText(), "00:00") << "nothing changes while the offer is open";
    Manager().OnWatchVideoReward();  // the rewarded video paid
    EXPECT_FLOAT_EQ(engine->clock().timeScale, 1.0f);
    EXPECT_FALSE(Active("Panels/WatchVideoPanel"));
    Frames(1);
    // The text is rounded down, so one frame after the reward there are at least 39 and less than
    // 40 s left.
    EXPECT_EQ(TimeText(), "00:39");
    // The offer has been used up by now, so running out again must go straight to the loss.
    Countdown()->timeLeft = 0.2f;
    Seconds(0.3);
    EXPECT_FALSE(Active("Panels/WatchVideoPanel")) << "no second offer";
    EXPECT_TRUE(Ui().alreadyLost());
}

TEST_F(CountdownTest, RefusingTheOfferLosesAtOnce) {
    Play(0, 2);
    Countdown()->timeLeft = 0.1f;
    Seconds(0.2);
    // An assertion that stops the test, since refusing means nothing unless the offer is open.
    ASSERT_TRUE(Active("Panels/WatchVideoPanel"));
    Ui().NoThanks();
    EXPECT_TRUE(Ui().alreadyLost());
    EXPECT_FALSE(Active("Panels/WatchVideoPanel"));
    EXPECT_FLOAT_EQ(engine->clock().timeScale, 1.0f) << "the loss sequence runs at full speed";
}

TEST_F(CountdownTest, ALevelTimeOfZeroOffersExtraTimeAtTheFirstTick) {
    OpenLevel(0, 3);
    // Set while the opening shot is still on, because the countdown takes its start value from the
    // record when play begins. Play would already be past that point.
    Record().LevelTime = 0;
    Ui().SkipBtnClick();
    Frames(2);
    EXPECT_TRUE(Active("Panels/WatchVideoPanel"));
}

}  // namespace
}  // namespace test

namespace test {
namespace {

// The values sit close to the limit on both sides: 10.9 must stay calm for the whole sample, while
// 9.6 must warn from the start.
TEST_F(CountdownTest, TheClockPulsesRedOnlyInTheLastTenSeconds) {
    struct Case {
        float left;
        bool warns;
    };
    for (Case c : {Case{25, false}, Case{10.9f, false}, Case{9.6f, true}, Case{3.4f, true}}) {
        Play(0, 2);
        ph::Text* clock = Ui().TimeText.Get();
        // Colour and scale are read before the time is changed, so they describe the clock without
        // a warning.
        const ph::Color base = clock->color;
        const float baseScale = clock->gameObject()->localScale().x;
        Countdown()->timeLeft = c.left;
        // Both start outside the expected range, so the first sample replaces them.
        float smallest = 10, biggest = 0;
        bool red = false;
        for (int i = 0; i < 50; ++i) {  // under one second: stays on the same side of 10 s
            Frames(1);
            float s = clock->gameObject()->localScale().x / baseScale;
            smallest = std::min(smallest, s);
            biggest = std::max(biggest, s);
            // Remembers whether red was seen in at least one frame, with thresholds in place of an
            // exact shade.
            red = red || (clock->color.r > 0.9f && clock->color.g < 0.4f && clock->color.b < 0.4f);
        }
        EXPECT_EQ(Countdown()->warning(), c.warns) << c.left;
        EXPECT_EQ(red, c.warns) << c.left;
        if (c.warns) {
            // The pulse is judged by the spread between the largest and smallest scale, so the
            // test does not depend on its phase.
            EXPECT_GT(biggest - smallest, 0.1f) << c.left << ": the clock pulses";
        } else {
            EXPECT_EQ(clock->color, base) << c.left;
            EXPECT_FLOAT_EQ(biggest, 1) << c.left;
            EXPECT_FLOAT_EQ(smallest, 1) << c.left;
        }
        // Each case gets a fresh level, so a red or swollen clock cannot leak into the next base
        // values.
        Shutdown();
    }
}

TEST_F(CountdownTest, AFrozenCountdownStopsThePulseAndKeepsTheClockRed) {
    Play(0, 2);
    ph::GameObject* clock = Ui().TimeText.Get()->gameObject();
    Countdown()->timeLeft = 5.95f;
    Frames(2);  // just after a whole second: the clock is at its largest
    EXPECT_GT(clock->localScale().x, 1.1f);
    Find("Countdown")->SetActive(false);
    Seconds(1);
    // Freezing puts the size back to normal but leaves the colour, so the player still sees that
    // time was short.
    EXPECT_FLOAT_EQ(clock->localScale().x, 1);
    EXPECT_GT(Ui().TimeText.Get()->color.r, 0.9f);
    EXPECT_LT(Ui().TimeText.Get()->color.g, 0.4f);
}

TEST_F(CountdownTest, TheWarningEndsAsTimeRunsOutAndStaysOffWithExtraTime) {
    Play(0, 2);
    ph::Text* clock = Ui().TimeText.Get();
    const ph::Color base = clock->color;
    Countdown()->timeLeft = 0.5f;
    // Leaves about 0.2 s, so the warning is checked shortly before the run-out.
    Seconds(0.3);
    EXPECT_TRUE(Countdown()->warning());
    Seconds(0.4);  // runs out: the offer opens
    // Takes the reward through the UI directly, where the test above goes through the manager.
    Ui().OnWatchVideoSuccessful();
    Frames(2);
    EXPECT_FALSE(Countdown()->warning());
    EXPECT_EQ(clock->color, base);
    EXPECT_FLOAT_EQ(clock->gameObject()->localScale().x, 1);
}

}  // namespace
}  // namespace test
