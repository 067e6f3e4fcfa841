// ResultSequenceTests.cpp -- the win and loss sequences: awards, saves, reveals, pauses.
#include <functional>

#include "LevelFixture.h"
#include "characters/EnemyAI.h"
#include "level/Marker_PropHandler.h"
#include "platform/physics/CharacterController.h"
#include "platform/prefs/JsonRecord.h"
#include "platform/prefs/Prefs.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"
#include "services/SoundManager.h"

namespace test {
namespace {

// Starts wins and losses through the interface calls, the task list, zones and catches, then steps
// the game and reads the panels, the log and the player's record. That record exists twice, live
// in the manager and as saved JSON, and several tests depend on the difference between them. The
// first result to start owns the run, and later entries must leave awards, sounds and panels
// alone. Many results begin seconds after their cause, so the order of the calls and the waits
// between them decide which one is first.
class ResultTest : public LevelFixture {
protected:
    ph::GameObject* WinContent() { return Find("Panels/LevelCompletePanel")->GetChild(0); }
    // Reads the record back from the preferences instead of the manager, which separates what was
    // saved from what has only changed in memory.
    GameData Stored() {
        GameData g;
        ph::RecordFromJson(g, engine->prefs().GetString("GameData", ""));
        return g;
    }
    // Runs the win sequence from its start; returns the seconds until the game paused.
    double TimeToPause() {
        // Measures game time, which practically stops once the pause sets in. The 20 s limit ends
        // the loop if the pause never comes, and the result is then far from any expected time.
        double start = engine->clock().time;
        Ui().OpenLevelComplete();
        while (engine->clock().timeScale > 0.5f && engine->clock().time - start < 20) Frames(1);
        return engine->clock().time - start;
    }
    // Effects still sounding on the sound player's foreground channel.
    int EffectsSounding() { return Sounds()->Foreground()->oneShotCount(); }
    // The stored number is one more than the index of the level won: winning level 5 gives 6, and
    // 0 means that no level of the mode is recorded.
    int Completed(int mode) {
        GameData& g = *Manager().Gdata;
        return mode == 0 ? g.M0LevelCompleted : mode == 1 ? g.M1LevelCompleted : g.M2LevelCompleted;
    }
    // Every task of the level but the last `left` done.
    void FinishTasks(int left = 0) {
        while (Level().TaskNO < static_cast<int>(Record().Tasks.size()) - left) Level().TaskDone();
    }
    // The player walks into the zone at `path`.
    void Enter(const char* path) {
        ph::GameObject* zone = Find(path);
        ASSERT_NE(zone, nullptr) << path;
        auto* body = Find("Player")->GetComponent<ph::CharacterController>();
        // Calls the zone's handler directly with the player's body. The player is not moved, so
        // neither the route to the zone nor its collider is tested here.
        zone->GetComponent<Marker_PropHandler>()->OnTriggerEnter(*body);
    }
    void Catch() {
        ph::GameObject* teacher = Record().Teacher.at(0).Get();
        // Only begins the catch; the loss follows 2 s later, so the caller must let time run. The
        // level needs at least one teacher, as at(0) throws on an empty list.
        teacher->GetComponent<EnemyAI>()->Caught();
    }
    std::string LossTitle() {
        return Find("Panels/LevelFailed/Content/Title")->GetComponent<ph::Text>()->text;
    }
};

TEST_F(ResultTest, AWinRevealsThreeElementsOrTwoOnTheLastLevelAndPausesOnTime) {
    struct Case {
        int mode, level;
        bool temp;
        bool nextShown;
        double pauseAt;
    };
    // Levels run from 0 to 7. Level 5 has a next level, so a third element grows in and the pause
    // comes at 3.8 s. The last level and a temporary run show two elements and pause 0.2 s
    // earlier.
    for (Case c : {Case{1, 5, false, true, 3.8}, Case{1, 7, false, false, 3.6},
                   Case{0, 3, true, false, 3.6}}) {
        Play(c.mode, c.level, c.temp);
        double t = TimeToPause();
        EXPECT_NEAR(t, c.pauseAt, 0.05) << c.mode << "/" << c.level;
        ph::GameObject* content = WinContent();
        EXPECT_FLOAT_EQ(content->localScale().x, 1);
        EXPECT_FLOAT_EQ(content->GetChild(0)->localScale().x, 1);
        EXPECT_FLOAT_EQ(content->GetChild(1)->localScale().x, 1);
        EXPECT_EQ(content->GetChild(2)->localScale().x == 1.0f, c.nextShown)
            << c.mode << "/" << c.level;
        // Paused means a time scale of 0.0001, not zero, so a comparison with zero would miss it.
        EXPECT_FLOAT_EQ(engine->clock().timeScale, 0.0001f);
        Shutdown();
    }
}

TEST_F(ResultTest, AWinRecordsAndSavesTheLevelButItsAwardWaitsForTheNextSave) {
    Play(1, 5);
    GameData& g = *Manager().Gdata;
    // g refers to the live record, which the win changes at once, so the old amounts have to be
    // copied first.
    int coins = g.Coins, score = g.TotalScores;
    Ui().OpenLevelComplete();
    int shown = Ui().Counter.Get()->score();
    EXPECT_GE(shown, 2000);
    EXPECT_LE(shown, 2999);
    EXPECT_EQ(g.TotalScores, score + shown);
    EXPECT_GE(g.Coins - coins, 30);
    EXPECT_LE(g.Coins - coins, 39);
    EXPECT_EQ(g.M1LevelCompleted, 6);
    GameData stored = Stored();
    EXPECT_EQ(stored.M1LevelCompleted, 6);
    // The win saves the level with the totals from before the award, although the live record
    // already holds the new score. A loss differs: its award is part of what it saves.
    EXPECT_EQ(stored.TotalScores, score) << "the award is stored by the next save";
}

TEST_F(ResultTest, BothPanelsCountTheLabelledScoreAndCoinsUpToTheAward) {
    struct Case {
        bool win;
        const char* panel;
    };
    for (Case c : {Case{true, "Panels/LevelCompletePanel"}, Case{false, "Panels/LevelFailed"}}) {
        Play(0, 2);
        GameData& g = *Manager().Gdata;
        const int score = g.TotalScores, coins = g.Coins;
        if (c.win)
            Ui().OpenLevelComplete();
        else
            Ui().OpenLevelFail();
        // The totals receive the whole award as soon as the result starts, before the panel opens.
        // The counting checked below is display only and must end on these amounts.
        const int scoreAward = g.TotalScores - score, coinsAward = g.Coins - coins;
        EXPECT_FALSE(Active("Panels/ScoreBadge")) << c.panel << ": hidden until the panel opens";
        while (!Active(c.panel) && engine->clock().time < 10) Frames(1);
        ASSERT_TRUE(Active("Panels/ScoreBadge")) << c.panel;
        const double opened = engine->clock().time;
        ph::GameObject* badge = Find("Panels/ScoreBadge");
        ph::GameObject* content = Find(c.panel)->GetChild(0);
        EXPECT_FLOAT_EQ(badge->localScale().x, content->localScale().x) << "grows with the panel";
        auto text = [&](const char* path) { return Find(path)->GetComponent<ph::Text>()->text; };
        EXPECT_EQ(text("Panels/ScoreBadge/ScoreColumn/ScoreLabel"), "Score") << c.panel;
        EXPECT_EQ(text("Panels/ScoreBadge/CoinsColumn/CoinsLabel"), "Coins") << c.panel;
        EXPECT_EQ(Ui().ScoreWinText.Get(), Ui().Counter.Get()->ScoreText.Get());
        Seconds(0.4);
        // About a second is needed for the full count, so 0.4 s after opening the number must lie
        // strictly between zero and the award.
        const int midScore = std::stoi(Ui().ScoreWinText.Get()->text);
        EXPECT_LT(midScore, scoreAward) << c.panel << ": still counting";
        EXPECT_GT(midScore, 0) << c.panel;
        EXPECT_LE(std::stoi(text("Panels/ScoreBadge/CoinsColumn/CoinsText")), coinsAward);
        while (Ui().Counter.Get()->counting() && engine->clock().time - opened < 3) Frames(1);
        EXPECT_NEAR(engine->clock().time - opened, 1.0, 0.05) << c.panel << ": about a second";
        EXPECT_EQ(Ui().ScoreWinText.Get()->text, std::to_string(scoreAward)) << c.panel;
        EXPECT_EQ(text("Panels/ScoreBadge/CoinsColumn/CoinsText"), std::to_string(coinsAward))
            << c.panel;
        Seconds(8);  // paused: the amounts stay
        EXPECT_FLOAT_EQ(badge->localScale().x, 1) << c.panel;
        EXPECT_EQ(Ui().ScoreWinText.Get()->text, std::to_string(scoreAward)) << c.panel;
        EXPECT_EQ(g.TotalScores - score, scoreAward) << c.panel << ": the award is given once";
        Shutdown();
    }
}

TEST_F(ResultTest, ATemporaryWinAwardsButNeitherRecordsNorSaves) {
    Play(0, 4, true);
    GameData& g = *Manager().Gdata;
    int coins = g.Coins;
    Ui().OpenLevelComplete();
    EXPECT_GT(g.Coins, coins);
    EXPECT_EQ(g.M0LevelCompleted, 0);
    // The absent key shows that nothing was saved at all, so the added coins exist only in memory.
    EXPECT_FALSE(engine->prefs().HasKey("GameData"));
}

TEST_F(ResultTest, ALossAwardsSavesBeforeThePanelAndLetsTheCountdownRun) {
    Play(0, 2);
    GameData& g = *Manager().Gdata;
    float left = Countdown()->timeLeft;
    Ui().OpenLevelFail();
    int shown = Ui().Counter.Get()->score();
    // Comparing with the whole balance works because this run starts with no coins, so everything
    // in the record is the award of 5 to 9.
    EXPECT_EQ(Ui().Counter.Get()->coins(), g.Coins);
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

TEST_F(ResultTest, TwoCatchesInARowGiveOneAwardOnePanelAndOneLossClip) {
    Play(0, 2);
    Seconds(1);  // the clicks of the level start have ended
    int sounding = EffectsSounding();
    GameData& g = *Manager().Gdata;
    Ui().OpenLevelFail();
    int coins = g.Coins;
    Ui().OpenLevelFail();
    EXPECT_EQ(g.Coins, coins);
    // A save writes this line, so its count is the number of saves.
    EXPECT_EQ(CountLogged("GameData Saved In PlayerPrefs"), 1);
    EXPECT_EQ(EffectsSounding(), sounding + 1) << "one loss clip";
}

TEST_F(ResultTest, ACatchHeldForSecondsStartsOneLossWithOneClip) {
    Play(1, 2);
    Seconds(1);
    int sounding = EffectsSounding();
    // The teacher stands on the player: every tick catches, each catch calls the loss 2 s later.
    ph::GameObject* teacher = Record().Teacher.at(0).Get();
    // Each pass schedules its own delayed loss, so many fall due close together. The first may
    // start the sequence and the others must find the run already lost.
    for (int i = 0; i < 120; ++i) {
        teacher->GetComponent<EnemyAI>()->Caught();
        Frames(1);
    }
    Seconds(1.5);
    EXPECT_EQ(Ui().result(), std::string("lost"));
    EXPECT_EQ(EffectsSounding(), sounding + 1) << "one loss clip for one loss";
    EXPECT_FALSE(Logged("mixer channels are busy"));
    EXPECT_EQ(CountLogged("GameData Saved In PlayerPrefs"), 1);
}

TEST_F(ResultTest, ASecondWinEntryPlaysNothingAndRepeatsNothing) {
    Play(0, 5);
    Seconds(1);
    int sounding = EffectsSounding();
    Ui().OpenLevelComplete();
    Ui().OpenLevelComplete();
    Ui().ActiveLevelCompleteCutCam();
    // The count matches parts of lines, so the longer line is counted too. The two further
    // entries, one of them through the closing shot, must add nothing to it.
    EXPECT_EQ(CountLogged("win"), 2) << "\"win\" and \"winnn...\" once each";
    EXPECT_EQ(CountLogged("winnnnnnnnnnnnnnnnnnnn"), 1);
    EXPECT_EQ(EffectsSounding(), sounding + 1) << "one win clip";
}

// The first result sequence to start owns the run. Each loss path is started while a win is
// pending (after the last task, during the pliers' delayed win, during the front-door entrance):
// the loss runs to its panel with working controls, names its cause, and the win that follows is
// dropped: no record of the level, no win award, no win panel, no pause over the loss panel.
TEST_F(ResultTest, ALossThatStartsWhileAWinIsPendingOwnsTheRun) {
    struct Case {
        const char* name;
        int mode, level;
        std::function<void()> play;
        const char* title;
    };
    const Case cases[] = {
        {"a Teachers zone after the last task", 1, 1,
         [this] {
             FinishTasks();
             Seconds(1);
             Enter("Levels/Mode1/L1/Props/WakeZone");
         },
         "Spotted!"},
        {"a catch landing after the last task", 1, 2,
         [this] {
             // The loss is due at 2 s. The tasks are finished at 0.5 s and their win follows 2 s
             // later, at 2.5 s, so the loss starts first by half a second.
             Catch();  // the loss comes 2 s later
             Seconds(0.5);
             FinishTasks();
         },
         "Caught!"},
        {"the loss shot after the last task", 0, 3,
         [this] {
             Level().LooseCutCam();  // the loss comes 2.02 s later
             Seconds(0.5);
             FinishTasks();
         },
         "Caught!"},
        {"No thanks during the front-door entrance", 0, 0,
         [this] {
             // The countdown runs out after 1 s and opens the video offer, well before the
             // entrance wins at 7 s. Declining the offer is what loses the run.
             Countdown()->timeLeft = 1;
             Enter("Levels/Mode0/L0/Props/key");  // wins 7 s later
             Seconds(1.5);
             ASSERT_TRUE(Active("Panels/WatchVideoPanel"));
             Ui().NoThanks();
         },
         "Time's up!"},
        {"the countdown's second run-out during the front-door entrance", 0, 0,
         [this] {
             Countdown()->timeLeft = 0.5f;
             Seconds(1);
             // The first run-out only offers the video. Accepting it uses up that offer, so the
             // run-out set up on the next line loses directly, without a panel to answer.
             Ui().OnWatchVideoSuccessful();  // 40 s more; the next run-out loses
             Countdown()->timeLeft = 1;
             Enter("Levels/Mode0/L0/Props/key");
         },
         "Time's up!"},
        {"a catch during the pliers' delayed win", 2, 6,
         [this] {
             // Four tasks less two leaves two done, which makes the cut the task in turn.
             FinishTasks(2);  // the cut is the third of four tasks
             // The player is not aiming at the wire box here, so the tool has to be shown by hand
             // before it can be pressed.
             Find("HUD/Tools/PlierBtn")->SetActive(true);
             ASSERT_TRUE(Find("HUD/Tools/PlierBtn")->GetComponent<ph::Button>()->Press());
             Seconds(1);
             Catch();
         },
         "Caught!"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Play(c.mode, c.level);
        c.play();
        Seconds(20);
        EXPECT_EQ(Ui().result(), std::string("lost"));
        EXPECT_FALSE(Logged("winnnnnnnnnnnnnnnnnnnn"));
        // Proves that the pending win did come due and was refused. Without this check, a win that
        // never fired would pass the other expectations as well.
        EXPECT_TRUE(Logged("win entry dropped: the run is already lost"));
        EXPECT_EQ(Completed(c.mode), 0);
        GameData stored = Stored();
        EXPECT_EQ(stored.M0LevelCompleted + stored.M1LevelCompleted + stored.M2LevelCompleted, 0);
        EXPECT_FALSE(Active("Panels/LevelCompletePanel"));
        EXPECT_TRUE(Active("Panels/LevelFailed"));
        EXPECT_FLOAT_EQ(Find("Panels/LevelFailed/Content/Buttons")->localScale().x, 1)
            << "controls shown";
        EXPECT_EQ(LossTitle(), c.title);
        auto* restart =
            Find("Panels/LevelFailed/Content/Buttons/RestartBtn")->GetComponent<ph::Button>();
        EXPECT_TRUE(restart->Press());
        Frames(2);
        EXPECT_FLOAT_EQ(engine->clock().timeScale, 1) << "the restart left the pause";
        Shutdown();
        // Clears this case's lines, which could otherwise satisfy or spoil the log checks of the
        // next one.
        ClearLog();
    }
}

TEST_F(ResultTest, ALossAfterTheWinEntryIsDropped) {
    Play(1, 1);  // a closing shot of 4.22 s follows the win entry
    FinishTasks();
    // The win entry comes 2 s after the last task, so at 2.5 s the closing shot is still running.
    // The run is already won although no panel is open, and a loss must be refused from this
    // moment on.
    Seconds(2.5);
    Enter("Levels/Mode1/L1/Props/WakeZone");
    Ui().OpenLevelFail();
    Seconds(10);
    EXPECT_EQ(Ui().result(), std::string("won"));
    EXPECT_TRUE(Logged("loss dropped: the run is already won"));
    EXPECT_FALSE(Active("Panels/LevelFailed"));
    EXPECT_TRUE(Active("Panels/LevelCompletePanel"));
    EXPECT_EQ(Completed(1), 2);
}

TEST_F(ResultTest, TheLossPanelNamesTheCauseAndHintsCloseWhenAResultStarts) {
    struct Case {
        const char* name;
        std::function<void()> lose;
        // Null for the win, which has no loss panel whose title could be read.
        const char* title;
    };
    const Case cases[] = {
        {"a catch", [this] { Ui().OpenLevelFail(); }, "Caught!"},
        {"the countdown", [this] { Ui().LoseLevel(UIManager::LossCause::TimeOut); }, "Time's up!"},
        {"a teacher's zone", [this] { Ui().LoseLevel(UIManager::LossCause::Spotted); }, "Spotted!"},
        {"a win", [this] { Ui().ActiveLevelCompleteCutCam(); }, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Play(1, 0);
        Find("Panels/RemotePanel")->SetLocalScale(ph::Vec3{1, 1, 1});  // "Remote found: tap Songs!"
        ASSERT_TRUE(Active("Panels/RemotePanel"));
        c.lose();
        // Checked before any frame has run, so the hint must be closed within the call that starts
        // the result.
        EXPECT_FALSE(Active("Panels/RemotePanel"));
        if (c.title) {
            Seconds(3);
            EXPECT_EQ(LossTitle(), c.title);
        }
        Shutdown();
    }
}

}  // namespace
}  // namespace test
