// InputMapper.h -- turns window, touch and controller events into the engine's input, button
// presses, text typed into the focused field, and the touch-control kit's stick.
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <vector>

#include "platform/core/Math.h"
#include "platform/core/Ref.h"
#include "platform/render/InputEvent.h"
#include "platform/ui/UiLayout.h"

namespace ph {

class Button;
class Engine;
class ScreenCapture;
class InputField;
class TouchControls;
class UiNavigation;

struct InputMapperSettings {
    float mouseDegreesPerPixel = 0.15f;  // view turn per drawable pixel while the pointer is locked
    float padDeadZone = 0.2f;            // controller sticks read zero below this deflection
    float padLookDegreesPerSecond = 150;  // right stick fully over
    // A finger that lands where no interface element is presses the nearest button whose area,
    // grown about its centre to at least this many drawable pixels each way, holds the point
    // (touch screens with small buttons; 0: only the button's own area, as with the mouse).
    float minTouchTargetPx = 0;
};

// Main thread. Positions are in drawable pixels of a screen of ScreenSize (origin top left), the
// same space the interface is laid out and drawn in.
//
// - Keys go to InputState under its names ("w", "escape", "left shift"); while a text field is
//   focused they edit it instead (backspace, return and escape end the editing).
// - Mouse: while the pointer is locked (Engine::cursorLocked) moves turn the view; otherwise a left
//   press on the interface is a press, and a press on the 3D view (no interface element takes it,
//   and a camera draws) locks the pointer. Escape unlocks it.
// - A press (mouse or finger) on a button shows its pressed look while it stays over the button
//   and presses it when released over the same button. A press on a text field focuses it; a
//   press anywhere else takes the focus away.
// - A finger that lands where the interface does not take it goes to the active TouchControls.
// - Controllers: the left stick moves, the right stick looks; the d-pad moves the interface focus
//   (UiNavigation) and "a" presses the focused button. With no camera drawing (menus) the
//   arrow keys move the focus too, and return presses it.
// - While a ScreenCapture (the full-screen ad) is capturing, every press and key goes to it and
//   nothing else: no button, field, stick, look or key state sees them, and what was held when
//   it came up is let go.
// - Focus lost releases everything held; focus changes and the window's close reach the engine.
// The stick wishes reach InputState::moveAxis in FinishEvents, only while one of them is pushed
// (and once more to zero after), so other writers of moveAxis (scripts) are left alone.
class InputMapper {
public:
    explicit InputMapper(Engine& engine, InputMapperSettings settings = {});
    ~InputMapper();
    InputMapper(const InputMapper&) = delete;
    InputMapper& operator=(const InputMapper&) = delete;

    // The drawable size events are given in (passed on to the navigation too).
    void SetScreenSize(Vec2 drawablePx);
    Vec2 ScreenSize() const { return m_screen; }
    // Where d-pad and arrow-key focus moves go (not owned; nullptr: nowhere).
    void SetNavigation(UiNavigation* navigation);
    // The layer that takes every press and key while it is capturing (not owned; nullptr: none).
    void SetCapture(ScreenCapture* capture) { m_capture = capture; }
    InputMapperSettings& settings() { return m_settings; }

    // Applies one event.
    void Handle(const InputEvent& event);
    // After the frame's events: the stick wishes into moveAxis, the right stick into the look
    // (over `unscaledDt` seconds).
    void FinishEvents(float unscaledDt);

    // A finger pressing and lifting at one point at once; returns the button it pressed, or
    // nullptr (nothing there, a covering element, not pressable, or the capture took it).
    Button* Tap(Vec2 pointPx);
    // Whether the last Tap went to the capturing layer, and whether it pressed its control.
    bool lastTapCaptured() const { return m_lastTapCaptured; }
    bool lastTapPressedCapture() const { return m_lastTapPressedCapture; }
    // The button the last released press pressed since ForgetLastPressed (a real tap that came
    // in as events), or nullptr.
    Button* LastPressed() const { return m_lastPressed.Get(); }
    void ForgetLastPressed() { m_lastPressed = Ref<Button>(); }
    // The focused, enabled text field of the loaded scenes, or nullptr.
    InputField* FocusedField() const;
    // Lets go of every key, finger, stick and pressed look (focus lost).
    void ReleaseAll();

private:
    struct Press {
        Ref<Button> button;  // empty: the press landed on a non-button element
    };
    enum class PointerKind { Mouse, Finger };
    using PointerId = std::pair<PointerKind, int64_t>;

    std::vector<UiElement> Layout() const;
    // The button a pointer at `point` aims at: the one hit, or for a finger on no element the
    // nearest one within the minimum touch target.
    Button* ButtonAt(const std::vector<UiElement>& elements, Vec2 point, PointerKind kind) const;
    void PointerDown(PointerId id, Vec2 point);
    void PointerMove(PointerId id, Vec2 point);
    void PointerUp(PointerId id, Vec2 point);
    void Key(const InputEvent& event, bool down);
    void ControllerAxis(const InputEvent& event);
    void ControllerButton(const InputEvent& event, bool down);
    bool Navigate(int direction);  // NavDirection as an int; false without a navigation
    bool Submit();
    // True (having let go of what was held when the capture came up) while it is capturing.
    bool Captured();
    TouchControls* Kit() const;
    float KitScale(const TouchControls& kit) const;
    void FocusField(InputField* field);

    Engine& m_engine;
    InputMapperSettings m_settings;
    Vec2 m_screen{1280, 720};
    UiNavigation* m_navigation = nullptr;
    ScreenCapture* m_capture = nullptr;
    bool m_wasCaptured = false;
    bool m_lastTapCaptured = false;
    bool m_lastTapPressedCapture = false;
    std::map<PointerId, Press> m_presses;
    Ref<TouchControls> m_kit;                  // the kit holding fingers
    std::map<int, Vec2> m_padMove, m_padLook;  // per controller, raw -1..1 (y down)
    bool m_movedLastFrame = false;
    Ref<Button> m_lastPressed;
};

}  // namespace ph
