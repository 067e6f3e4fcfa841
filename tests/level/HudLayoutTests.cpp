// HudLayoutTests.cpp -- the player HUD keeps clear of the place of the banner shown during play.
#include "LevelFixture.h"
#include "platform/present/ScreenAds.h"
#include "platform/present/TouchControls.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/UiLayout.h"

namespace test {
namespace {

class HudLayoutTest : public LevelFixture {};

TEST_F(HudLayoutTest, NoHudControlLiesUnderTheGameplayBanner) {
    // The gameplay banner is a standard banner at bottom centre (position code 4); the big
    // banner is hidden while playing. Screens of a desktop window, a long phone and a tablet.
    Play(0, 0);
    ph::GameObject* hud = engine->Find("HUD");
    ASSERT_NE(hud, nullptr);
    hud->GetComponent<ph::Canvas>()->SetEnabled(true);
    for (ph::GameObject* tool : engine->Find("HUD/Tools")->Children()) tool->SetActive(true);
    const ph::ScreenBanner banner{ph::ScreenPlace::BottomCentre, {320, 50}, ""};
    for (ph::Vec2 screen : {ph::Vec2(1280, 720), ph::Vec2(2400, 1080), ph::Vec2(1024, 768)}) {
        const ph::PixelRect place = ph::BannerRect(banner, screen);
        int controls = 0;
        for (const ph::UiElement& e : ph::UiLayout::Collect(*engine, screen)) {
            if (!e.object->GetComponent<ph::Button>()) continue;
            ++controls;
            const ph::PixelRect r{e.min.x, e.min.y, e.max.x - e.min.x, e.max.y - e.min.y};
            EXPECT_TRUE(ph::PixelRect::Intersect(r, place).Empty())
                << e.object->Path() << " on " << screen.x << "x" << screen.y;
        }
        EXPECT_GE(controls, 6) << "the pause button and the five tools were laid out";
        // The touch kit's stick sits where a thumb rests, clear of the banner too, at each of the
        // player's stick sizes.
        for (ph::Component* c : engine->FindComponents(ph::RecordOf<ph::TouchControls>(), false)) {
            auto* kit = static_cast<ph::TouchControls*>(c);
            const float k = ph::UiLayout::CanvasScale(*hud->GetComponent<ph::Canvas>(), screen);
            for (float size : {0.75f, 1.0f, 1.35f}) {
                kit->sizeScale = size;
                const ph::Vec2 centre = kit->StickCentre() * k;
                const float radius = kit->Radius() * k;
                const ph::PixelRect stick{centre.x - radius, centre.y - radius, radius * 2,
                                          radius * 2};
                EXPECT_TRUE(ph::PixelRect::Intersect(stick, place).Empty())
                    << screen.x << ", stick size " << size;
            }
        }
    }
}

}  // namespace
}  // namespace test
