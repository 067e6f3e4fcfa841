// FirstHintsTests.cpp -- the first-time hints: taught in turn in the first level of each mode,
// each once (kept in the store across runs), skippable, holding the countdown while one waits.
#include "LevelFixture.h"
#include "level/FirstHints.h"
#include "platform/prefs/Prefs.h"
#include "platform/ui/Button.h"
#include "platform/ui/RectTransform.h"

namespace test {
namespace {

class FirstHintsTest : public LevelFixture {
protected:
    void SetUp() override {
        LevelFixture::SetUp();
        // Must be set before a run starts. Without it the run plays as one for whom the hints are
        // already seen.
        useHintStore = true;
    }
    FirstHints& Hints() { return *FirstHints::instance.Get(); }
    std::string Showing() { return std::string(Hints().showing()); }
    // Returns false when the object is missing, hidden or has no button, as well as when the
    // button refuses the press. A hidden control therefore cannot be pressed by a test.
    bool Press(const char* path) {
        ph::GameObject* go = Find(path);
        auto* b = go && go->activeInHierarchy() ? go->GetComponent<ph::Button>() : nullptr;
        return b && b->Press();
    }
    // The fallback text tells a key that was never written from one that holds a value.
    std::string Stored(const char* key) { return engine->prefs().GetString(key, "(absent)"); }
    ph::Vec2 SpotAt() {
        return Find("HUD/Hints/Spot")->GetComponent<ph::RectTransform>()->anchoredPosition;
    }
};

TEST_F(FirstHintsTest, WalkLookAndAimShowInTurnOnceEachWhileTheCountdownHolds) {
    Play(0, 0);
    Frames(1);
    // Read after the first frame, when a hint is already holding the countdown, so it can be
    // compared exactly three seconds later.
    const float start = Countdown()->timeLeft;
    for (const char* key : {"hint_walk", "hint_look", "hint_aim"}) {
        SCOPED_TRACE(key);
        ASSERT_EQ(Showing(), key);
        EXPECT_TRUE(Active("HUD/Hints/Bubble"));
        EXPECT_TRUE(FirstHints::Holding());
        Seconds(3);
        EXPECT_FLOAT_EQ(Countdown()->timeLeft, start) << "the countdown holds while a hint waits";
        // Showing a hint stores nothing; its key is written when the player taps it away.
        EXPECT_EQ(Stored(key), "(absent)");
        ASSERT_TRUE(Press("HUD/Hints/Catcher"));  // a tap anywhere goes on
        EXPECT_EQ(Stored(key), "Seen");
        // The next hint comes up a frame after the tap, not within it.
        Frames(1);
    }
    EXPECT_EQ(Showing(), "") << "the tool hint waits for a tool on offer";
    EXPECT_FALSE(Active("HUD/Hints/Catcher"));
    Seconds(2);
    // Two seconds pass; asking for a drop of more than 1.5 leaves room for the frames around the
    // restart.
    EXPECT_LT(Countdown()->timeLeft, start - 1.5f) << "the countdown runs again";

    // The next run of the level (a restart of the game) shows none of them again.
    Shutdown();
    // The first level of mode 1 teaches too, so silence here comes from the stored keys and not
    // from the choice of level.
    Play(1, 0);
    Seconds(1);
    EXPECT_EQ(Showing(), "");
    // The log is not cleared between the runs, so this counts both of them.
    EXPECT_EQ(CountLogged("Hint shown: hint_walk"), 1);
}

TEST_F(FirstHintsTest, SkipEndsEveryHintAndKeepsThemAllAsSeen) {
    Play(2, 0);
    Frames(1);
    ASSERT_EQ(Showing(), "hint_walk");
    ASSERT_TRUE(Press("HUD/Hints/SkipBtn"));
    EXPECT_EQ(Showing(), "");
    // Covers the hints that never had their turn as well. The key is passed on as a C string, so
    // its characters must end in a null.
    for (const FirstHint& h : FirstHints::Hints()) EXPECT_EQ(Stored(h.key.data()), "Seen") << h.key;
    ph::GameObject* hand = Find("HUD/Tools/HandBtn");
    // Showing this button is what brings up the tool hint in the test further down.
    hand->SetActive(true);
    Frames(2);
    EXPECT_EQ(Showing(), "") << "the tool hint was skipped too";
    EXPECT_FALSE(FirstHints::Holding());
}

TEST_F(FirstHintsTest, HintsTeachOnlyInTheFirstLevelOfEachMode) {
    struct Case {
        int mode, level;
        bool teaches;
    };
    // Level 0 of each mode teaches; the other rows take a later level from each mode.
    const Case cases[] = {{0, 0, true},  {1, 0, true},  {2, 0, true},
                          {0, 1, false}, {1, 4, false}, {2, 7, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE("mode " + std::to_string(c.mode) + " level " + std::to_string(c.level));
        Play(c.mode, c.level);
        Seconds(0.5);
        EXPECT_EQ(Showing(), c.teaches ? "hint_walk" : "");
        // No hint is tapped away here, so nothing is stored and hint_walk is still due in the next
        // case, although the store outlives a shutdown.
        Shutdown();
    }
}

TEST_F(FirstHintsTest, TheToolHintWaitsForAToolAndRingsTheContextButton) {
    {
        // Boots without opening a level to write the first three keys, then shuts down so that the
        // run below starts with them in its store.
        Boot();
        for (const char* key : {"hint_walk", "hint_look", "hint_aim"})
            engine->prefs().SetString(key, "Seen");
        Shutdown();
    }
    Play(0, 0);
    Seconds(1);
    ASSERT_EQ(Showing(), "");
    ph::GameObject* hand = Find("HUD/Tools/HandBtn");
    hand->SetActive(true);  // as aiming at a prop the hand takes does
    Frames(2);
    ASSERT_EQ(Showing(), "hint_tool");
    EXPECT_TRUE(FirstHints::Holding());
    EXPECT_EQ(SpotAt(), ph::Vec2(1280 - 125, 720 - 100)) << "the ring stands on the context button";
    // Losing the button ends the hint without a tap and still counts as seen, unlike a hint cut
    // off by a lost level.
    hand->SetActive(false);  // the tool was used (or the aim moved off)
    Frames(1);
    EXPECT_EQ(Showing(), "");
    EXPECT_EQ(Stored("hint_tool"), "Seen");
}

TEST_F(FirstHintsTest, LeftHandedPlayMovesTheWalkAndLookHintsToTheOtherSide) {
    {
        Boot();
        // Written before the level opens, so the hints are laid out with the setting already in
        // place.
        engine->prefs().SetString("stick_side", "Left");
        Shutdown();
    }
    Play(0, 0);
    Frames(1);
    ASSERT_EQ(Showing(), "hint_walk");
    // Mirrored across a width of 1280: 180 from the left becomes 1100, and the look hint's 900
    // becomes 380. Heights are not changed by the switch.
    EXPECT_EQ(SpotAt(), ph::Vec2(1280 - 180, 560));
    // The result is not checked here; a failed press shows up in the next assertion, because the
    // hint would not have moved on.
    Press("HUD/Hints/Catcher");
    Frames(1);
    ASSERT_EQ(Showing(), "hint_look");
    EXPECT_EQ(SpotAt(), ph::Vec2(1280 - 900, 440));
    Press("HUD/Hints/Catcher");
    Frames(1);
    ASSERT_EQ(Showing(), "hint_aim");
    EXPECT_EQ(SpotAt(), ph::Vec2(640, 360)) << "the crosshair stays in the middle";
}

TEST_F(FirstHintsTest, ACatchUnderAHintClosesItUnseen) {
    Play(0, 0);
    Frames(1);
    ASSERT_EQ(Showing(), "hint_walk");
    // Ends the level under the open hint. The hint must let go of the countdown and leave its key
    // unwritten.
    Ui().OpenLevelFail();
    Frames(1);
    EXPECT_EQ(Showing(), "");
    EXPECT_FALSE(FirstHints::Holding());
    EXPECT_EQ(Stored("hint_walk"), "(absent)") << "shown again next time";
}

TEST_F(FirstHintsTest, ARunPlayingAsOneWhoHasSeenThemShowsNoneAndStoresNothing) {
    // Undoes what SetUp switched on, before the run starts.
    useHintStore = false;  // scripted and test runs
    Play(0, 0);
    Seconds(1);
    EXPECT_EQ(Showing(), "");
    EXPECT_FALSE(FirstHints::Holding());
    for (const FirstHint& h : FirstHints::Hints()) EXPECT_EQ(Stored(h.key.data()), "(absent)");
}

}  // namespace
}  // namespace test
