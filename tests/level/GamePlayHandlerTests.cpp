// GamePlayHandlerTests.cpp -- the level controller: set-up by mode and level, the opening shot,
// footsteps, tasks and the hand-over to the win sequence.
#include <algorithm>

#include "LevelFixture.h"
#include "level/CollectableObjects.h"
#include "level/TaskEntryPop.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

namespace test {
namespace {

// Adds nothing to the base; it gives these tests a suite name of their own.
class GamePlayHandlerTest : public LevelFixture {};

TEST_F(GamePlayHandlerTest, EachModeStartsInItsEnvironmentAndTheFirstMansionLevelOutside) {
    struct Case {
        int mode, level;
        const char* active;
        std::vector<const char*> inactive;
    };
    // Mode and environment numbers match except in the first row: mode 0 level 0 is played in
    // M2_Env, while levels 1 and 7 of that mode use M0_Env.
    const Case cases[] = {
        {0, 0, "M2_Env", {"M0_Env", "M1_Env"}}, {0, 1, "M0_Env", {"M1_Env", "M2_Env"}},
        {0, 7, "M0_Env", {"M1_Env", "M2_Env"}}, {1, 4, "M1_Env", {"M0_Env", "M2_Env"}},
        {2, 5, "M2_Env", {"M0_Env", "M1_Env"}},
    };
    for (const Case& c : cases) {
        // Opens the level without skipping, so the checks below see it during the opening shot.
        OpenLevel(c.mode, c.level);
        EXPECT_TRUE(Active(c.active)) << c.mode << "/" << c.level;
        for (const char* off : c.inactive)
            EXPECT_FALSE(Active(off)) << c.mode << "/" << c.level << " " << off;
        EXPECT_TRUE(Record().PropContainer.Get()->activeSelf());
        EXPECT_TRUE(Record().StartCutCam.Get()->activeSelf());
        EXPECT_FALSE(Active("Player")) << "the player waits for the opening shot";
        // The objective's text sits on the panel's first child.
        ph::Text* objective =
            Find("Panels/ObjectivePanelStart")->GetChild(0)->GetComponent<ph::Text>();
        EXPECT_EQ(objective->text, Record().ObjectiveText);
        Shutdown();
    }
}

TEST_F(GamePlayHandlerTest, TheOpeningShotLastsItsTableLengthThenPlayStarts) {
    OpenLevel(1, 2);  // 7.03 s
    EXPECT_FLOAT_EQ(Level().startCamLength(), 7.03f);
    // The two waits bracket the shot's end: 6.9 s is just short of 7.03, and 0.2 s more makes 7.1.
    Seconds(6.9);
    EXPECT_FALSE(Active("Player"));
    EXPECT_FALSE(Active("Countdown"));
    Seconds(0.2);
    EXPECT_TRUE(Active("Player"));
    EXPECT_TRUE(Active("Countdown"));
    EXPECT_FALSE(Active("Panels/ObjectivePanelStart"));
    EXPECT_FALSE(Record().StartCutCam.Get()->activeSelf());
    // Starting play puts the first task's text on the HUD.
    EXPECT_EQ(Ui().TaskText.Get()->text, Record().TasksText[0]);
    EXPECT_TRUE(Record().Props[0].Get()->activeSelf())
        << "the level's task list is one of its props";
}

TEST_F(GamePlayHandlerTest, SkipStartsPlayOnceAndTheShotsOwnEndDoesNothing) {
    OpenLevel(0, 0);  // an 11.01 s opening shot
    Seconds(1);
    Ui().SkipBtnClick();
    EXPECT_TRUE(Active("Player"));
    ph::GameObject* player = Find("Player");
    // A second start would put the player back on the start spot, so a place away from it makes
    // that visible.
    player->SetPosition(ph::Vec3(195, 0, 25));  // walk away from the start spot
    // With the second before the skip this makes 13 s, well past the 11.01 s at which the shot
    // would have ended by itself.
    Seconds(12);
    EXPECT_NEAR(player->Position().z, 25, 0.5) << "play did not start a second time";
    // One line a second gives 12. A second series begun at the shot's own end would have added to
    // that in the last two seconds.
    EXPECT_EQ(CountLogged("FootSteps"), 12) << "one footstep series, not two";
}

TEST_F(GamePlayHandlerTest, FootstepMarkersAdvanceOncePerSecondThroughAll59) {
    Play(0, 1);
    double start = engine->clock().time;
    // Gives the index of the one marker that is on. If several are on it gives their number
    // negated, for example -2 for two, which matches no expected marker.
    auto shown = [&] {
        int on = -1, count = 0;
        for (int i = 0; i < 59; ++i)
            if (Level().FootStep[i].Get()->activeSelf()) on = i, ++count;
        return count == 1 ? on : -count;
    };
    struct Case {
        double at;
        int marker;
    };
    // Markers run from 0 to 58 and the series begins at 1, so 57.35 s shows 58, 58.35 s wraps to 0
    // and 59.35 s is back at 1. The 0.35 keeps each sample clear of the moment of change.
    for (Case c : {Case{0.35, 1}, Case{1.35, 2}, Case{57.35, 58}, Case{58.35, 0}, Case{59.35, 1}}) {
        while (engine->clock().time - start < c.at) Frames(1);
        EXPECT_EQ(shown(), c.marker) << "at " << c.at << " s";
    }
}

TEST_F(GamePlayHandlerTest, TasksTickInOrderAndTheLastFreezesTheCountdownAndHandsOverOnce) {
    Play(0, 1);
    // A reference, so the changes below reach the level being played and not a copy.
    GameLevels& r = Record();
    // Three tasks, whatever the level's own content says.
    while (r.Tasks.size() < 3) r.Tasks.push_back(r.Tasks.back());
    // Cuts a longer list, so that the third TaskDone is the last one whatever the level holds.
    r.Tasks.resize(3);
    while (r.TasksText.size() < 3) r.TasksText.push_back("another task");
    auto image = [&](size_t i) { return r.Tasks[i].Get()->GetComponent<ph::Image>()->color; };
    // Each call greys the current entry and moves the HUD on to the next task's text.
    Level().TaskDone();
    EXPECT_EQ(image(0), ph::Color::Grey());
    EXPECT_NE(image(1), ph::Color::Grey());
    EXPECT_EQ(Ui().TaskText.Get()->text, r.TasksText[1]);
    Level().TaskDone();
    EXPECT_EQ(Ui().TaskText.Get()->text, r.TasksText[2]);
    // Read before the last task, so a countdown that went on ticking afterwards would show.
    float before = Countdown()->timeLeft;
    Level().TaskDone();
    EXPECT_EQ(image(2), ph::Color::Grey());
    EXPECT_FALSE(Active("Countdown"));
    Seconds(1);
    EXPECT_FLOAT_EQ(Countdown()->timeLeft, before) << "the countdown froze";
    Level().TaskDone();  // after the last: nothing
    // Stays at the number of tasks: the extra call neither counts further nor reaches past the end
    // of the list.
    EXPECT_EQ(Level().TaskNO, 3);
    // Together with the second above this makes 2.1 s, just past the two seconds between the last
    // task and the win.
    Seconds(1.1);
    EXPECT_FALSE(Active("Player")) << "the win entry took the player off";
    EXPECT_TRUE(Record().EndCutCam.Get()->activeSelf()) << "closing shot of mode 0 level 1";
}

TEST_F(GamePlayHandlerTest, ADoneTaskPopsItsEntryShowsItsTickAndLeavesItGrey) {
    Play(0, 1);
    // Uses at(), so a level without tasks throws here instead of reading past the end. A second
    // entry is optional and may be null.
    ph::GameObject* entry = Record().Tasks.at(0).Get();
    ph::GameObject* second = Record().Tasks.size() > 1 ? Record().Tasks[1].Get() : nullptr;
    auto* pop = entry->GetComponent<TaskEntryPop>();
    ASSERT_NE(pop, nullptr);
    ph::Text* label = pop->Label.Get();
    ph::GameObject* tick = pop->Tick.Get();
    ASSERT_NE(label, nullptr);
    ASSERT_NE(tick, nullptr);
    // Label colour and entry scale are kept from before the task is done, because the pop has to
    // return to exactly these.
    const ph::Color labelColor = label->color;
    const ph::Vec3 scale = entry->localScale();
    EXPECT_FALSE(tick->activeSelf()) << "no tick before the task is done";
    // An idle second shows that the effect waits for TaskDone and does not play when the level
    // opens.
    Seconds(1);
    EXPECT_FALSE(pop->playing()) << "nothing plays before TaskDone";
    EXPECT_EQ(entry->localScale(), scale);

    Level().TaskDone();
    EXPECT_TRUE(pop->playing());
    EXPECT_TRUE(tick->activeSelf());
    EXPECT_EQ(entry->GetComponent<ph::Image>()->color, ph::Color::Grey()) << "grey at once";
    float biggest = 0;
    bool flashed = false;
    // Looks at a stretch of frames and keeps the peak, because the frame in which the entry is
    // largest or the label changes is not fixed here.
    for (int i = 0; i < 30; ++i) {
        Frames(1);
        // Relative to the entry's own scale, so 1 means unchanged and 1.05 a swelling of five
        // percent.
        biggest = std::max(biggest, entry->localScale().x / scale.x);
        flashed = flashed || !(label->color == labelColor);
    }
    EXPECT_GT(biggest, 1.05f) << "the entry swells";
    EXPECT_TRUE(flashed) << "the label flashes";
    if (second) {
        EXPECT_FALSE(second->GetComponent<TaskEntryPop>()->playing()) << "only this entry";
    }

    // Long enough for the effect to finish. Size and label colour are restored, while the grey and
    // the tick remain as the lasting marks of a done task.
    Seconds(1);
    EXPECT_FALSE(pop->playing());
    EXPECT_EQ(entry->localScale(), scale) << "back to its own size";
    EXPECT_EQ(label->color, labelColor) << "label back to its own colour";
    EXPECT_EQ(entry->GetComponent<ph::Image>()->color, ph::Color::Grey());
    EXPECT_TRUE(tick->activeSelf());
    EXPECT_FLOAT_EQ(tick->localScale().x, 1) << "the tick settles at full size";
}

TEST_F(GamePlayHandlerTest, APauseDuringTheTwoSecondsBeforeTheWinDelaysIt) {
    Play(1, 0);
    // The last of these calls starts the two seconds before the win. TaskDone leaves the list's
    // size alone, so the loop ends.
    for (size_t i = 0; i < Record().Tasks.size(); ++i) Level().TaskDone();
    Seconds(1);
    Manager().isGamePaused(true);
    // Only the second before the pause counts towards the two, so these five must not bring the
    // win. The 1.1 s after resuming complete them.
    Seconds(5);
    EXPECT_TRUE(Active("Player")) << "2 s of game time have not passed";
    Manager().isGamePaused(false);
    Seconds(1.1);
    EXPECT_FALSE(Active("Player"));
}

TEST_F(GamePlayHandlerTest, AClosingShotWithNoListedLengthEndsAtTheNextFrame) {
    Play(1, 3);
    // A newly made object has no entry in the table of shot lengths. It starts inactive, so seeing
    // it active later proves that the closing shot switched it on.
    ph::GameObject* shot = engine->CreateObject("Extra shot");
    shot->SetActive(false);
    Record().EndCutCam = shot;
    Ui().ActiveLevelCompleteCutCam();
    EXPECT_TRUE(shot->activeSelf());
    // Enough for the shot to be switched off again; without a listed length it must not hold up
    // the win.
    Frames(2);
    EXPECT_FALSE(shot->activeSelf());
    EXPECT_TRUE(Logged("winnnnnnnnnnnnnnnnnnnn"));
}

TEST_F(GamePlayHandlerTest, InOneLevelThePlayerCannotInteractAtAll) {
    Play(2, 3);
    // The component itself is disabled while the player object stays in play.
    auto* hands = Find("Player/Eyes")->GetComponent<CollectableObjects>();
    EXPECT_FALSE(hands->enabled());
    Shutdown();
    // The level before it serves as the counterexample. The component is looked up again, since
    // the earlier pointer belongs to the run that was shut down.
    Play(2, 2);
    EXPECT_TRUE(Find("Player/Eyes")->GetComponent<CollectableObjects>()->enabled());
}

TEST_F(GamePlayHandlerTest, IndicesOutsideTheCatalogueGoBackToTheMainMenu) {
    // Valid modes are 0 to 2 and valid levels 0 to 7. Each pair has one index out of range, just
    // past the end or negative, and the other one valid.
    for (auto [mode, level] :
         {std::pair{3, 0}, std::pair{0, 8}, std::pair{-1, 0}, std::pair{1, -2}}) {
        OpenLevel(mode, level);
        // Leaves time for the change of scene, which need not be finished when OpenLevel returns.
        Frames(2);
        EXPECT_EQ(engine->ActiveScene()->name(), "MainMenu") << mode << "/" << level;
        EXPECT_TRUE(Logged("returning to the main menu"));
        Shutdown();
        // Otherwise the message of one case would satisfy the check of the next.
        ClearLog();
    }
}

}  // namespace
}  // namespace test
