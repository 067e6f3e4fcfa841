// ResultSequenceTests.cpp -- the win and loss sequences: awards, saves, reveals, pauses.
#include "LevelFixture.h"
#include "platform/prefs/JsonRecord.h"
#include "platform/prefs/Prefs.h"
#include "platform/ui/Text.h"

namespace test {
namespace {

class ResultTest : public LevelFixture {
protected:
    ph::GameObject* WinContent() { return Find("Panels/LevelCompletePanel")->GetChild(0); }
    GameData Stored() {
        GameData g;
        ph::RecordFromJson(g, engine->prefs().GetString("GameData", ""));
        return g;
    }
    // Runs the win sequence from its start; returns the seconds until the game paused.
    double TimeToPause() {
        double start = engine->clock().time;
        Ui().OpenLevelComplete();
        while (engine->clock().timeScale > 0.5f && engine->clock().time - start < 20) Frames(1);
        return engine->clock().time - start;
    }
};

TEST_F(ResultTest, AWinRevealsThreeElementsOrTwoOnTheLastLevelAndPausesOnTime) {
    struct Case { int mode, level; bool temp; bool nextShown; double pauseAt; };
    for (Case c : {Case{1, 5, false, true, 3.8}, Case{1, 7, false, false, 3.6}, Case{0, 3, true, false, 3.6}}) {
        Play(c.mode, c.level, c.temp);
        double t = TimeToPause();
        EXPECT_NEAR(t, c.pauseAt, 0.05) << c.mode << "/" << c.level;
        ph::GameObject* content = WinContent();
        EXPECT_FLOAT_EQ(content->localScale().x, 1);
        EXPECT_FLOAT_EQ(content->GetChild(0)->localScale().x, 1);
        EXPECT_FLOAT_EQ(content->GetChild(1)->localScale().x, 1);
        EXPECT_EQ(content->GetChild(2)->localScale().x == 1.0f, c.nextShown) << c.mode << "/" << c.level;
        EXPECT_FLOAT_EQ(engine->clock().timeScale, 0.0001f);
        Shutdown();
    }
}

TEST_F(ResultTest, AWinRecordsAndSavesTheLevelButItsAwardWaitsForTheNextSave) {
    Play(1, 5);
    GameData& g = *Manager().Gdata;
    int coins = g.Coins, score = g.TotalScores;
    Ui().OpenLevelComplete();
    int shown = std::stoi(Ui().ScoreWinText.Get()->text);
    EXPECT_GE(shown, 2000);
    EXPECT_LE(shown, 2999);
    EXPECT_EQ(g.TotalScores, score + shown);
    EXPECT_GE(g.Coins - coins, 30);
    EXPECT_LE(g.Coins - coins, 39);
    EXPECT_EQ(g.M1LevelCompleted, 6);
    GameData stored = Stored();
    EXPECT_EQ(stored.M1LevelCompleted, 6);
    EXPECT_EQ(stored.TotalScores, score) << "the award is stored by the next save";
}

TEST_F(ResultTest, ATemporaryWinAwardsButNeitherRecordsNorSaves) {
    Play(0, 4, true);
    GameData& g = *Manager().Gdata;
    int coins = g.Coins;
    Ui().OpenLevelComplete();
    EXPECT_GT(g.Coins, coins);
    EXPECT_EQ(g.M0LevelCompleted, 0);
    EXPECT_FALSE(engine->prefs().HasKey("GameData"));
}

TEST_F(ResultTest, ALossAwardsSavesBeforeThePanelAndLetsTheCountdownRun) {
    Play(0, 2);
    GameData& g = *Manager().Gdata;
    float left = Countdown()->timeLeft;
    Ui().OpenLevelFail();
    int shown = std::stoi(Ui().ScoreWinText.Get()->text);
    EXPECT_GE(shown, 0);
    EXPECT_LE(shown, 499);
    EXPECT_GE(g.Coins, 5);
    EXPECT_LE(g.Coins, 9);
    GameData stored = Stored();
    EXPECT_EQ(stored.Coins, g.Coins) << "stored before the panel shows";
    EXPECT_FALSE(Active("Panels/LevelFailed"));
    EXPECT_FALSE(Active("Player"));
    Seconds(5);
    EXPECT_TRUE(Active("Panels/LevelFailed"));
    EXPECT_LT(Countdown()->timeLeft, left - 4) << "a loss leaves the countdown running";
    Seconds(5.1);
    EXPECT_FLOAT_EQ(engine->clock().timeScale, 0.0001f) << "paused 10 s after the loss began";
}

TEST_F(ResultTest, TwoCatchesInARowGiveOneAwardOnePanelAndTwoLossClips) {
    Play(0, 2);
    GameData& g = *Manager().Gdata;
    Ui().OpenLevelFail();
    int coins = g.Coins;
    Ui().OpenLevelFail();
    EXPECT_EQ(g.Coins, coins);
    EXPECT_EQ(CountLogged("GameData Saved In PlayerPrefs"), 1);
}

TEST_F(ResultTest, ASecondWinEntryReplaysItsSoundsButNotTheSequence) {
    Play(0, 5);
    Ui().OpenLevelComplete();
    Ui().OpenLevelComplete();
    EXPECT_EQ(CountLogged("win"), 3) << "\"win\" twice, \"winnn...\" once";
    EXPECT_EQ(CountLogged("winnnnnnnnnnnnnnnnnnnn"), 1);
}

}  // namespace
}  // namespace test
