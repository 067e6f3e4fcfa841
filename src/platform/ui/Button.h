// Button.h -- a pressable control of the user interface with click listeners.
#pragma once

#include "platform/core/Component.h"
#include "platform/core/Event.h"
#include "platform/core/Math.h"

namespace ph {

class Image;

// A button. Pressing it (a click, a tap, a gamepad confirm, or the script command `click`)
// invokes onClick when it is pressable (`interactable`) and active. The target image is tinted
// with the pressed and disabled colours.
class Button : public Component {
public:
    bool interactable = true;
    Event onClick;
    Ref<Image> targetGraphic;
    Color normalColor = Color::White();
    Color pressedColor{0.78f, 0.78f, 0.78f, 1};
    Color disabledColor{0.78f, 0.78f, 0.78f, 0.5f};
    Color focusedColor{1.0f, 0.86f, 0.35f, 1};  // tint while keyboard or gamepad focus is on it

    // Presses the button; false (nothing invoked) when it is inactive or not pressable, or when a
    // scene change is pending (Engine::SceneChangePending).
    bool Press();
    // Visual state set by pointer input.
    bool pressedLook = false;
    // Visual state set by focus navigation (UiNavigation): this button has the focus.
    bool focusedLook = false;

    static void Describe(TypeBuilder<Button>& t);
};

}  // namespace ph
