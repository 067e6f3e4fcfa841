// LevelHandlerTests.cpp -- which levels open for a completed count, choosing one, and the
// rewarded temporary play of a locked one.
#include <climits>
#include <string>

#include "MenuFixture.h"
#include "platform/core/Scene.h"
#include "shell/LevelHandler.h"

namespace test {
namespace {

// Opens the real "Level" scene with chosen progress counts and checks which of its eight tiles are
// open, what a press on their controls does, and how a rewarded play of a locked level starts and
// ends. Screen boots the game and sets the mode and counts before the scene starts; Looks then
// reads the tiles back as one character each. Slot turns a zero-based level index into the
// one-based scene path, so 2 gives "Canvas/Levels/Level3".
std::string Slot(int level) {
    return "Canvas/Levels/Level" + std::to_string(level + 1);
}

class LevelHandlerTest : public MenuFixture {
protected:
    // Opens level selection for `mode`, with `count` completed levels in every mode.
    LevelHandler& Screen(int32_t mode, int32_t count) {
        // The callback runs after the boot but before the scene change, so the level screen starts
        // with the mode and counts already in place.
        OpenScene("Level", [&](GameManager& gm) {
            gm.Mode = mode;
            gm.Gdata->M0LevelCompleted = gm.Gdata->M1LevelCompleted = gm.Gdata->M2LevelCompleted =
                count;
        });
        return *LevelHandler::instance.Get();
    }
    // "1" for each open level (level control shown and pressable, watch control hidden), "0" for
    // each locked one (level control hidden and not pressable, watch control shown); "?" for a mix.
    std::string Looks() {
        std::string s;
        for (int i = 0; i < 8; ++i) {
            ph::Button* level = ButtonAt(Slot(i) + "/LevelBtn");
            bool shown = Active(Slot(i) + "/LevelBtn"), watch = Active(Slot(i) + "/WatchBtn");
            bool pressable = level && level->interactable;
            if (shown && pressable && !watch)
                s += '1';
            else if (!shown && !pressable && watch)
                s += '0';
            else
                s += '?';
        }
        return s;
    }
};

TEST_F(LevelHandlerTest, LevelsUpToTheCompletedCountAreOpenWhateverTheStoredCount) {
    struct Case {
        const char* what;
        int32_t mode, count;
        const char* looks;
    };
    // Levels with an index from 0 up to the count are open, so 3 opens four tiles and 7 already
    // opens all eight. Larger counts add nothing and INT32_MAX must not wrap round. A negative
    // count, or a mode outside 0 to 2, leaves even the first level locked.
    const Case cases[] = {
        {"a fresh record", 0, 0, "10000000"},
        {"three completed", 1, 3, "11110000"},
        {"all but the last completed", 2, 7, "11111111"},
        {"every level completed", 0, 8, "11111111"},
        {"a count far past the levels", 1, 1000, "11111111"},
        {"the largest count", 2, INT32_MAX, "11111111"},
        {"a negative count", 0, -1, "00000000"},
        {"the smallest count", 1, INT32_MIN, "00000000"},
        {"a mode past the end", 3, 5, "00000000"},
        {"a negative mode", -1, 5, "00000000"},
    };
    for (const Case& c : cases) {
        Screen(c.mode, c.count);
        EXPECT_EQ(Looks(), c.looks) << c.what;
        Shutdown();
    }
}

TEST_F(LevelHandlerTest, OnlyTheChosenModesCountDecides) {
    // The counts differ so that reading the wrong one shows: the 2 of mode 1 opens three tiles,
    // where 7 would open eight and 0 only one.
    OpenScene("Level", [](GameManager& gm) {
        gm.Mode = 1;
        gm.Gdata->M0LevelCompleted = 7;
        gm.Gdata->M1LevelCompleted = 2;
        gm.Gdata->M2LevelCompleted = 0;
    });
    EXPECT_EQ(Looks(), "11100000");
}

TEST_F(LevelHandlerTest, AnOpenLevelClicksChoosesItAndOffersAnInterstitial) {
    Screen(0, 3);
    // Must come before the click, because it runs a frame and clears the log in which the
    // interstitial request is counted.
    WithoutAds();
    ASSERT_TRUE(Click(Slot(2) + "/LevelBtn"));
    EXPECT_EQ(Manager().LevelSelected, 2);
    EXPECT_FALSE(Manager().ChangingSceneFromMainMenu);
    EXPECT_FALSE(Manager().TempGameplay);
    EXPECT_EQ(EffectsSounding(), 1);
    EXPECT_EQ(CountLogged("skipped GameManager.LevelSelectionAd"), 1);
    Frames(1);
    EXPECT_EQ(engine->ActiveScene()->name(), "Loading");
}

TEST_F(LevelHandlerTest, ALockedLevelPlaysTheLockSoundAndCannotBeChosen) {
    Screen(0, 0);
    // The Locked child takes presses of its own and only sounds, while the hidden level control
    // refuses the press.
    ASSERT_TRUE(Click(Slot(4) + "/WatchBtn/Locked"));
    EXPECT_EQ(EffectsSounding(), 1);
    EXPECT_FALSE(Click(Slot(4) + "/LevelBtn"));
    Frames(1);
    EXPECT_EQ(engine->ActiveScene()->name(), "Level");
}

TEST_F(LevelHandlerTest, ARewardedVideoGivesOneTemporaryPlayThatIsClearedOnTheNextVisit) {
    LevelHandler& screen = Screen(0, 0);
    ASSERT_TRUE(Click(Slot(5) + "/WatchBtn"));
    // The press only remembers the level; it becomes the selected one when the reward arrives.
    EXPECT_EQ(screen.WatchSelectedLevel, 5);
    Frames(1);
    EXPECT_EQ(engine->ActiveScene()->name(), "Level") << "nothing changes until the reward";
    EXPECT_FALSE(Manager().TempGameplay);

    WithoutAds();
    // Called directly, in place of a video that has been watched to its end.
    Manager().OnWatchVideoReward();
    EXPECT_TRUE(Manager().TempGameplay);
    EXPECT_EQ(Manager().LevelSelected, 5);
    EXPECT_EQ(CountLogged("skipped GameManager.LevelSelectionAd"), 1)
        << "the interstitial, as for a click";
    Frames(1);
    EXPECT_EQ(engine->ActiveScene()->name(), "Loading");

    // Winning the temporary play records nothing.
    ClearLog();
    Manager().WinLevel(5);
    EXPECT_EQ(Manager().Gdata->M0LevelCompleted, 0);
    EXPECT_FALSE(Logged("GameData Saved"));

    // This second visit to level selection drops the temporary flag as it starts, so only the
    // first tile is open again.
    Manager().ChangeScene("Level", false);
    Frames(2);
    EXPECT_FALSE(Manager().TempGameplay);
    EXPECT_EQ(Looks(), "10000000");
}

TEST_F(LevelHandlerTest, BackClicksAndReturnsToModeSelection) {
    Screen(2, 1);
    ASSERT_TRUE(Click("Canvas/BackBtn"));
    EXPECT_EQ(EffectsSounding(), 1);
    Frames(1);
    EXPECT_EQ(engine->ActiveScene()->name(), "ModeSelection");
    EXPECT_FALSE(Manager().ChangingSceneFromMainMenu);
}

}  // namespace
}  // namespace test
