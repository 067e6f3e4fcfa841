// UiDrawList.cpp -- UI components to draws: images with their button looks, texts, caret, stick.
#include "platform/present/UiDrawList.h"

#include <algorithm>
#include <cmath>
#include <map>

#include "platform/core/GameObject.h"
#include "platform/present/TouchControls.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/InputField.h"
#include "platform/ui/Text.h"
#include "platform/ui/TextLocale.h"

namespace ph {
namespace {

// Flattens laid-out interface elements into a list of draw items, where later items go over
// earlier ones. BuildUiDrawList first finds which button tints which image, then emits images and
// texts in element order, and last appends carets and sticks. The helpers above it turn component
// settings into item fields. Caret items view the strings of their components, so those strings
// must stay unchanged while the list is used.
glm::vec4 ItemRgba(const Color& c) {
    return {c.r, c.g, c.b, c.a};
}
// Alpha is multiplied too: an image at 0.5 under a tint at 0.5 is drawn at 0.25.
glm::vec4 ItemRgba(const Color& c, const Color& tint) {
    return {c.r * tint.r, c.g * tint.g, c.b * tint.b, c.a * tint.a};
}

PixelRect RectOf(const UiElement& e) {
    return {e.min.x, e.min.y, e.max.x - e.min.x, e.max.y - e.min.y};
}

// The colour a button's look multiplies its target graphic by.
const Color& LookOf(const Button& b) {
    // The order of the tests is the priority: a disabled button shows its disabled colour even
    // while pressed or focused, and pressed wins over focused.
    if (!b.interactable) return b.disabledColor;
    if (b.pressedLook) return b.pressedColor;
    if (b.focusedLook) return b.focusedColor;
    return b.normalColor;
}

FillMode FillOf(Image::FillMethod m) {
    switch (m) {
        case Image::FillMethod::Horizontal: return FillMode::Horizontal;
        case Image::FillMethod::Vertical: return FillMode::Vertical;
        case Image::FillMethod::Radial360: return FillMode::Radial360;
        default: return FillMode::None;
    }
}

struct AlignmentRow {
    TextAlign horizontal;
    TextVerticalAlign vertical;
};
// Indexed by Text::Alignment.
constexpr AlignmentRow kAlignments[] = {
    {TextAlign::Left, TextVerticalAlign::Top},      {TextAlign::Centre, TextVerticalAlign::Top},
    {TextAlign::Right, TextVerticalAlign::Top},     {TextAlign::Left, TextVerticalAlign::Middle},
    {TextAlign::Centre, TextVerticalAlign::Middle}, {TextAlign::Right, TextVerticalAlign::Middle},
    {TextAlign::Left, TextVerticalAlign::Bottom},   {TextAlign::Centre, TextVerticalAlign::Bottom},
    {TextAlign::Right, TextVerticalAlign::Bottom},
};

TextLayoutOptions OptionsOf(const Text& text, float scale) {
    TextLayoutOptions o;
    // Font size 20 with a text scale of 1.5 and an element scale of 2 gives 60 pixels; the floor
    // of 1 keeps tiny or zero scales from giving an empty size.
    o.pixelSize = std::max(text.fontSize * TextLocale::Current().textScale() * scale, 1.0f);
    // A value past the table, or a negative one (huge once cast to size_t), falls on the last row,
    // bottom right.
    size_t a = std::min(size_t(text.alignment), std::size(kAlignments) - 1);
    o.align = kAlignments[a].horizontal;
    o.verticalAlign = kAlignments[a].vertical;
    o.wrap = text.wrap;
    return o;
}

void AddCaret(const UiElement& e, const InputField& field, const std::vector<UiElement>& elements,
              std::vector<UiDrawItem>& out) {
    const Text* text = field.textComponent.Get();
    // The caret takes the rectangle and scale of the text's own element, so that it is laid out
    // like the text it belongs to. If that element isn't in the list, the field's rectangle and
    // scale stand in.
    const UiElement* box = text ? UiLayout::Find(elements, text->gameObject()) : nullptr;
    UiDrawItem item;
    item.kind = UiDrawItem::Kind::Caret;
    item.object = e.object;
    item.rect = RectOf(box ? *box : e);
    item.text = text ? std::string_view(text->text) : std::string_view(field.text);
    if (text) {
        item.textOptions = OptionsOf(*text, box ? box->scale : e.scale);
        item.colour = ItemRgba(text->color);
        item.bold = text->bold;
    } else {
        // With no text component there is no style to copy: the caret is black and keeps the
        // item's default text options.
        item.colour = glm::vec4(0, 0, 0, 1);
    }
    out.push_back(item);
}

void AddStick(const UiElement& e, const TouchControls& kit, glm::vec2 screen,
              std::vector<UiDrawItem>& out) {
    // The kit works in reference pixels; k takes its positions and radius to screen pixels.
    float k = UiLayout::CanvasScale(*e.canvas, screen);
    auto disc = [&](Vec2 centre, float radius, const Color& colour) {
        UiDrawItem item;
        item.kind = UiDrawItem::Kind::Disc;
        item.object = e.object;
        item.rect = {centre.x - radius, centre.y - radius, radius * 2, radius * 2};
        item.colour = ItemRgba(colour);
        out.push_back(item);
    };
    float radius = kit.Radius() * k;
    // The canvas width in reference pixels, needed to mirror the stick's home. A screen 1920 wide
    // at k = 1.5 gives 1280, so a home at x = 180 with swapped sides is drawn at (1280 - 180) *
    // 1.5 = 1650. A zero scale passes 0, which leaves the home unmirrored.
    const float width = k > 0 ? screen.x / k : 0;
    // The base goes in first so that the knob lies over it.
    disc(kit.StickCentre(width) * k, radius, kit.baseColor);
    disc(kit.KnobPosition(width) * k, radius * 0.45f, kit.knobColor);
}

}  // namespace

std::vector<UiDrawItem> BuildUiDrawList(const std::vector<UiElement>& elements, glm::vec2 screen,
                                        double timeSeconds) {
    // Filled before anything is drawn, because a button may tint an image on another element, even
    // one that comes earlier in the list. When two buttons share a target, the later element wins.
    std::map<const Image*, const Button*> tints;
    for (const UiElement& e : elements) {
        const Button* b = e.object->GetComponent<Button>();
        // A disabled Button component gives no tint, unlike one that is enabled but not
        // interactable, which gives its disabled colour.
        if (!b || !b->enabled()) continue;
        const Image* target = b->targetGraphic.Get();
        if (!target) target = e.object->GetComponent<Image>();
        if (target) tints[target] = b;
    }

    TextLocale& locale = TextLocale::Current();
    locale.BeginFrame();
    std::vector<UiDrawItem> out;
    out.reserve(elements.size() + 4);
    for (const UiElement& e : elements) {
        // Only images and texts are dropped for an empty rectangle; the caret and stick pass below
        // has no such test.
        if (e.max.x <= e.min.x || e.max.y <= e.min.y) continue;
        // The image is added before the text of the same element, so a label lies over its own
        // background.
        if (const Image* image = e.object->GetComponent<Image>(); image && image->enabled()) {
            auto tint = tints.find(image);
            UiDrawItem item;
            item.object = e.object;
            item.rect = RectOf(e);
            item.colour = ItemRgba(image->color,
                                   tint == tints.end() ? Color::White() : LookOf(*tint->second));
            item.sprite = image->sprite;
            item.preserveAspect = image->preserveAspect;
            item.fill = FillOf(image->fillMethod);
            item.fillAmount = image->fillAmount;
            out.push_back(item);
        }
        if (const Text* text = e.object->GetComponent<Text>();
            text && text->enabled() && !text->text.empty()) {
            UiDrawItem item;
            item.kind = UiDrawItem::Kind::Text;
            item.object = e.object;
            item.rect = RectOf(e);
            item.colour = ItemRgba(text->color);
            item.text = locale.Shown(*text);
            item.textOptions = OptionsOf(*text, e.scale);
            item.bold = text->bold;
            out.push_back(item);
        }
    }
    // Over everything: a field's own text is drawn after the field, the stick is on the canvas.
    const bool caretOn = std::fmod(std::max(timeSeconds, 0.0), 1.0) < 0.5;
    for (const UiElement& e : elements) {
        // The caret is on for the first half of each second: drawn at 3.2 s, not at 3.7 s.
        // Negative times count as 0, which is on.
        if (const InputField* f = e.object->GetComponent<InputField>();
            caretOn && f && f->enabled() && f->focused())
            AddCaret(e, *f, elements, out);
        if (const TouchControls* kit = e.object->GetComponent<TouchControls>();
            kit && kit->IsActiveAndEnabled() && kit->showStick)
            AddStick(e, *kit, screen, out);
    }
    return out;
}

}  // namespace ph
