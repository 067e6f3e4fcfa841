// ControlSettingsTests.cpp -- the settings panel's control rows: each press stored, applied to
// the input at once and kept across a restart; damaged stored texts; the back key's table.
#include <functional>

#include "MenuFixture.h"
#include "characters/EnemyAI.h"
#include "level/FirstHints.h"
#include "level/GamePlayHandler.h"
#include "level/Subtitles.h"
#include "platform/core/Haptics.h"
#include "platform/core/Input.h"
#include "platform/graphics/GraphicsQuality.h"
#include "platform/prefs/Prefs.h"
#include "platform/present/InputMapper.h"
#include "platform/render/InputEvent.h"
#include "platform/ui/Text.h"
#include "shell/BackKey.h"
#include "shell/ControlSettings.h"

namespace test {
namespace {

// The settings panel: the control rows in its left column (Controls), the display and comfort
// rows in its right one (Display).
constexpr const char* kControls = "Canvas/SettingPanel/Frame/Content/";

// Lets a test compare the three places where a setting must agree: the live input state, the label
// on the panel and the text in the store. Each helper looks its object up anew through the current
// engine, so it stays usable after a Shutdown and Boot inside one test.
class ControlSettingsTest : public MenuFixture {
protected:
    ph::InputState& In() { return engine->input(); }
    // The path is relative to the panel's content, so it starts with Controls/ or Display/. A
    // missing object and an object without a Text both give "(none)", which makes a comparison
    // fail with a readable value instead of reading through null.
    std::string Shown(const std::string& path) {
        ph::GameObject* go = At(kControls + path);
        auto* text = go ? go->GetComponent<ph::Text>() : nullptr;
        return text ? text->text : "(none)";
    }
    // The fallback text tells a key that was never written from one that holds an empty text,
    // which some of the damaged cases below store on purpose.
    std::string Stored(const char* key) { return engine->prefs().GetString(key, "(absent)"); }
};

// One setting and the presses that lead to its new value, counted from the default. The same row
// is checked in two runs: the one with the presses, and the next one, which has only the store to
// go by.
struct SettingCase {
    const char* key;
    const char* button;  // under the panel's content (Controls/ or Display/)
    int presses;
    const char* stored;
    const char* valueText;  // the same
    // Gets the input state as an argument because it is called once for each of the two runs, and
    // the second run has a new engine. The subtitles rows ignore the argument and ask Subtitles
    // instead.
    std::function<bool(const ph::InputState&)> applied;
};

// The presses start from the defaults, so a row shows the step or the order of choices.
// Sensitivity starts at 1 and moves by 0.25: two presses up give 1.5, one down gives 0.75. Stick
// size goes from Medium to Large, then wraps to Small. For stick_side, "Left" names the hand and
// not the place of the stick: it puts the stick on the right.
const SettingCase kCases[] = {
    {"look_sensitivity", "Controls/Sensitivity/UpBtn", 2, "1.5", "Controls/Sensitivity/Value",
     [](const ph::InputState& in) { return in.lookSensitivity == 1.5f; }},
    {"look_sensitivity", "Controls/Sensitivity/DownBtn", 1, "0.75", "Controls/Sensitivity/Value",
     [](const ph::InputState& in) { return in.lookSensitivity == 0.75f; }},
    {"invert_look", "Controls/Invert/ToggleBtn", 1, "On", "Controls/Invert/ToggleBtn/Label",
     [](const ph::InputState& in) { return in.invertLook; }},
    {"invert_look", "Controls/Invert/ToggleBtn", 2, "Off", "Controls/Invert/ToggleBtn/Label",
     [](const ph::InputState& in) { return !in.invertLook; }},
    {"stick_side", "Controls/Stick/ToggleBtn", 1, "Left", "Controls/Stick/ToggleBtn/Label",
     [](const ph::InputState& in) { return in.stickOnRight; }},
    {"vibration", "Controls/Vibration/ToggleBtn", 1, "Off", "Controls/Vibration/ToggleBtn/Label",
     [](const ph::InputState& in) { return !in.vibration && !ph::Haptics::Pulse(in, 100); }},
    {"stick_size", "Display/StickSize/ToggleBtn", 1, "Large", "Display/StickSize/ToggleBtn/Label",
     [](const ph::InputState& in) { return in.stickScale == 1.35f; }},
    {"stick_size", "Display/StickSize/ToggleBtn", 2, "Small", "Display/StickSize/ToggleBtn/Label",
     [](const ph::InputState& in) { return in.stickScale == 0.75f; }},
    {"subtitles", "Display/Subtitles/ToggleBtn", 1, "Off", "Display/Subtitles/ToggleBtn/Label",
     [](const ph::InputState&) { return !Subtitles::On(); }},
    {"subtitles", "Display/Subtitles/ToggleBtn", 2, "On", "Display/Subtitles/ToggleBtn/Label",
     [](const ph::InputState&) { return Subtitles::On(); }},
};

// Each case uses two runs. The first presses the button and checks store, input and label; the
// second boots from the store alone, with no press. The label is not compared with a fixed text:
// the one seen in the first run must come back in the second.
TEST_F(ControlSettingsTest, EachPressIsStoredAppliedAtOnceShownAndKeptAcrossARestart) {
    for (const SettingCase& c : kCases) {
        SCOPED_TRACE(std::string(c.button) + " x" + std::to_string(c.presses));
        OpenScene("MainMenu");
        ASSERT_TRUE(Click("Canvas/MainPanel/SettingsBtn"));
        Seconds(1.3);
        const std::string before = Shown(c.valueText);
        for (int i = 0; i < c.presses; ++i) ASSERT_TRUE(Click(kControls + std::string(c.button)));
        EXPECT_EQ(Stored(c.key), c.stored);
        EXPECT_TRUE(c.applied(In())) << "applied in the same frame as the press";
        const std::string shown = Shown(c.valueText);
        EXPECT_NE(shown, "");
        // The engine has to go down and come up again here, otherwise the next check would only
        // see the state that the press left in memory.
        Shutdown();
        Boot();
        // One frame after the boot and before the panel is opened, so the value must have been
        // applied by the start of the game and not by the panel reading its rows.
        Frames(1);
        EXPECT_TRUE(c.applied(In())) << "applied from the store at the start of the next run";
        Manager().ChangeScene("MainMenu", false);
        Frames(2);
        ASSERT_TRUE(Click("Canvas/MainPanel/SettingsBtn"));
        Frames(1);
        EXPECT_EQ(Shown(c.valueText), shown) << "the panel shows the stored choice";
        engine->prefs().DeleteKey(c.key);  // the next case starts from the default
        Shutdown();
    }
}

// Twelve presses are more than the range holds. At 0.25 a press, 1 would climb to 4 without a
// limit but stops at 3, and from there twelve presses down would reach 0 but stop at 0.5. Both the
// stored text and the applied value are held to the lower end.
TEST_F(ControlSettingsTest, TheSensitivityStopsAtItsEndsWhileTogglesWrap) {
    OpenScene("MainMenu");
    ASSERT_TRUE(Click("Canvas/MainPanel/SettingsBtn"));
    Frames(1);
    for (int i = 0; i < 12; ++i) Click(kControls + std::string("Controls/Sensitivity/UpBtn"));
    EXPECT_EQ(Stored("look_sensitivity"), "3");
    EXPECT_EQ(Shown("Controls/Sensitivity/Value"), "3x");
    for (int i = 0; i < 12; ++i) Click(kControls + std::string("Controls/Sensitivity/DownBtn"));
    EXPECT_EQ(Stored("look_sensitivity"), "0.5");
    EXPECT_EQ(In().lookSensitivity, 0.5f);
}

// Each case writes the bad text in one run and reads it in two later ones. The first of those
// opens the panel and checks the value and the label; the second only boots, and its log is
// counted.
TEST_F(ControlSettingsTest, ADamagedOrUnknownStoredTextReadsAsTheDefaultWithOneLine) {
    struct Case {
        const char* key;
        const char* stored;
        const char* valueText;
        const char* shown;
        std::function<bool(const ph::InputState&)> isDefault;
    };
    // The rows cover different kinds of damage: a word where a number belongs, a number out of
    // range, an empty text, a stray control character and an unknown or differently written
    // choice. "1e9" goes back to the default of 1 and is not pulled to the upper end of 3; "True"
    // does not count as "On".
    const Case cases[] = {
        {"look_sensitivity", "fast", "Controls/Sensitivity/Value", "1x",
         [](const ph::InputState& in) { return in.lookSensitivity == 1; }},
        {"look_sensitivity", "1e9", "Controls/Sensitivity/Value", "1x",
         [](const ph::InputState& in) { return in.lookSensitivity == 1; }},
        {"invert_look", "", "Controls/Invert/ToggleBtn/Label", "Off",
         [](const ph::InputState& in) { return !in.invertLook; }},
        {"stick_side", "LEFT\x01", "Controls/Stick/ToggleBtn/Label", "Right-handed",
         [](const ph::InputState& in) { return !in.stickOnRight; }},
        {"vibration", "maybe", "Controls/Vibration/ToggleBtn/Label", "On",
         [](const ph::InputState& in) { return in.vibration; }},
        {"stick_size", "huge", "Display/StickSize/ToggleBtn/Label", "Medium",
         [](const ph::InputState& in) { return in.stickScale == 1; }},
        {"subtitles", "True", "Display/Subtitles/ToggleBtn/Label", "On",
         [](const ph::InputState&) { return Subtitles::On(); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.key) + " = " + c.stored);
        Boot();
        engine->prefs().SetString(c.key, c.stored);
        // The text was written after this run had already applied its settings, so a new run is
        // needed for it to be read at boot.
        Shutdown();
        ClearLog();
        OpenScene("MainMenu");  // the boot applies the store, then the panel reads it again
        EXPECT_TRUE(c.isDefault(In()));
        ASSERT_TRUE(Click("Canvas/MainPanel/SettingsBtn"));
        Frames(1);
        EXPECT_EQ(Shown(c.valueText), c.shown);
        // Drops the lines of the run that opened the panel, so the count below covers the
        // following boot alone.
        ClearLog();
        Boot();
        Frames(1);
        EXPECT_EQ(CountLogged(std::string("Setting ") + c.key + " \""), 1) << "one line a run";
        EXPECT_EQ(Stored(c.key), c.stored) << "reading leaves the store alone";
        // The store outlives Shutdown. A bad text left here would add its own line and value to a
        // later case.
        engine->prefs().DeleteKey(c.key);
        Shutdown();
    }
}

// Steps the setting through the ControlSettings component rather than a button, which allows a
// step backwards as well. The result is read from the global graphics quality, not from the input
// state.
TEST_F(ControlSettingsTest, TheGraphicsQualityIsStoredAppliedAtOnceAndKeptAcrossARestart) {
    using Q = ph::GraphicsQuality;
    struct Case {
        // The sign gives the direction and the size gives the number of single steps.
        int steps;  // from the default, medium
        const char* stored;
        Q applied;
    };
    // The choices form a ring of low, medium and high. From medium, one step gives high, two wrap
    // to low, three come back to medium, and one step back gives low. The three-step case still
    // expects "medium" in the store, so arriving at the default is written like any other choice.
    const Case cases[] = {
        {1, "high", Q::High}, {2, "low", Q::Low}, {-1, "low", Q::Low}, {3, "medium", Q::Medium}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.steps) + " steps");
        OpenScene("MainMenu");
        EXPECT_EQ(ph::CurrentGraphicsQuality(), Q::Medium) << "nothing stored: the default";
        ph::GameObject* controls = At(std::string(kControls) + "Controls");
        auto* settings = controls ? controls->GetComponent<ControlSettings>() : nullptr;
        ASSERT_NE(settings, nullptr);
        for (int i = 0; i < std::abs(c.steps); ++i)
            settings->Step(std::string(kGraphicsQualityKey), c.steps < 0 ? -1 : 1);
        EXPECT_EQ(Stored("graphics_quality"), c.stored);
        EXPECT_EQ(ph::CurrentGraphicsQuality(), c.applied) << "applied with the press";
        Shutdown();
        Boot();
        Frames(1);
        EXPECT_EQ(ph::CurrentGraphicsQuality(), c.applied) << "from the store in the next run";
        // The next case expects medium at its start and counts its steps from there.
        engine->prefs().DeleteKey("graphics_quality");
        Shutdown();
    }
}

// The choices must match exactly: "HIGH" in capitals and the number "2" are as unknown as "ultra"
// or an empty text. The quality is checked both with the panel open and after a plain boot.
TEST_F(ControlSettingsTest, ADamagedGraphicsQualityReadsAsMediumWithOneLineARun) {
    for (const char* damaged : {"ultra", "HIGH", "", "2"}) {
        SCOPED_TRACE(damaged);
        Boot();
        engine->prefs().SetString("graphics_quality", damaged);
        Shutdown();
        OpenScene("MainMenu");
        ASSERT_TRUE(Click("Canvas/MainPanel/SettingsBtn"));
        Frames(1);
        EXPECT_EQ(ph::CurrentGraphicsQuality(), ph::GraphicsQuality::Medium);
        // Only the boot that follows may count; the run above has read the same bad text already.
        ClearLog();
        Boot();
        Frames(1);
        EXPECT_EQ(ph::CurrentGraphicsQuality(), ph::GraphicsQuality::Medium);
        EXPECT_EQ(CountLogged("Setting graphics_quality \""), 1) << "one line a run";
        EXPECT_EQ(Stored("graphics_quality"), damaged) << "reading leaves the store alone";
        engine->prefs().DeleteKey("graphics_quality");
        Shutdown();
    }
}

// Needs no engine, as the choice depends on the frame time alone. The cases sit close to both
// borders: 7 ms is still high and 7.5 ms is medium; 10 ms is still medium and 10.5 ms is low.
TEST(GraphicsQualityChoice, TheFirstRunsFrameTimePicksTheQuality) {
    using Q = ph::GraphicsQuality;
    const struct {
        // Given in milliseconds for reading; the call below divides by 1000 because the function
        // takes seconds.
        double ms;
        Q quality;
    } cases[] = {{3, Q::High},    {7, Q::High},   {7.5, Q::Medium},
                 {10, Q::Medium}, {10.5, Q::Low}, {80, Q::Low}};
    for (const auto& c : cases)
        EXPECT_EQ(ph::QualityForFrameTime(c.ms / 1000.0), c.quality) << c.ms << " ms";
}

// Calls TaskDone and Caught directly instead of playing a prank and a chase, so the pulses counted
// come from those two calls and no level play is needed.
TEST_F(ControlSettingsTest, ACatchAndAPrankDonePulseOnlyWhileVibrationIsOn) {
    struct Case {
        const char* stored;  // vibration
        // With vibration on, one pulse for the prank and one for the catch make 2.
        int pulses;          // for one prank done and one catch
    };
    const Case cases[] = {{"On", 2}, {"Off", 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored);
        Boot();
        engine->prefs().SetString("vibration", c.stored);
        Shutdown();
        OpenScene("GamePlay");
        // Only the difference from this count is compared, so pulses sent earlier, also by the
        // previous case, do not matter.
        const int before = ph::Haptics::Sent();
        ASSERT_NE(GamePlayHandler::instance.Get(), nullptr);
        GamePlayHandler::instance.Get()->TaskDone();
        auto teachers = engine->FindComponents(ph::RecordOf<EnemyAI>(), true);
        ASSERT_FALSE(teachers.empty());
        static_cast<EnemyAI*>(teachers.front())->Caught();
        EXPECT_EQ(ph::Haptics::Sent() - before, c.pulses);
        Shutdown();
    }
}

class BackKeyTest : public MenuFixture {
protected:
    // Holds the key for one frame, so that the game sees it down, and then runs a frame with it
    // up. Without the release a second call would not be a new press, and tests here press back
    // several times in a row.
    void PressBack(const char* key = "escape") {
        engine->input().SetKey(key, true);
        Frames(1);
        engine->input().SetKey(key, false);
        Frames(1);
    }
};

// Back depends on what is open. With a panel over the menu it closes that panel and returns to the
// main one; on the bare main panel it asks whether to leave.
TEST_F(BackKeyTest, OnTheMainMenuBackClosesTheOpenPanelOrOpensTheExitPanel) {
    struct Case {
        const char* openWith;  // a button of the main panel, or null
        const char* panel;     // shown before back
        bool panelAfter;       // still shown after back
        const char* shownAfter;
    };
    const Case cases[] = {
        {"Canvas/MainPanel/SettingsBtn", "Canvas/SettingPanel", false, "Canvas/MainPanel"},
        {"Canvas/MainPanel/InfoBtn", "Canvas/InfoPanel", false, "Canvas/MainPanel"},
        {"Canvas/MainPanel/ExitBtn", "Canvas/ExitPanel", false, "Canvas/MainPanel"},
        {nullptr, "Canvas/MainPanel", false, "Canvas/ExitPanel"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.panel);
        OpenScene("MainMenu");
        if (c.openWith) {
            ASSERT_TRUE(Click(c.openWith));
        }
        Seconds(1.3);
        ASSERT_TRUE(Active(c.panel));
        // Uses both key names across the cases: "escape" where a panel was opened, "back" on the
        // bare main panel.
        PressBack(c.openWith ? "escape" : "back");
        Seconds(1.3);
        EXPECT_EQ(Active(c.panel), c.panelAfter);
        EXPECT_TRUE(Active(c.shownAfter));
        Shutdown();
    }
}

// Sends controller events through an InputMapper instead of setting a key, so the way from the B
// button to the back action is covered too.
TEST_F(BackKeyTest, AControllersBGoesBackThroughTheInputMapping) {
    struct Case {
        const char* openWith;  // a button of the main panel, or null
        const char* shownAfter;
    };
    const Case cases[] = {
        {"Canvas/MainPanel/SettingsBtn", "Canvas/MainPanel"},  // a panel closes
        {nullptr, "Canvas/ExitPanel"},                         // the exit question opens
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.shownAfter);
        OpenScene("MainMenu");
        // Built after OpenScene for each case, because it is tied to the engine of the current
        // run.
        ph::InputMapper mapper(*engine, {});
        if (c.openWith) {
            ASSERT_TRUE(Click(c.openWith));
        }
        Seconds(1.3);
        ph::InputEvent b;
        b.type = ph::InputEventType::ControllerButtonDown;
        b.control = "b";
        mapper.Handle(b);
        // A frame has to run between button down and button up, or the game would never see the
        // button held.
        Frames(1);
        b.type = ph::InputEventType::ControllerButtonUp;
        mapper.Handle(b);
        Seconds(1.3);
        EXPECT_TRUE(Active(c.shownAfter));
        EXPECT_TRUE(Logged("Back: ")) << "the back table acted";
        Shutdown();
    }
}

// While a hint is showing, back belongs to the hint: it moves from hint_walk to hint_look, marks
// the first as seen and leaves the pause panel closed.
TEST_F(BackKeyTest, InALevelBackGoesOnFromAFirstTimeHint) {
    useHintStore = true;
    OpenScene("GamePlay", [](GameManager& gm) { gm.LevelSelected = 0; });
    Seconds(0.2);
    // The briefing covers the start of the level and has to be gone before the first hint is
    // checked.
    ASSERT_TRUE(Click("Panels/ObjectivePanelStart/SkipBtn"));
    Frames(2);
    ASSERT_EQ(FirstHints::instance.Get()->showing(), "hint_walk");
    PressBack("back");
    EXPECT_EQ(FirstHints::instance.Get()->showing(), "hint_look") << "back goes on, not to pause";
    EXPECT_FALSE(Active("Panels/PausePanel"));
    EXPECT_EQ(engine->prefs().GetString("hint_walk", ""), "Seen");
}

// The rows name scenes and buttons as plain text, so renaming an object in a scene would still
// compile and leave back without effect. Each row's scene is opened and its button looked up for
// that reason.
TEST_F(BackKeyTest, EveryRowNamesAButtonOfItsScene) {
    for (const BackKeyRow& row : BackKey::Rows()) {
        SCOPED_TRACE(std::string(row.scene) + " " + std::string(row.button));
        OpenScene(std::string(row.scene));
        ph::GameObject* go = engine->Find(row.button);
        ASSERT_NE(go, nullptr);
        EXPECT_NE(go->GetComponent<ph::Button>(), nullptr);
        Shutdown();
    }
}

TEST_F(BackKeyTest, InALevelBackPausesThenResumes) {
    OpenScene("GamePlay");
    Seconds(0.2);
    // The briefing is handled only if it is up, so the rest of the test works with or without it.
    if (Active("Panels/ObjectivePanelStart/CloseBtn")) {
        PressBack();  // the briefing is a panel: back closes it
        Seconds(0.5);
        EXPECT_FALSE(Active("Panels/ObjectivePanelStart/CloseBtn"));
    }
    Seconds(12);  // the opening fly-over
    ASSERT_TRUE(Active("HUD/PauseBtn"));
    // The same key does both: the first press opens the pause panel and the second, with the panel
    // open, closes it.
    PressBack();
    EXPECT_TRUE(Active("Panels/PausePanel"));
    PressBack();
    EXPECT_FALSE(Active("Panels/PausePanel"));
}

}  // namespace
}  // namespace test
