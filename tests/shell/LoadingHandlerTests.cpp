// LoadingHandlerTests.cpp -- the loading screen's bar on the real "Loading" scene.
#include <algorithm>
#include <vector>

#include "MenuFixture.h"
#include "platform/core/Scene.h"
#include "platform/ui/Image.h"

namespace test {
namespace {

class LoadingTest : public MenuFixture {};

TEST_F(LoadingTest, TheBarFollowsTheLoadAndIsShownFullBeforeTheNextSceneOpens) {
    struct Case {
        bool fromMainMenu;
        const char* target;
    };
    for (const Case c : {Case{false, "GamePlay"}, Case{true, "ModeSelection"}}) {
        OpenScene("Loading",
                  [&](GameManager& gm) { gm.ChangingSceneFromMainMenu = c.fromMainMenu; });
        // OpenScene passes false; enter again the way the chosen screen does.
        Manager().ChangeScene("Loading", c.fromMainMenu);
        Frames(2);
        ph::Image* bar = At("Canvas/BarBack/BarFill")->GetComponent<ph::Image>();
        ASSERT_NE(bar, nullptr);
        // The fill each frame ends with, while the loading screen is still what is drawn.
        std::vector<float> drawn;
        for (int frames = 0; frames < 60 * 10; ++frames) {
            Frames(1);
            if (engine->ActiveScene()->name() != "Loading") break;
            drawn.push_back(bar->fillAmount);
        }
        EXPECT_EQ(engine->ActiveScene()->name(), c.target);
        ASSERT_FALSE(drawn.empty());
        EXPECT_FLOAT_EQ(drawn.back(), 1.0f) << c.target << ": the last frame drawn shows it full";
        EXPECT_TRUE(std::is_sorted(drawn.begin(), drawn.end())) << c.target;
        std::vector<float> partial;
        for (float f : drawn)
            if (f > 0 && f < 1 && (partial.empty() || partial.back() != f)) partial.push_back(f);
        EXPECT_GE(partial.size(), 3u) << c.target << ": the bar moves on its way to full";
        Shutdown();
    }
}

}  // namespace
}  // namespace test
