// MenuContentChecksTests.cpp -- what the content check refuses in menu scenes.
#include <vector>

#include "GameFixture.h"
#include "platform/content/Content.h"
#include "platform/core/Scene.h"

namespace test {
namespace {

// Feeds short scene texts to the content loader and checks that a menu scene lacking what its
// screen needs is refused, with one error that names the component or field at fault. The scenes
// are only loaded, never opened. The row with a null field is the accepted case and shows that the
// layout itself loads when it is complete.
class MenuContentChecksTest : public GameFixture {};

TEST_F(MenuContentChecksTest, MenuScenesMissingWhatTheScreensNeedAreRefusedWithTheField) {
    struct Case {
        const char* what;
        const char* scene;
        const char* field;  // the field the error names; nullptr: the scene loads
    };
    // Watch controls are matched to levels by number: two level entries with one watch control
    // fail, even though both entries name the same object "A".
    const Case cases[] = {
        {"a watch control for every level", R"({"objects": [
           {"name": "A", "components": [{"type": "Button"}]},
           {"name": "Sel", "components": [{"type": "LevelHandler", "LevelButton": ["A"], "WatchBtn": ["A"]}]}]})",
         nullptr},
        {"fewer watch controls than levels", R"({"objects": [
           {"name": "A", "components": [{"type": "Button"}]},
           {"name": "Sel", "components": [{"type": "LevelHandler", "LevelButton": ["A", "A"], "WatchBtn": ["A"]}]}]})",
         "LevelHandler.WatchBtn"},
        {"a menu without the progress record", R"({"objects": [
           {"name": "Menu", "components": [{"type": "MainMenuHandler"}]}]})",
         "MainMenuHandler.Gdata"},
        {"two pointer releasers on one object", R"({"objects": [
           {"name": "Menu", "components": [{"type": "ShowCursor"}, {"type": "ShowCursor"}]}]})",
         "ShowCursor"},
    };
    Boot();
    for (const Case& c : cases) {
        // Made anew for each row, so the size check counts the errors of this scene alone.
        std::vector<ph::ContentError> errors;
        auto scene = engine->content().LoadSceneText(c.scene, "scenes/Test.json", errors);
        if (!c.field) {
            EXPECT_NE(scene, nullptr) << c.what;
            EXPECT_TRUE(errors.empty())
                << c.what << ": " << (errors.empty() ? "" : errors[0].ToString());
            continue;
        }
        EXPECT_EQ(scene, nullptr) << c.what;
        ASSERT_EQ(errors.size(), 1u) << c.what;
        EXPECT_EQ(errors[0].field, c.field) << c.what;
        EXPECT_EQ(errors[0].file, "scenes/Test.json") << c.what;
    }
}

}  // namespace
}  // namespace test
