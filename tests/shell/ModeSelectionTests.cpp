// ModeSelectionTests.cpp -- stepping through the modes at the ends, choosing one, going back.
#include <climits>
#include <vector>

#include "MenuFixture.h"
#include "platform/core/Scene.h"
#include "shell/ModeSelection.h"

namespace test {
namespace {

// Checks the screen where the player steps through the modes, chooses one or goes back. Screen
// opens the scene with a given mode set on the game manager, and the tests then call the screen's
// methods or click its buttons. They compare three results: the manager's mode number, the cards
// that are active, and the log lines written when a screen report is skipped. A scene change shows
// after one further frame, so the click tests step once before they read the active scene.
class ModeSelectionTest : public MenuFixture {
protected:
    ModeSelection& Screen(int32_t mode) {
        OpenScene("ModeSelection", [mode](GameManager& gm) { gm.Mode = mode; });
        // The front element is taken unchecked, so the scene must hold a ModeSelection. The
        // reference belongs to the running engine and must be fetched again after Shutdown.
        return *static_cast<ModeSelection*>(
            engine->FindComponents(ph::RecordOf<ModeSelection>(), false).front());
    }
    // Which of the three mode cards are shown, as "010".
    std::string Shown() {
        std::string s;
        for (int i = 0; i < 3; ++i)
            s += Active("Canvas/Modes/Mode" + std::to_string(i)) ? '1' : '0';
        return s;
    }
    int Reports() { return CountLogged("skipped GameAnalyticsManager.GA_CharacterSelection"); }
};

TEST_F(ModeSelectionTest, NextAndPreviousStopAtTheEndsAndOnlyNextReportsTheScreen) {
    struct Step {
        const char* press;  // "next" or "previous"
        int32_t mode;
        const char* shown;
        // Counted within one case: the second case expects 1 although the first has already made
        // 3, so each case must begin with no counted lines.
        int reports;  // screen reports so far
    };
    struct Case {
        const char* what;
        int32_t start;
        std::vector<Step> steps;
    };
    // Next from -5 gives -4, which matches no card, hence "000", while previous from -5 lands on
    // 0. INT32_MAX must come back as 2, so the step may not overflow before it is limited.
    const Case cases[] = {
        {"from mode 0 to the end and back",
         0,
         {{"next", 1, "010", 1},
          {"next", 2, "001", 2},
          {"next", 2, "001", 3},
          {"previous", 1, "010", 3},
          {"previous", 0, "100", 3},
          {"previous", 0, "100", 3}}},
        {"a mode 2 kept from an earlier visit, while the scene shows mode 0",
         2,
         {{"next", 2, "001", 1}}},
        {"a mode past the end", 7, {{"next", 2, "001", 1}}},
        {"the largest mode value", INT32_MAX, {{"next", 2, "001", 1}}},
        {"a negative mode stepping back", -5, {{"previous", 0, "100", 0}}},
        {"a negative mode stepping on shows no card", -5, {{"next", -4, "000", 1}}},
        {"the smallest mode value", INT32_MIN, {{"previous", 0, "100", 0}}},
    };
    for (const Case& c : cases) {
        ModeSelection& screen = Screen(c.start);
        EXPECT_EQ(Manager().Mode, c.start) << c.what << ": the start hook keeps the mode";
        EXPECT_EQ(Shown(), "100") << c.what << ": the scene shows mode 0 first";
        WithoutAnalytics();
        for (const Step& s : c.steps) {
            if (std::string(s.press) == "next")
                screen.NextMode();
            else
                screen.PreviousMode();
            EXPECT_EQ(Manager().Mode, s.mode) << c.what << ", " << s.press;
            EXPECT_EQ(Shown(), s.shown) << c.what << ", " << s.press;
            EXPECT_EQ(Reports(), s.reports) << c.what << ", " << s.press;
        }
        Shutdown();
    }
}

TEST_F(ModeSelectionTest, TheShownCardChoosesItsModeWithoutAClick) {
    Screen(0);
    ASSERT_TRUE(Click("Canvas/NextBtn"));
    // Two steps lead from mode 0 to mode 2, which makes Mode2 the card on show.
    ASSERT_TRUE(Click("Canvas/NextBtn"));
    ASSERT_TRUE(Click("Canvas/Modes/Mode2"));
    EXPECT_EQ(Manager().Mode, 2);
    EXPECT_FALSE(Manager().ChangingSceneFromMainMenu);
    EXPECT_EQ(EffectsSounding(), 0);
    Frames(1);
    EXPECT_EQ(engine->ActiveScene()->name(), "Level");
}

TEST_F(ModeSelectionTest, BackClicksAndReturnsToTheMainMenu) {
    // A mode other than 0, so that a reset on the way back would show in the last check.
    Screen(1);
    ASSERT_TRUE(Click("Canvas/BackBtn"));
    EXPECT_EQ(EffectsSounding(), 1);
    Frames(1);
    EXPECT_EQ(engine->ActiveScene()->name(), "MainMenu");
    EXPECT_EQ(Manager().Mode, 1) << "the choice is kept for the next visit";
}

}  // namespace
}  // namespace test
