// MenuNavigationTests.cpp -- the menu scenes driven by focus moves and presses alone, as with a
// gamepad or the arrow keys.
#include <memory>

#include "MenuFixture.h"
#include "platform/ui/UiNavigation.h"
#include "shell/LevelHandler.h"
#include "shell/MainMenuHandler.h"

namespace test {
namespace {

using ph::NavDirection;

// Walks the menu scenes by focus moves and submits alone and checks the path of the focused
// control after each step. A test opens a scene first and then calls Navigate, because the
// navigation is bound to the engine that the boot creates. The steps stand in tables where each
// row starts from the control the row before it reached, so their order matters. Focus answers
// "none" when nothing is focused, which makes a lost focus readable in a failure.
class MenuNavigationTest : public MenuFixture {
protected:
    void Navigate() { nav = std::make_unique<ph::UiNavigation>(*engine); }
    std::string Focus() {
        ph::Button* b = nav->Focused();
        return b ? b->gameObject()->Path() : "none";
    }
    std::unique_ptr<ph::UiNavigation> nav;
};

TEST_F(MenuNavigationTest, TheMainMenuAndItsSettingsPanelWorkWithoutAPointer) {
    OpenScene("MainMenu");
    Navigate();
    struct Step {
        NavDirection move;
        const char* focus;
    };
    const Step steps[] = {
        {NavDirection::Down,
         "Canvas/MainPanel/PlayBtn"},  // the first move lands nearest the centre
        {NavDirection::Down, "Canvas/MainPanel/InfoBtn"},
        {NavDirection::Left, "Canvas/MainPanel/SettingsBtn"},
    };
    for (const Step& s : steps) {
        EXPECT_TRUE(nav->MoveFocus(s.move));
        EXPECT_EQ(Focus(), s.focus);
    }
    ASSERT_TRUE(nav->Submit());
    EXPECT_TRUE(Active("Canvas/SettingPanel"));
    EXPECT_EQ(nav->Focused(), nullptr) << "the focused control went with the main panel";
    EXPECT_FALSE(nav->MoveFocus(NavDirection::Up)) << "nothing to focus while the panel grows in";
    // Once the frame and then the content have grown, the controls can take focus. With no focus
    // left to start from, the next move begins at the centre again.
    Seconds(1.3);
    const std::string content = "Canvas/SettingPanel/Frame/Content/";
    const Step toMusic[] = {
        {NavDirection::Up, "Controls/Sensitivity/UpBtn"},  // nearest the centre
        {NavDirection::Up, "Teachers/StealthBtn"},
        {NavDirection::Up, "EffectsBtn"},
        {NavDirection::Left, "MusicBtn"},
    };
    for (const Step& s : toMusic) {
        EXPECT_TRUE(nav->MoveFocus(s.move));
        EXPECT_EQ(Focus(), content + s.focus);
    }
    // The focus is on the music button, so this first press switches music off. The focus stays
    // there, and the next table goes on from it.
    ASSERT_TRUE(nav->Submit());
    EXPECT_FALSE(MainMenuHandler::instance.Get()->musicState());
    // Down the control rows, over to the display column (language, text size, stick size,
    // subtitles, graphics quality) and back.
    const Step back[] = {
        {NavDirection::Down, "Teachers/ClassicBtn"},
        {NavDirection::Down, "Controls/Sensitivity/DownBtn"},
        {NavDirection::Down, "Controls/Invert/ToggleBtn"},
        {NavDirection::Down, "Controls/Stick/ToggleBtn"},
        {NavDirection::Down, "Controls/Vibration/ToggleBtn"},
        {NavDirection::Down, "CloseBtn"},
        {NavDirection::Right, "Display/Quality/ToggleBtn"},
        {NavDirection::Up, "Display/Subtitles/ToggleBtn"},
        {NavDirection::Up, "Display/StickSize/ToggleBtn"},
        {NavDirection::Up, "Display/TextSize/ToggleBtn"},
        {NavDirection::Up, "Display/Language/ToggleBtn"},
        {NavDirection::Down, "Display/TextSize/ToggleBtn"},
        {NavDirection::Left, "EffectsBtn"},
        {NavDirection::Down, "Teachers/StealthBtn"},
        {NavDirection::Down, "Controls/Sensitivity/UpBtn"},
        {NavDirection::Down, "Controls/Invert/ToggleBtn"},
        {NavDirection::Down, "Controls/Stick/ToggleBtn"},
        {NavDirection::Down, "Controls/Vibration/ToggleBtn"},
        {NavDirection::Down, "CloseBtn"},
    };
    // Where a move lands depends on the column it leaves: Down from MusicBtn reaches ClassicBtn,
    // while Down from EffectsBtn reaches StealthBtn. The table therefore walks the control rows
    // twice, once from each side.
    for (const Step& s : back) {
        EXPECT_TRUE(nav->MoveFocus(s.move));
        EXPECT_EQ(Focus(), content + s.focus);
    }
    // The last row ended on CloseBtn, so this closes the panel. The wait covers the content
    // shrinking, then the frame, before the main panel returns.
    ASSERT_TRUE(nav->Submit());
    Seconds(1.3);
    EXPECT_TRUE(Active("Canvas/MainPanel"));
    // The earlier stop on SettingsBtn is not remembered; the first move lands nearest the centre,
    // on Play, as at the start.
    EXPECT_TRUE(nav->MoveFocus(NavDirection::Down));
    EXPECT_EQ(Focus(), "Canvas/MainPanel/PlayBtn");
}

TEST_F(MenuNavigationTest, LevelSelectionStepsOverOpenLevelsLockedTilesAndWatchControls) {
    // A count of 1 opens Level1 and Level2, which offer one stop each, their LevelBtn. From Level3
    // on a tile is locked and has two stops, the WatchBtn and the Locked control inside it.
    OpenScene("Level", [](GameManager& gm) {
        gm.Mode = 0;
        gm.Gdata->M0LevelCompleted = 1;
    });
    Navigate();
    struct Step {
        NavDirection move;
        const char* focus;
    };
    const Step steps[] = {
        {NavDirection::Left, "Canvas/Levels/Level3/WatchBtn"},  // nearest the centre
        {NavDirection::Up, "Canvas/Levels/Level3/WatchBtn/Locked"},
        {NavDirection::Left, "Canvas/Levels/Level2/LevelBtn"},
        {NavDirection::Left, "Canvas/Levels/Level1/LevelBtn"},
        {NavDirection::Down, "Canvas/Levels/Level5/WatchBtn/Locked"},
        {NavDirection::Down, "Canvas/Levels/Level5/WatchBtn"},
        {NavDirection::Right, "Canvas/Levels/Level6/WatchBtn"},
        {NavDirection::Up, "Canvas/Levels/Level6/WatchBtn/Locked"},
        {NavDirection::Up, "Canvas/Levels/Level2/LevelBtn"},
        {NavDirection::Left, "Canvas/Levels/Level1/LevelBtn"},
        {NavDirection::Left, "Canvas/BackBtn"},
    };
    for (const Step& s : steps) {
        EXPECT_TRUE(nav->MoveFocus(s.move)) << s.focus;
        EXPECT_EQ(Focus(), s.focus);
    }
    // Without a focus the next move starts from the centre again: Left lands on the watch control
    // of Level3, Up on its Locked control, and Down returns to the watch control.
    nav->ClearFocus();
    nav->MoveFocus(NavDirection::Left);
    nav->MoveFocus(NavDirection::Up);
    ASSERT_EQ(Focus(), "Canvas/Levels/Level3/WatchBtn/Locked");
    nav->MoveFocus(NavDirection::Down);
    ASSERT_TRUE(nav->Submit());
    // Level3 is index 2, as levels are counted from zero in code and from one in the scene's
    // names.
    EXPECT_EQ(LevelHandler::instance.Get()->WatchSelectedLevel, 2);
}

}  // namespace
}  // namespace test
