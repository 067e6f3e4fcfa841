// GameManagerTests.cpp -- recording wins, pause and focus, reward routing, single instance.
#include "GameFixture.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "shell/GameManager.h"
#include "shell/LevelHandler.h"
#include "shell/PersistentDataManager.h"

namespace test {
namespace {

// Tests that call Manager start from a booted game with an empty log, so the lines they count come
// from their own actions.
class GameManagerTest : public GameFixture {
protected:
    // Boots on each call, so a loop gets a new manager for each case and must not keep the
    // reference from the one before. The frame comes before instance is read, and the log is
    // cleared last to drop the lines of the boot.
    GameManager& Manager() {
        Boot();
        Frames(1);
        ClearLog();
        return *GameManager::instance.Get();
    }
};

// A win sets the mode's count to level + 1 when that is higher than before: count 2 and level 3
// give 4, while count 4 and level 1 stay at 4. The save happens even without a raise, except in a
// temporary play, which changes and saves nothing.
TEST_F(GameManagerTest, WinLevelRaisesTheModesCountOnlyForTheFrontierAndAlwaysSaves) {
    struct Case {
        const char* what;
        int32_t mode, before, level;
        bool temp;
        int32_t after;
        // The logged name is one above the mode's number: mode 1 logs "mode2".
        const char* line;  // expected "modeN" line, or nullptr
        bool saves;
    };
    const Case cases[] = {
        {"the next level of mode 1", 1, 2, 3, false, 4, "mode2", true},
        {"a replay of an earlier level", 1, 4, 1, false, 4, nullptr, true},
        {"the first level of mode 0", 0, 0, 0, false, 1, "mode1", true},
        {"the frontier level itself", 2, 5, 5, false, 6, "mode3", true},
        {"a temporary play", 2, 1, 6, true, 1, nullptr, false},
        {"a mode outside 0 to 2", 5, 0, 0, false, 0, nullptr, true},
    };
    for (const Case& c : cases) {
        GameManager& gm = Manager();
        int32_t* counts[] = {&gm.Gdata->M0LevelCompleted, &gm.Gdata->M1LevelCompleted,
                             &gm.Gdata->M2LevelCompleted};
        gm.Mode = c.mode;
        gm.TempGameplay = c.temp;
        // A mode outside 0 to 2 has no count of its own, so the first one is watched in its place
        // and must stay unchanged.
        int32_t& count = *counts[c.mode >= 0 && c.mode < 3 ? c.mode : 0];
        count = c.before;
        gm.WinLevel(c.level);
        EXPECT_EQ(count, c.after) << c.what;
        // Looks for all three names, so a line for the wrong mode fails as well as a missing one.
        for (const char* line : {"mode1", "mode2", "mode3"}) {
            bool expected = c.line && std::string(c.line) == line;
            EXPECT_EQ(CountLogged(line) > 0, expected) << c.what << ": " << line;
        }
        EXPECT_EQ(Logged("GameData Saved In PlayerPrefs"), c.saves) << c.what;
    }
}

TEST_F(GameManagerTest, PauseAndFocusDriveTheTimeScale) {
    GameManager& gm = Manager();
    struct Step {
        const char* action;
        float scale;
        bool paused;
    };
    // The steps run in order on one manager, and each starts from the state the last one left.
    // Gaining focus during a pause keeps the time slowed; only resume ends it. Losing focus while
    // playing slows the time without setting GamePaused, so gaining it again restores 1.
    const Step steps[] = {
        {"pause", 0.0001f, true}, {"focus lost", 0.0001f, true},  {"focus gained", 0.0001f, true},
        {"resume", 1.0f, false},  {"focus lost", 0.0001f, false}, {"focus gained", 1.0f, false},
    };
    for (const Step& s : steps) {
        std::string a = s.action;
        if (a == "pause")
            gm.isGamePaused(true);
        else if (a == "resume")
            gm.isGamePaused(false);
        else
            engine->SetFocus(a == "focus gained");
        EXPECT_FLOAT_EQ(engine->clock().timeScale, s.scale) << a;
        EXPECT_EQ(gm.GamePaused, s.paused) << a;
    }
}

TEST_F(GameManagerTest, ChangeSceneRecordsWhetherItCameFromTheMainMenu) {
    GameManager& gm = Manager();
    gm.ChangeScene("Loading", true);
    EXPECT_TRUE(gm.ChangingSceneFromMainMenu);
    // The flag is set within the call, but the new scene is checked only after a frame has run.
    Frames(1);
    EXPECT_EQ(engine->ActiveScene()->name(), "Loading");
    gm.ChangeScene("GamePlay", false);
    EXPECT_FALSE(gm.ChangingSceneFromMainMenu);
}

TEST_F(GameManagerTest, ARewardWithNoScreenWaitingForItIsDroppedWithOneLine) {
    GameManager& gm = Manager();
    gm.OnWatchVideoReward();
    EXPECT_EQ(CountLogged("no live LevelHandler instance"), 1);
}

// The reward takes the level from the level selection's WatchSelectedLevel, marks the play as
// temporary and goes on to Loading. LevelSelectionStart ends the temporary state, so the grant
// does not carry over to a level chosen afterwards.
TEST_F(GameManagerTest, ARewardOnLevelSelectionGrantsOneTemporaryPlay) {
    GameManager& gm = Manager();
    ph::GameObject* go = engine->CreateObject("Levels");
    auto* levels = go->AddComponent<LevelHandler>();
    levels->WatchSelectedLevel = 5;
    gm.OnWatchVideoReward();
    EXPECT_TRUE(gm.TempGameplay);
    EXPECT_EQ(gm.LevelSelected, 5);
    Frames(1);
    EXPECT_EQ(engine->ActiveScene()->name(), "Loading");
    gm.LevelSelectionStart();
    EXPECT_FALSE(gm.TempGameplay);
}

TEST_F(GameManagerTest, ALaterCopyOfTheManagersRemovesItselfAndTheFirstStays) {
    GameManager& first = Manager();
    PersistentDataManager* firstData = PersistentDataManager::instance.Get();
    ph::GameObject* dup = engine->CreateObject("GameManager (copy)");
    dup->AddComponent<GameManager>();
    dup->AddComponent<PersistentDataManager>();
    // The object is expected to be destroyed in the next frame, after which the plain pointer must
    // not be used. The Ref can still be asked and then gives null.
    ph::Ref<ph::GameObject> dupRef(dup);
    Frames(1);
    EXPECT_FALSE(dupRef.Get());
    EXPECT_EQ(GameManager::instance.Get(), &first);
    EXPECT_EQ(PersistentDataManager::instance.Get(), firstData);
}

// IsInvoking is true while a delayed call is waiting and false once it has run. At two seconds
// only the ads call is gone; one second later the banner call is gone too.
TEST_F(GameManagerTest, AdsLoadTwoSecondsAndBannersThreeSecondsAfterTheBootScreenStarts) {
    Boot();
    Frames(1);
    GameManager& gm = *GameManager::instance.Get();
    EXPECT_TRUE(gm.IsInvoking("LoadAds"));
    EXPECT_TRUE(gm.IsInvoking("ShowBannerFirstLoadingScene"));
    Seconds(2.0);
    EXPECT_FALSE(gm.IsInvoking("LoadAds"));
    EXPECT_TRUE(gm.IsInvoking("ShowBannerFirstLoadingScene"));
    Seconds(1.0);
    EXPECT_FALSE(gm.IsInvoking("ShowBannerFirstLoadingScene"));
}

}  // namespace
}  // namespace test
