// ScreenAdsTests.cpp -- where the screen's ads are drawn (banners at their places, under panels'
// modal layers; the full-screen ad over everything) and the full-screen ad's hold on input.
#include "platform/present/ScreenAds.h"

#include <algorithm>

#include "PresentFixture.h"
#include "platform/present/InputMapper.h"
#include "platform/ui/Button.h"
#include "platform/ui/UiLayout.h"

namespace ph::test {
namespace {

// A HUD button, then a panel that is a modal layer with its own button.
const char* kScreen = R"({"objects": [
  {"name": "Canvas", "components": [{"type": "Canvas"},
     {"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]}],
   "children": [
    {"name": "Hud", "components": [
      {"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [0, 0], "pivot": [0, 0],
       "anchoredPosition": [100, 100], "sizeDelta": [200, 60]},
      {"type": "Image"}, {"type": "Button"}]},
    {"name": "Panel", "active": false, "components": [
      {"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]},
      {"type": "Image", "color": "#00000080"}, {"type": "ModalLayer"}],
     "children": [{"name": "Ok", "components": [
       {"type": "RectTransform", "sizeDelta": [200, 60]}, {"type": "Image"}, {"type": "Button"}]}]}
  ]}]})";

// The texts double as search keys for the draw-order test, so each one must stay distinct. The
// top-left banner spans 0 to 300 by 0 to 250 on a 1280 x 720 screen, which covers the HUD button
// at 100,100, so draw order decides which of those two shows.
ScreenAds TwoBannersAndAVideo() {
    ScreenAds ads;
    ads.banners.push_back({ScreenPlace::BottomCentre, {320, 50}, "banner"});
    ads.banners.push_back({ScreenPlace::TopLeft, {300, 250}, "big banner"});
    ads.fullScreen =
        ScreenFullScreenAd{"Rewarded video", "primary", "Reward in 3 s", "Close", true};
    return ads;
}

// Index of the first draw of `object`, or -1.
int FirstDrawOf(const std::vector<UiDrawItem>& items, const GameObject* object) {
    // Compares addresses, so the object must be the live one from the engine that built the list.
    auto it = std::find_if(items.begin(), items.end(),
                           [&](const UiDrawItem& i) { return i.object == object; });
    // The -1 for a missing item sorts before every real index, so callers assert an index is at
    // least 0 before trusting its order.
    return it == items.end() ? -1 : int(it - items.begin());
}

// Matches the whole text of an item, so searching for "banner" does not stop at "big banner".
int FirstDrawWithText(const std::vector<UiDrawItem>& items, std::string_view text) {
    auto it = std::find_if(items.begin(), items.end(),
                           [&](const UiDrawItem& i) { return i.text == text; });
    return it == items.end() ? -1 : int(it - items.begin());
}

class ScreenAdsTest : public PresentTest {};

TEST_F(ScreenAdsTest, BannersSitAtTheirPlacesAtTheScreensEdgesScaledLikeTheInterface) {
    struct Case {
        ScreenPlace place;
        Vec2 screen;
        PixelRect expected;
    };
    // Expected rectangles are x, y, width, height with y growing downwards. Bottom centre at 1280
    // x 720 gives x = (1280 - 320) / 2 = 480 and y = 720 - 50 = 670. At 2560 x 1440 the banner
    // doubles to 640 x 100, so x = (2560 - 640) / 2 = 960 and y = 1440 - 100 = 1340.
    const Case cases[] = {
        {ScreenPlace::BottomCentre, {1280, 720}, {480, 670, 320, 50}},
        {ScreenPlace::TopLeft, {1280, 720}, {0, 0, 320, 50}},
        {ScreenPlace::TopCentre, {1280, 720}, {480, 0, 320, 50}},
        {ScreenPlace::TopRight, {1280, 720}, {960, 0, 320, 50}},
        {ScreenPlace::BottomLeft, {1280, 720}, {0, 670, 320, 50}},
        {ScreenPlace::BottomRight, {1280, 720}, {960, 670, 320, 50}},
        {ScreenPlace::BottomCentre, {2560, 1440}, {960, 1340, 640, 100}},  // twice the size
    };
    for (const Case& c : cases) {
        const PixelRect r = BannerRect({c.place, {320, 50}, ""}, c.screen);
        EXPECT_EQ(r, c.expected) << int(c.place) << " on " << c.screen.x;
    }
    // The close control keeps a 20 px margin from the top and right edges: 1280 - 20 = 1260.
    const PixelRect close = FullScreenAdCloseRect({1280, 720});
    EXPECT_EQ(close.Right(), 1260);
    EXPECT_EQ(close.y, 20);
}

TEST_F(ScreenAdsTest, BannersDrawOverTheGameButUnderAModalLayerAndAFullScreenAdOverEverything) {
    Boot(kScreen);
    const Vec2 screen{1280, 720};
    const ScreenAds ads = TwoBannersAndAVideo();
    // The panel starts inactive in the scene, so the first pass covers the plain HUD and the
    // second the same ads with a modal layer present.
    for (bool panelUp : {false, true}) {
        Object("Canvas/Panel").SetActive(panelUp);
        std::vector<UiDrawItem> items =
            BuildUiDrawList(UiLayout::Collect(*engine, screen), screen, 0);
        // Changes the list in place and shifts later items, so indices are looked up only after
        // this call.
        InsertScreenAds(items, ads, screen);
        const int hud = FirstDrawOf(items, &Object("Canvas/Hud"));
        const int banner = FirstDrawWithText(items, "banner");
        const int video = FirstDrawWithText(items, "Rewarded video");
        ASSERT_GE(hud, 0);
        ASSERT_GE(banner, 0);
        ASSERT_GE(video, 0);
        EXPECT_GT(banner, hud) << "a banner is drawn over the game's own interface";
        if (panelUp) {
            EXPECT_LT(banner, FirstDrawOf(items, &Object("Canvas/Panel")))
                << "and under a panel's modal layer";
            EXPECT_GT(video, FirstDrawOf(items, &Object("Canvas/Panel/Ok")));
        }
        // The full-screen ad: a backdrop over the whole screen, then its texts and close control.
        auto backdrop = std::find_if(items.begin(), items.end(), [&](const UiDrawItem& i) {
            return i.kind == UiDrawItem::Kind::Rect && i.rect == PixelRect{0, 0, 1280, 720};
        });
        ASSERT_NE(backdrop, items.end());
        EXPECT_GT(int(backdrop - items.begin()), FirstDrawWithText(items, "big banner"));
        // One item carries both the close text and its rectangle, and being last means nothing can
        // be painted over it.
        EXPECT_EQ(items.back().text, "Close");
        EXPECT_EQ(items.back().rect, FullScreenAdCloseRect(screen));
    }
}

// A full-screen ad for the input tests: it counts what reaches it.
class FakeAd : public ScreenCapture {
public:
    // Raised by the test and lowered by a press on the close control; the mapper learns of it only
    // through Capturing.
    bool up = false;
    int presses = 0, closes = 0;
    std::vector<std::string> keys;
    bool Capturing() const override { return up; }
    // Counts every press, but returns true only for one inside the close rectangle, which also
    // takes the ad down. The mapper's lastTapPressedCapture is expected to mirror this result.
    bool Press(Vec2 point, Vec2 screen) override {
        ++presses;
        if (!FullScreenAdCloseRect(screen).Contains(point)) return false;
        ++closes;
        up = false;
        return true;
    }
    void Key(std::string_view name) override { keys.emplace_back(name); }
};

// Finger and button are filled in for every event type, so a down and its matching up agree on
// both.
InputEvent Event(InputEventType type, Vec2 at = {}, const char* key = "") {
    InputEvent e;
    e.type = type;
    e.positionPx = at;
    e.fingerId = 1;
    e.button = MouseButton::Left;
    e.key = key;
    return e;
}

TEST_F(ScreenAdsTest, WhileAFullScreenAdIsUpEveryTapAndKeyGoesToItAndNothingElse) {
    Boot(kScreen);
    InputMapper mapper(*engine);
    mapper.SetScreenSize({1280, 720});
    FakeAd ad;
    mapper.SetCapture(&ad);
    int hud = 0;
    Object("Canvas/Hud").GetComponent<Button>()->onClick.AddListener([&] { ++hud; });
    // Inside the HUD button, which spans 100 to 300 across and 100 to 160 down.
    const Vec2 onHud{150, 130};

    mapper.Handle(Event(InputEventType::KeyDown, {}, "w"));
    // Without this check, the later test that "w" was let go could pass on a key that never
    // registered.
    ASSERT_TRUE(engine->input().Key("w"));
    // Raised between events without telling the mapper, so it has to notice the change by itself.
    ad.up = true;
    using T = InputEventType;
    for (const InputEvent& e : {Event(T::TouchDown, onHud), Event(T::TouchUp, onHud),
                                Event(T::MouseButtonDown, onHud), Event(T::MouseButtonUp, onHud),
                                Event(T::KeyDown, {}, "d"), Event(T::KeyDown, {}, "escape")})
        mapper.Handle(e);
    // Closes this round of events as one 60 Hz frame before the counters and held keys are read.
    mapper.FinishEvents(1.0f / 60);
    EXPECT_EQ(hud, 0) << "the HUD under the ad took no press";
    EXPECT_EQ(ad.presses, 2) << "a finger's and the mouse's release";
    EXPECT_EQ(ad.keys, (std::vector<std::string>{"d", "escape"}));
    EXPECT_FALSE(engine->input().Key("w")) << "what was held when the ad came up is let go";
    EXPECT_FALSE(engine->input().Key("d"));

    // A captured tap returns null even though a button lies under the point; the two flags tell a
    // tap the ad merely swallowed from one that hit its close control.
    EXPECT_EQ(mapper.Tap(onHud), nullptr);
    EXPECT_TRUE(mapper.lastTapCaptured());
    EXPECT_FALSE(mapper.lastTapPressedCapture());
    EXPECT_EQ(hud, 0);
    const PixelRect close = FullScreenAdCloseRect({1280, 720});
    // Five pixels in from the top left corner of the close rectangle, so Press accepts it and
    // lowers the ad.
    EXPECT_EQ(mapper.Tap({close.x + 5, close.y + 5}), nullptr);
    EXPECT_TRUE(mapper.lastTapPressedCapture());
    // Exactly one close also shows that the three earlier presses on the HUD's position left the
    // ad up.
    EXPECT_EQ(ad.closes, 1);
    // Closed, taps reach the interface again.
    EXPECT_NE(mapper.Tap(onHud), nullptr);
    EXPECT_FALSE(mapper.lastTapCaptured());
    // The listener's first call, which proves it was connected all along and that the earlier
    // zeros came from the ad holding the input.
    EXPECT_EQ(hud, 1);
}

}  // namespace
}  // namespace ph::test
