// UiDrawListTests.cpp -- what the interface draws: fills, opacity and button looks, text sizes
// and alignment, the caret, the touch stick, and what is not drawn at all.
#include "platform/present/UiDrawList.h"

#include "PresentFixture.h"
#include "platform/present/TouchControls.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/InputField.h"

namespace ph::test {
namespace {

// Boots one scene that holds a case for each drawing rule and checks the flat list of items built
// from it. Each Draw collects the laid-out elements for a screen size and turns them into draw
// items, and Of picks out those that belong to one object. Tests change component state between
// draws, so a changed look shows up only in a list built afterwards. The Canvas object also
// carries the TouchControls, whose discs land in the same list. At 1280 x 720 scene units equal
// pixels, and at 2560 x 1440 they double.
const char* kScene = R"({"objects": [
  {"name": "Canvas", "components": [{"type": "Canvas"}, {"type": "TouchControls"},
     {"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]}],
   "children": [
    {"name": "Bar", "components": [
      {"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [0, 0], "pivot": [0, 0],
       "anchoredPosition": [10, 20], "sizeDelta": [400, 30]},
      {"type": "Image", "color": "#00FF0080", "fillMethod": "Horizontal", "fillAmount": 0.5}]},
    {"name": "Ring", "components": [
      {"type": "RectTransform", "sizeDelta": [64, 64]},
      {"type": "Image", "fillMethod": "Radial360", "fillAmount": 0.25, "sprite": "ui/ring.png"}]},
    {"name": "Face", "components": [
      {"type": "RectTransform", "sizeDelta": [100, 40]}, {"type": "Image", "color": "#808080FF"}]},
    {"name": "Play", "components": [
      {"type": "RectTransform", "sizeDelta": [10, 10]},
      {"type": "Button", "targetGraphic": "Canvas/Face", "pressedColor": "#FF000080",
       "disabledColor": "#0000FFFF", "focusedColor": "#00FF00FF"}]},
    {"name": "Own", "components": [
      {"type": "RectTransform", "sizeDelta": [10, 10]}, {"type": "Image"},
      {"type": "Button", "pressedColor": "#FF0000FF"}]},
    {"name": "Label", "scale": 2, "components": [
      {"type": "RectTransform", "sizeDelta": [200, 50]},
      {"type": "Text", "text": "Zo\u00eb", "fontSize": 20, "alignment": "LowerRight",
       "bold": true, "wrap": false, "color": "#FFFFFFFF"}]},
    {"name": "Name", "components": [
      {"type": "RectTransform", "sizeDelta": [300, 60]}, {"type": "Image"},
      {"type": "InputField", "textComponent": "Canvas/Name/Text", "text": "Ann"}],
     "children": [{"name": "Text", "components": [
       {"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]},
       {"type": "Text", "fontSize": 24}]}]},
    {"name": "Hidden", "active": false, "components": [
      {"type": "RectTransform", "sizeDelta": [10, 10]}, {"type": "Image"}]},
    {"name": "SwitchedOff", "components": [
      {"type": "RectTransform", "sizeDelta": [10, 10]}, {"type": "Image", "enabled": false}]},
    {"name": "Closed", "scale": 0, "components": [
      {"type": "RectTransform", "sizeDelta": [10, 10]}, {"type": "Image"}]}
  ]},
  {"name": "Off", "components": [{"type": "Canvas", "enabled": false}], "children": [
    {"name": "Panel", "components": [
      {"type": "RectTransform", "sizeDelta": [10, 10]}, {"type": "Image"}]}]}
]})";

// Keeps the elements and items of the latest Draw as members, so a test can hold pointers into
// them until it draws again.
class UiDrawListTest : public PresentTest {
protected:
    void SetUp() override {
        PresentTest::SetUp();
        const uint8_t white[4] = {255, 255, 255, 255};
        // The picture is written before Boot because the scene's Ring names it as its sprite.
        Picture("ui/ring.png", 8, 8, white);
        Boot(kScene);
    }
    // The list stays alive until the next Draw, so the items Of() points at are still there.
    const std::vector<UiDrawItem>& Draw(Vec2 screen = {1280, 720}, double time = 0.25) {
        // Layout comes first, since the draw list is built from the collected elements. The same
        // screen size goes to both steps so that positions and scale agree.
        m_elements = UiLayout::Collect(*engine, screen);
        m_items = BuildUiDrawList(m_elements, screen, time);
        return m_items;
    }
    // The pointers aim into the list passed in and keep its order. They last as long as that list
    // does: a local copy for the whole test, the result of Draw() only until the next call.
    std::vector<const UiDrawItem*> Of(const std::vector<UiDrawItem>& items, const char* path) {
        std::vector<const UiDrawItem*> out;
        const GameObject* go = engine->Find(path);
        for (const UiDrawItem& i : items)
            if (i.object == go) out.push_back(&i);
        return out;
    }

private:
    std::vector<UiElement> m_elements;
    std::vector<UiDrawItem> m_items;
};

glm::vec4 V(float r, float g, float b, float a) {
    return {r, g, b, a};
}

TEST_F(UiDrawListTest, ImagesKeepTheirFillAndOpacity) {
    // This auto makes a copy, so the pointers taken below do not depend on later draws.
    auto items = Draw();
    auto bar = Of(items, "Canvas/Bar");
    ASSERT_EQ(bar.size(), 1u);
    EXPECT_EQ(bar[0]->fill, FillMode::Horizontal);
    EXPECT_FLOAT_EQ(bar[0]->fillAmount, 0.5f);
    EXPECT_EQ(bar[0]->rect, (PixelRect{10, 20, 400, 30})) << "the whole bar; the fill cuts it";
    // The last byte of #00FF0080 is the opacity: 0x80 is 128, so 128 / 255, about 0.502.
    EXPECT_NEAR(bar[0]->colour.a, 128 / 255.0f, 1e-4f);
    auto ring = Of(items, "Canvas/Ring");
    ASSERT_EQ(ring.size(), 1u);
    EXPECT_EQ(ring[0]->fill, FillMode::Radial360);
    EXPECT_FLOAT_EQ(ring[0]->fillAmount, 0.25f);
    EXPECT_EQ(ring[0]->sprite, "ui/ring.png");
}

TEST_F(UiDrawListTest, AButtonsLookTintsItsTargetGraphicOrItsOwnImage) {
    auto* play = Object("Canvas/Play").GetComponent<Button>();
    auto* own = Object("Canvas/Own").GetComponent<Button>();
    struct Case {
        const char* state;
        bool interactable, pressed, focused;
        glm::vec4 face;  // grey face times the look
    };
    // The face colour #808080 has 128 in each channel. A look multiplies it channel by channel, so
    // pressed #FF000080 gives (g, 0, 0) with opacity 128 / 255.
    const float g = 128 / 255.0f;
    const Case cases[] = {
        {"normal", true, false, false, V(g, g, g, 1)},
        {"pressed", true, true, false, V(g, 0, 0, 128 / 255.0f)},
        {"focused", true, false, true, V(0, g, 0, 1)},
        {"pressed wins over focused", true, true, true, V(g, 0, 0, 128 / 255.0f)},
        {"not pressable wins over everything", false, true, true, V(0, 0, g, 1)},
    };
    // Each row sets all three flags, so nothing carries over from the row before. The rows fix the
    // order of precedence: not interactable, then pressed, then focused.
    for (const Case& c : cases) {
        play->interactable = c.interactable;
        play->pressedLook = c.pressed;
        play->focusedLook = c.focused;
        auto face = Of(Draw(), "Canvas/Face");
        ASSERT_EQ(face.size(), 1u) << c.state;
        for (int k = 0; k < 4; ++k) EXPECT_NEAR(face[0]->colour[k], c.face[k], 1e-4f) << c.state;
    }
    EXPECT_TRUE(Of(Draw(), "Canvas/Play").empty()) << "the button itself has no image";
    // Own names no targetGraphic, so its look goes to the Image on the same object, which turns
    // pure red.
    own->pressedLook = true;
    auto ownImage = Of(Draw(), "Canvas/Own");
    ASSERT_EQ(ownImage.size(), 1u);
    EXPECT_EQ(ownImage[0]->colour, V(1, 0, 0, 1));
}

TEST_F(UiDrawListTest, TextIsSetAtItsSizeTimesTheElementScaleWithItsAlignment) {
    // The screen is twice 1280 x 720 and the label has scale 2, so sizes grow fourfold: the font
    // from 20 to 80 and the width from 200 to 800.
    auto label = Of(Draw({2560, 1440}), "Canvas/Label");
    ASSERT_EQ(label.size(), 1u);
    const UiDrawItem& t = *label[0];
    EXPECT_EQ(t.kind, UiDrawItem::Kind::Text);
    EXPECT_EQ(t.text, "Zo\xC3\xAB") << "exactly as stored";
    EXPECT_FLOAT_EQ(t.textOptions.pixelSize, 80.0f) << "20 px, doubled by the screen and the scale";
    // The single LowerRight setting is split into a horizontal and a vertical alignment.
    EXPECT_EQ(t.textOptions.align, TextAlign::Right);
    EXPECT_EQ(t.textOptions.verticalAlign, TextVerticalAlign::Bottom);
    EXPECT_FALSE(t.textOptions.wrap);
    EXPECT_TRUE(t.bold);
    EXPECT_FLOAT_EQ(t.rect.width, 800.0f);
}

TEST_F(UiDrawListTest, NothingIsDrawnForDisabledCanvasesInactiveObjectsOrClosedPanels) {
    auto items = Draw();
    // Each path is left out for a different reason: a disabled canvas above it, an inactive
    // object, a disabled Image and a scale of zero.
    for (const char* path : {"Off/Panel", "Canvas/Hidden", "Canvas/SwitchedOff", "Canvas/Closed"})
        EXPECT_TRUE(Of(items, path).empty()) << path;
    // The list must be wholly empty, which includes the touch stick's discs, as that component
    // sits on the Canvas object itself.
    Object("Canvas").GetComponent<Canvas>()->SetEnabled(false);
    EXPECT_TRUE(Draw().empty()) << "switching the canvas off hides all of it";
}

TEST_F(UiDrawListTest, TheFocusedFieldBlinksACaretAfterItsText) {
    auto* field = Object("Canvas/Name").GetComponent<InputField>();
    // Draws afresh at the given time and counts carets over the whole list, so a caret on a wrong
    // object would be counted too.
    auto carets = [&](double time) {
        int n = 0;
        for (const UiDrawItem& i : Draw({1280, 720}, time))
            if (i.kind == UiDrawItem::Kind::Caret) ++n;
        return n;
    };
    EXPECT_EQ(carets(0.25), 0) << "not focused";
    field->Focus();
    EXPECT_EQ(carets(0.25), 1);
    EXPECT_EQ(carets(0.75), 0) << "the off half of the second";
    // The blink depends on the fraction of the second: 3.1 falls 0.1 into its second, in the
    // visible half.
    auto caret = Of(Draw({1280, 720}, 3.1), "Canvas/Name");
    ASSERT_EQ(caret.size(), 2u);  // the field's image, then its caret over everything
    EXPECT_EQ(caret[1]->kind, UiDrawItem::Kind::Caret);
    // The caret item carries the field's text and the font size of its child Text, so that it can
    // be placed after the last letter. It belongs to the field's object, not to the child.
    EXPECT_EQ(caret[1]->text, "Ann");
    EXPECT_FLOAT_EQ(caret[1]->textOptions.pixelSize, 24.0f) << "set like the field's text";
}

TEST_F(UiDrawListTest, TheTouchStickIsDrawnAtHomeAndFollowsItsFinger) {
    auto* kit = Object("Canvas").GetComponent<TouchControls>();
    // Returns the rectangles in draw order, base first and knob second, which the indices below
    // rely on.
    auto discs = [&](Vec2 screen) {
        std::vector<PixelRect> out;
        for (const UiDrawItem& i : Draw(screen))
            if (i.kind == UiDrawItem::Kind::Disc) out.push_back(i.rect);
        return out;
    };
    auto home = discs({2560, 1440});
    ASSERT_EQ(home.size(), 2u);  // base, knob
    // The base has a radius of 80 units here, so it is 160 pixels on the doubled screen. A
    // rectangle starts at centre minus radius and is 320 wide.
    EXPECT_EQ(home[0], (PixelRect{360 - 160, 1120 - 160, 320, 320})) << "home (180, 560), doubled";
    // The base moves to where the finger lands, (300, 500). The finger then goes 40 pixels up,
    // less than the radius of 80, so the knob sits right under it at y 460.
    kit->TouchDown(1, {300, 500}, {1280, 720});
    kit->TouchMove(1, {300, 460});
    auto held = discs({1280, 720});
    ASSERT_EQ(held.size(), 2u);
    EXPECT_FLOAT_EQ(held[0].x + held[0].width / 2, 300.0f);
    EXPECT_FLOAT_EQ(held[1].y + held[1].height / 2, 460.0f);
    // The finger is still down here, so showStick hides the stick even while it is held.
    kit->showStick = false;
    EXPECT_TRUE(discs({1280, 720}).empty());
}

}  // namespace
}  // namespace ph::test
