// UiTypes.cpp -- reflection of the user-interface components and the button press.
#include <array>

#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

namespace ph {

// Registers the fields of the interface components under text names, supplies the names of their
// enum values, and carries out a button press. Each Describe pairs a name with a member pointer;
// RegisterUiTypes asks for the record of each component type in turn. The name is a string of its
// own, so renaming a member does not change the registered name.
std::span<const std::string_view> EnumNamesOf(Image::FillMethod) {
    static constexpr std::array<std::string_view, 4> names = {"None", "Horizontal", "Vertical",
                                                              "Radial360"};
    return names;
}

std::span<const std::string_view> EnumNamesOf(Text::Alignment) {
    // Names are listed in enumerator order, so MiddleCenter, value 4, is the fifth. The array is
    // static because the returned span only views it.
    static constexpr std::array<std::string_view, 9> names = {
        "UpperLeft",   "UpperCenter", "UpperRight",  "MiddleLeft", "MiddleCenter",
        "MiddleRight", "LowerLeft",   "LowerCenter", "LowerRight"};
    return names;
}

// With the default values in a 1280x720 parent, the pivot falls on (640,360) and the rectangle
// runs from (590,310) to (690,410).
void RectTransform::Describe(TypeBuilder<RectTransform>& t) {
    t.Field("anchorMin", &RectTransform::anchorMin);
    t.Field("anchorMax", &RectTransform::anchorMax);
    t.Field("pivot", &RectTransform::pivot);
    t.Field("anchoredPosition", &RectTransform::anchoredPosition);
    t.Field("sizeDelta", &RectTransform::sizeDelta);
}

// The reference size sets the canvas scale: 1280x720 on a 1920x1200 screen gives the smaller of
// 1.5 and 1.67, so 1.5.
void Canvas::Describe(TypeBuilder<Canvas>& t) {
    t.Field("referenceWidth", &Canvas::referenceWidth);
    t.Field("referenceHeight", &Canvas::referenceHeight);
    t.Field("sortOrder", &Canvas::sortOrder);
}

void Image::Describe(TypeBuilder<Image>& t) {
    t.Field("color", &Image::color);
    t.Field("sprite", &Image::sprite);
    t.Field("fillMethod", &Image::fillMethod);
    t.Field("fillAmount", &Image::fillAmount);
    t.Field("raycastTarget", &Image::raycastTarget);
    t.Field("preserveAspect", &Image::preserveAspect);
}

void Text::Describe(TypeBuilder<Text>& t) {
    t.Field("text", &Text::text);
    t.Field("fontSize", &Text::fontSize);
    t.Field("color", &Text::color);
    t.Field("alignment", &Text::alignment);
    t.Field("bold", &Text::bold);
    t.Field("wrap", &Text::wrap);
    t.Field("raycastTarget", &Text::raycastTarget);
    t.Field("translate", &Text::translate);
}

// focusedLook is not registered: UiNavigation switches it as the focus moves.
void Button::Describe(TypeBuilder<Button>& t) {
    t.Field("interactable", &Button::interactable);
    t.Field("onClick", &Button::onClick);
    t.Field("targetGraphic", &Button::targetGraphic);
    t.Field("normalColor", &Button::normalColor);
    t.Field("pressedColor", &Button::pressedColor);
    t.Field("disabledColor", &Button::disabledColor);
    t.Field("focusedColor", &Button::focusedColor);
}

// Returns true once the handlers have been invoked, whatever they did. Without a current engine
// the scene check is skipped and the press goes through.
bool Button::Press() {
    if (!interactable || !IsActiveAndEnabled()) return false;
    // Once a press has started a scene change, the going scene's controls are dead.
    if (Engine* e = Engine::Current(); e && e->SceneChangePending()) return false;
    Ref<Button> self(this);
    // No member is read after this call, so the result does not depend on what the handlers did to
    // the button.
    onClick.Invoke();
    (void)self;
    return true;
}

}  // namespace ph

#include "platform/ui/InputField.h"
#include "platform/ui/ModalLayer.h"
#include "platform/ui/UiTypes.h"

namespace ph {

// The returned records are dropped; a component type not listed here is not asked for by this
// call.
void RegisterUiTypes() {
    RecordOf<RectTransform>();
    RecordOf<Canvas>();
    RecordOf<Image>();
    RecordOf<Text>();
    RecordOf<Button>();
    RecordOf<InputField>();
    RecordOf<ModalLayer>();
}

}  // namespace ph
