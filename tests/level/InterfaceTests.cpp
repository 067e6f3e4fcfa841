// InterfaceTests.cpp -- the in-level controls: pause, leaving the level, the bird-noise tool.
#include "LevelFixture.h"
#include "characters/EnemyAI.h"
#include "platform/anim/Animator.h"
#include "platform/ui/Canvas.h"

namespace test {
namespace {

// Calls the level's UI handlers, or presses its buttons, on a running scene and checks what
// follows in the panels, clock, manager and task count. Pausing swaps the HUD for the pause panel
// and slows the clock, and resuming or leaving has to bring full speed back. The bird-noise tests
// first finish one task, because the press counts for the one after it.
class InterfaceTest : public LevelFixture {
protected:
    bool HudOn() { return Find("HUD")->GetComponent<ph::Canvas>()->enabled(); }
};

TEST_F(InterfaceTest, PauseAndResume) {
    Play(0, 1);
    EXPECT_TRUE(HudOn());
    Ui().PauseBtn();
    EXPECT_TRUE(Active("Panels/PausePanel"));
    EXPECT_FALSE(HudOn());
    // Paused time crawls rather than stops: the scale is small but not zero.
    EXPECT_FLOAT_EQ(engine->clock().timeScale, 0.0001f);
    EXPECT_TRUE(Manager().GamePaused);
    Ui().ResumeBtn();
    EXPECT_FALSE(Active("Panels/PausePanel"));
    EXPECT_TRUE(HudOn());
    EXPECT_FLOAT_EQ(engine->clock().timeScale, 1.0f);
}

TEST_F(InterfaceTest, RestartNextAndMainMenuLeaveAtFullSpeed) {
    struct Case {
        const char* control;
        const char* scene;
        int level;
    };
    // Each case starts from mode 1, level 4, so only the next button changes the level, to 5; the
    // mode stays 1 for all three.
    for (Case c : {Case{"RestartBtn", "GamePlay", 4}, Case{"NextBtn", "GamePlay", 5},
                   Case{"MainMenuBtn", "MainMenu", 4}}) {
        Play(1, 4);
        // Pausing first slows the clock, so finding full speed afterwards proves that the control
        // itself restored it.
        Ui().PauseBtn();
        std::string control = c.control;
        if (control == "RestartBtn") Ui().RestartBtn();
        if (control == "NextBtn") Ui().NextBtn();
        if (control == "MainMenuBtn") Ui().MainMenuBtn();
        // A scene switch takes effect on the following frame.
        Frames(1);
        EXPECT_EQ(engine->ActiveScene()->name(), c.scene) << c.control;
        EXPECT_FLOAT_EQ(engine->clock().timeScale, 1.0f) << c.control;
        EXPECT_EQ(Manager().LevelSelected, c.level) << c.control;
        EXPECT_EQ(Manager().Mode, 1) << c.control;
        Shutdown();
    }
}

TEST_F(InterfaceTest, TheStartHookClicksOnceAndRegistersOneBirdNoiseListener) {
    // The level is opened without skipping the opening shot, so only the start hooks have run. A
    // second listener would run the bird noise twice on one press.
    OpenLevel(2, 3);
    EXPECT_EQ(Ui().BirdNoiseBtn.Get()->onClick.ListenerCount(), 1u);
}

TEST_F(InterfaceTest, TheBirdNoiseDistractsTheFirstTeacherAndCompletesOneTask) {
    Play(2, 3);
    // A teacher holding class, as the level's first teacher.
    ph::GameObject* teacher = engine->CreateObject("Teacher");
    auto* anim = teacher->AddComponent<ph::Animator>();
    anim->triggers = {"Walk", "Run", "Call", "Caught"};
    anim->Awake();
    auto* ai = teacher->AddComponent<EnemyAI>();
    ai->TeachingChk = true;
    ai->currentState = EnemyAI::EnemyStates::Teaching;
    // The new teacher goes to the front because the bird noise acts on the first one in the
    // record.
    Record().Teacher.insert(Record().Teacher.begin(), teacher);
    ph::GameObject* props = Record().PropContainer.Get();
    // Tops the container up to two children: one present adds one, two or more add none. The added
    // ones start inactive, so finding them active later shows that the press revealed them.
    for (int i = props->ChildCount(); i < 2; ++i) {
        ph::GameObject* c = engine->CreateObject("Prop");
        c->SetParent(props);
        c->SetActive(false);
    }
    Level().TaskDone();  // the sneak into the bedroom: the bird noise is the next task
    ph::Button* bird = Ui().BirdNoiseBtn.Get();
    bird->gameObject()->SetActive(true);
    bird->Press();
    EXPECT_FALSE(ai->TeachingChk);
    EXPECT_EQ(ai->currentState, EnemyAI::EnemyStates::Chasing);
    EXPECT_EQ(anim->TriggerCount("Run"), 1);
    EXPECT_FALSE(bird->gameObject()->activeSelf());
    EXPECT_TRUE(props->GetChild(0)->activeSelf());
    EXPECT_TRUE(props->GetChild(1)->activeSelf());
    // One task came from TaskDone and one from the press.
    EXPECT_EQ(Level().TaskNO, 2);
}

TEST_F(InterfaceTest, TheBirdNoiseWithNoTeacherStillCountsItsTaskAndSaysWhy) {
    Play(2, 3);
    // With the list empty the press has no first teacher to send running, yet the count must still
    // go from 1 to 2 so that the level can go on.
    Record().Teacher.clear();  // a level with nobody to distract
    Level().TaskDone();
    ph::Button* bird = Ui().BirdNoiseBtn.Get();
    bird->gameObject()->SetActive(true);
    bird->Press();
    EXPECT_EQ(Level().TaskNO, 2);
    EXPECT_TRUE(Logged("no teacher distracted"));
}

}  // namespace
}  // namespace test
