// UiLayoutTests.cpp -- element rectangles from anchors and scales, and what a press hits.
#include "CoreFixture.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiLayout.h"
#include "platform/ui/UiTypes.h"

namespace ph::test {
namespace {

// Lays out one scene at several screen sizes and checks where rectangles land and which button a
// point hits. SetUp writes and boots the scene, UiLayout::Collect turns its live objects into a
// flat list of elements, and Find and HitTest read that list. The list is a snapshot of the
// layout, so a change to a canvas or to an object's active state is followed by a new Collect. The
// interactable flag is different: a change to it shows through a list collected earlier.
const char* kScene = R"({"objects": [
  {"name": "Canvas", "components": [{"type": "Canvas"}], "children": [
    {"name": "Corner", "components": [
      {"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [0, 0], "pivot": [0, 0],
       "anchoredPosition": [10, 20], "sizeDelta": [100, 50]},
      {"type": "Image"}, {"type": "Recorder", "label": "corner"},
      {"type": "Button", "onClick": [{"target": "Canvas/Corner", "call": "Recorder.Fire"}]}]},
    {"name": "Full", "components": [
      {"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]}],
     "children": [
      {"name": "Panel", "scale": 0.5, "components": [
        {"type": "RectTransform", "sizeDelta": [400, 200]}, {"type": "Image"}, {"type": "Button"}]}]},
    {"name": "Closed", "scale": 0, "components": [
      {"type": "RectTransform", "sizeDelta": [400, 400]}, {"type": "Image"}, {"type": "Button"}]},
    {"name": "Cover", "components": [
      {"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [0, 0], "pivot": [0, 0],
       "anchoredPosition": [60, 20], "sizeDelta": [100, 50]},
      {"type": "Image"}]}
  ]}]})";

class UiLayoutTest : public CoreTest {
protected:
    void SetUp() override {
        CoreTest::SetUp();
        // The UI types are registered before Boot because the scene it loads refers to them by
        // name.
        RegisterUiTypes();
        Write("scenes/First.json", kScene);
        Boot();
    }
    // The result refers into the given list, so the list must stay alive while it is used.
    const UiElement& At(const std::vector<UiElement>& all, const char* path) {
        const UiElement* e = UiLayout::Find(all, engine->Find(path));
        EXPECT_NE(e, nullptr) << path;
        static UiElement none;
        return e ? *e : none;
    }
};

TEST_F(UiLayoutTest, RectanglesFollowAnchorsPivotsAndScalesAtEveryScreenShape) {
    struct Case {
        Vec2 screen;
        const char* path;
        Vec2 min, max;
    };
    // The scale is the smaller of width / 1280 and height / 720. For 2520x1080 that is 1.5, not
    // 1.97, so the 400x200 panel at half scale becomes 300x150 around the centre (1260, 540),
    // giving 1110 to 1410 across and 465 to 615 down. For 1024x768 it is 0.8, and the corner's 10
    // to 110 becomes 8 to 88.
    const Case cases[] = {
        {{1280, 720}, "Canvas/Corner", {10, 20}, {110, 70}},
        {{1280, 720},
         "Canvas/Full/Panel",
         {540, 310},
         {740, 410}},                                           // 400x200 at half scale, centred
        {{2560, 1440}, "Canvas/Corner", {20, 40}, {220, 140}},  // everything doubles
        {{2560, 1440}, "Canvas/Full/Panel", {1080, 620}, {1480, 820}},
        // A 21:9 phone: the reference height fills the screen (x1.5) and the extra width is
        // room at the sides, so nothing placed for 16:9 runs into its neighbour vertically.
        {{2520, 1080}, "Canvas/Corner", {15, 30}, {165, 105}},
        {{2520, 1080}, "Canvas/Full/Panel", {1110, 465}, {1410, 615}},
        // A 4:3 window: the reference width fills it (x0.8), the extra height is room.
        {{1024, 768}, "Canvas/Corner", {8, 16}, {88, 56}},
    };
    for (const Case& c : cases) {
        auto all = UiLayout::Collect(*engine, c.screen);
        const UiElement& e = At(all, c.path);
        EXPECT_NEAR(e.min.x, c.min.x, 0.01) << c.path;
        EXPECT_NEAR(e.min.y, c.min.y, 0.01) << c.path;
        EXPECT_NEAR(e.max.x, c.max.x, 0.01) << c.path;
        EXPECT_NEAR(e.max.y, c.max.y, 0.01) << c.path;
    }
}

TEST_F(UiLayoutTest, APressReachesTheTopmostPressableButtonOnly) {
    auto all = UiLayout::Collect(*engine, {1280, 720});
    auto* corner = engine->Find("Canvas/Corner")->GetComponent<Button>();
    struct Case {
        const char* what;
        Vec2 point;
        Button* expected;
    };
    // Corner spans x 10 to 110 and Cover 60 to 160, so x = 30 touches the button alone while x =
    // 80 lies in both. Cover comes later in the scene and has no button, yet it stops the press
    // instead of letting it through.
    const Case cases[] = {
        {"inside the corner button", {30, 40}, corner},
        {"where a later image covers it", {80, 40}, nullptr},
        {"on the half-size panel",
         {640, 360},
         engine->Find("Canvas/Full/Panel")->GetComponent<Button>()},
        {"outside everything", {1000, 700}, nullptr},
    };
    for (const Case& c : cases) EXPECT_EQ(UiLayout::HitTest(all, c.point), c.expected) << c.what;
    corner->interactable = false;
    // The list is not collected again here, so the hit test has to look at the button's present
    // state.
    EXPECT_EQ(UiLayout::HitTest(all, {30, 40}), nullptr) << "a button that is not pressable";
    // A panel closed to scale 0 covers nothing.
    EXPECT_NE(UiLayout::HitTest(all, {640, 360}),
              engine->Find("Canvas/Closed")->GetComponent<Button>());
    // The panel is a child of Full, so switching off a canvas on Full must take the panel's button
    // out of the layout although the outer canvas is still on.
    auto* nested = engine->Find("Canvas/Full")->AddComponent<Canvas>();
    nested->SetEnabled(false);
    all = UiLayout::Collect(*engine, {1280, 720});
    EXPECT_EQ(UiLayout::HitTest(all, {640, 360}), nullptr)
        << "a disabled canvas inside another hides its subtree";
    // The canvas is switched on again so that the missing hit below can come from the inactive
    // object alone.
    nested->SetEnabled(true);
    engine->Find("Canvas/Full")->SetActive(false);
    all = UiLayout::Collect(*engine, {1280, 720});
    EXPECT_EQ(UiLayout::HitTest(all, {640, 360}), nullptr) << "inactive elements are not laid out";
}

}  // namespace
}  // namespace ph::test
