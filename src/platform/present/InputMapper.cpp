// InputMapper.cpp -- events to keys, look, presses, text, the touch kit and the focus.
#include "platform/present/InputMapper.h"

#include <algorithm>
#include <limits>

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/graphics/Camera.h"
#include "platform/present/ScreenAds.h"
#include "platform/present/TouchControls.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/InputField.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiNavigation.h"

namespace ph {
namespace {

// The finger id a tap uses; platform finger ids are never this.
constexpr int64_t kTapFinger = std::numeric_limits<int64_t>::min();

struct NavKeyRow {
    const char* name;  // a key or a controller button
    NavDirection direction;
};
constexpr NavKeyRow kNavKeys[] = {
    {"up", NavDirection::Up},       {"down", NavDirection::Down},
    {"left", NavDirection::Left},   {"right", NavDirection::Right},
    {"dpup", NavDirection::Up},     {"dpdown", NavDirection::Down},
    {"dpleft", NavDirection::Left}, {"dpright", NavDirection::Right},
};

// Gives nullopt for names outside the table, which Key and ControllerButton take as "does not move
// the focus".
std::optional<NavDirection> NavOf(const std::string& name) {
    for (const NavKeyRow& row : kNavKeys)
        if (name == row.name) return row.direction;
    return std::nullopt;
}

// The render module names keys with underscores ("left_shift"); InputState with spaces.
std::string KeyName(const std::string& key) {
    std::string name = key;
    std::replace(name.begin(), name.end(), '_', ' ');
    return name;
}

// Gives nullptr for the other buttons, and Handle then records no key for them.
const char* MouseKey(MouseButton b) {
    switch (b) {
        case MouseButton::Left: return "mouse left";
        case MouseButton::Right: return "mouse right";
        case MouseButton::Middle: return "mouse middle";
        default: return nullptr;
    }
}

// The topmost element under a point that takes pointer input (the rule UiLayout::HitTest uses).
const UiElement* Topmost(const std::vector<UiElement>& elements, Vec2 point) {
    // Walks from the back of the list, where the elements on top are, so the first match wins.
    for (auto it = elements.rbegin(); it != elements.rend(); ++it) {
        if (!it->Contains(point)) continue;
        GameObject* go = it->object;
        auto* image = go->GetComponent<Image>();
        auto* text = go->GetComponent<Text>();
        if ((image && image->enabled() && image->raycastTarget) ||
            (text && text->enabled() && text->raycastTarget))
            return &*it;
    }
    return nullptr;
}

// The text field an element belongs to: on it or its nearest ancestor inside the canvas.
InputField* FieldOf(const UiElement& e) {
    for (GameObject* g = e.object; g; g = g->Parent()) {
        if (auto* f = g->GetComponent<InputField>(); f && f->IsActiveAndEnabled()) return f;
        // Tested after the field lookup, so a field on the canvas object itself still counts, but
        // nothing above the canvas does.
        if (g->GetComponent<Canvas>()) break;
    }
    return nullptr;
}

// A stick past its dead zone, rescaled to reach 1 at full deflection.
Vec2 DeadZoned(Vec2 v, float dead) {
    // With dead 0.2, a stick at length 0.6 gives (0.6 - 0.2) / 0.8 = 0.5, so output grows from 0
    // at the edge of the dead zone instead of jumping to 0.2. The direction is kept, and the 1e-3
    // floor avoids a division by zero when dead is 1.
    float length = glm::length(v);
    if (length <= dead || length <= 0) return Vec2(0);
    float scaled = std::min((length - dead) / std::max(1 - dead, 1e-3f), 1.0f);
    return v * (scaled / length);
}

}  // namespace

InputMapper::InputMapper(Engine& engine, InputMapperSettings settings)
    : m_engine(engine), m_settings(settings) {}

InputMapper::~InputMapper() = default;

void InputMapper::SetScreenSize(Vec2 drawablePx) {
    m_screen = drawablePx;
    if (m_navigation) m_navigation->SetScreenSize(drawablePx);
}

// Hands over the current size at once, so it does not matter whether this or SetScreenSize is
// called first.
void InputMapper::SetNavigation(UiNavigation* navigation) {
    m_navigation = navigation;
    if (m_navigation) m_navigation->SetScreenSize(m_screen);
}

std::vector<UiElement> InputMapper::Layout() const {
    return UiLayout::Collect(m_engine, m_screen);
}

// Prefers the kit that took a finger for as long as it stays active, so a touch in progress is not
// switched to another kit. Otherwise it takes the first one found, or nullptr.
TouchControls* InputMapper::Kit() const {
    if (TouchControls* held = m_kit.Get(); held && held->IsActiveAndEnabled()) return held;
    auto kits = m_engine.FindComponents(RecordOf<TouchControls>(), false);
    return kits.empty() ? nullptr : static_cast<TouchControls*>(kits.front());
}

float InputMapper::KitScale(const TouchControls& kit) const {
    for (GameObject* g = kit.gameObject(); g; g = g->Parent())
        if (auto* canvas = g->GetComponent<Canvas>())
            return UiLayout::CanvasScale(*canvas, m_screen);
    // A kit outside any canvas is scaled as if it sat on a default-constructed one.
    static const Canvas reference;
    return UiLayout::CanvasScale(reference, m_screen);
}

InputField* InputMapper::FocusedField() const {
    for (Component* c : m_engine.FindComponents(RecordOf<InputField>(), false)) {
        auto* field = static_cast<InputField*>(c);
        if (field->focused()) return field;
    }
    return nullptr;
}

// Leaves at most the given field focused; nullptr blurs them all. Key and the text events rely on
// this, because FocusedField returns the first focused field it meets.
void InputMapper::FocusField(InputField* field) {
    for (Component* c : m_engine.FindComponents(RecordOf<InputField>(), false)) {
        auto* other = static_cast<InputField*>(c);
        if (other != field && other->focused()) other->Blur();
    }
    if (field && !field->focused()) {
        m_engine.input().ReleaseAll();  // keys held now would never see their release
        field->Focus();
    }
}

Button* InputMapper::ButtonAt(const std::vector<UiElement>& elements, Vec2 point,
                              PointerKind kind) const {
    // Anything that takes the pointer at this point decides the result, even when that is no
    // button, so a near miss never reaches past a panel.
    if (Topmost(elements, point)) return UiLayout::HitTest(elements, point);
    const float minSize = m_settings.minTouchTargetPx;
    if (kind != PointerKind::Finger || minSize <= 0) return nullptr;
    Button* best = nullptr;
    float bestDistance = std::numeric_limits<float>::max();
    for (const UiElement& e : elements) {
        const Vec2 centre = (e.min + e.max) * 0.5f;
        // Grows small sides only: with a minimum of 48, a 30 x 100 element gets half sizes 24 and
        // 50, so a finger may land 9 px beyond its left or right edge.
        const Vec2 half = glm::max((e.max - e.min) * 0.5f, Vec2(minSize * 0.5f));
        const Vec2 d = glm::abs(point - centre);
        if (d.x > half.x || d.y > half.y) continue;
        // Only a button drawn there counts: hit-test its centre as a press on it would.
        Button* b = UiLayout::HitTest(elements, centre);
        // Requires the button to sit on this very element; one found through another object's
        // rectangle, or covering this centre, does not count.
        if (!b || b->gameObject() != e.object) continue;
        const float distance = glm::length(point - centre);
        // Where grown areas overlap, the nearest centre wins, and the earlier element wins a tie.
        if (distance < bestDistance) {
            bestDistance = distance;
            best = b;
        }
    }
    return best;
}

// Tries three targets in order: a button just missed by a finger, then the element under the
// point, then the 3D view with its touch kit. Only the first two record a press, and that record
// is what later ties this pointer's moves and release to the interface.
void InputMapper::PointerDown(PointerId id, Vec2 point) {
    auto elements = Layout();
    if (Button* near = Topmost(elements, point) ? nullptr : ButtonAt(elements, point, id.first)) {
        FocusField(nullptr);
        near->pressedLook = true;
        m_presses[id] = Press{Ref<Button>(near)};
        return;
    }
    if (const UiElement* top = Topmost(elements, point)) {
        FocusField(FieldOf(*top));
        Press press;
        if (Button* b = UiLayout::HitTest(elements, point)) {
            press.button = Ref<Button>(b);
            b->pressedLook = true;
        }
        // Recorded even without a button, so a finger that lands on a plain panel cannot turn into
        // a look or stick touch when it moves.
        m_presses[id] = press;
        return;
    }
    FocusField(nullptr);
    if (id.first == PointerKind::Finger) {
        if (TouchControls* kit = Kit()) {
            kit->swapSides = m_engine.input().stickOnRight;
            kit->sizeScale = m_engine.input().stickScale;
            float k = KitScale(*kit);
            // The kit works in canvas units: at scale 2, a touch at (400, 300) px reaches it as
            // (200, 150). PointerMove must divide by the same scale. The kit is remembered only if
            // it accepts the finger.
            if (kit->TouchDown(id.second, point / k, m_screen / k)) m_kit = Ref<TouchControls>(kit);
        }
        return;
    }
    if (Camera::Main()) m_engine.cursorLocked = true;  // a click on the 3D view
}

void InputMapper::PointerMove(PointerId id, Vec2 point) {
    if (auto it = m_presses.find(id); it != m_presses.end()) {
        // The pressed look goes when the pointer slides off the button and returns when it slides
        // back, using the same finger tolerance as the release test.
        if (Button* b = it->second.button.Get())
            b->pressedLook = ButtonAt(Layout(), point, id.first) == b;
        return;
    }
    if (id.first != PointerKind::Finger) return;
    if (TouchControls* kit = m_kit.Get(); kit && kit->Holds(id.second))
        m_engine.input().lookDegrees += kit->TouchMove(id.second, point / KitScale(*kit));
}

void InputMapper::PointerUp(PointerId id, Vec2 point) {
    if (auto it = m_presses.find(id); it != m_presses.end()) {
        // Copied out and erased before Press runs, so no iterator into m_presses is held across
        // that call and the pointer already counts as released.
        Ref<Button> held = it->second.button;
        m_presses.erase(it);
        Button* b = held.Get();
        if (!b) return;
        b->pressedLook = false;
        // Sliding off before release cancels the press. m_lastPressed changes only when Press
        // reports success, and Tap returns it.
        if (ButtonAt(Layout(), point, id.first) == b && b->Press()) m_lastPressed = held;
        return;
    }
    if (id.first != PointerKind::Finger) return;
    if (TouchControls* kit = m_kit.Get()) kit->TouchUp(id.second);
}

bool InputMapper::Navigate(int direction) {
    return m_navigation && m_navigation->MoveFocus(NavDirection(direction));
}

// False when there is no navigation or nothing has the focus.
bool InputMapper::Submit() {
    return m_navigation && m_navigation->Focused() && m_navigation->Submit();
}

// A focused text field comes first and swallows every key. After it come the repeat filter, Escape
// freeing the pointer, and menu navigation; whatever is left is recorded in InputState under its
// spaced name.
void InputMapper::Key(const InputEvent& e, bool down) {
    InputState& input = m_engine.input();
    // Placed ahead of the repeat test, so holding backspace keeps deleting. Releases can be
    // dropped here because FocusField let go of all held keys when the field took the focus.
    if (InputField* field = FocusedField()) {
        if (!down) return;
        if (e.key == "backspace")
            field->Backspace();
        else if (e.key == "return" || e.key == "kp_enter" || e.key == "escape")
            field->Blur();
        return;
    }
    if (e.repeat) return;  // a held key is held already
    if (down && e.key == "escape" && m_engine.cursorLocked) {
        m_engine.cursorLocked = false;  // Escape frees the pointer first
        return;
    }
    // Does not return, so a key that moves the focus is also recorded as held below.
    if (down && !Camera::Main()) {  // menus: the arrows move the focus, return presses
        if (auto nav = NavOf(e.key)) Navigate(int(*nav));
        if (e.key == "return" || e.key == "kp_enter") Submit();
    }
    input.SetKey(KeyName(e.key), down);
}

// Only stores the latest deflection for each controller. FinishEvents applies it once per frame,
// so the number of axis events in a frame does not change the speed.
void InputMapper::ControllerAxis(const InputEvent& e) {
    if (e.control == "leftx")
        m_padMove[e.controllerId].x = e.axisValue;
    else if (e.control == "lefty")
        m_padMove[e.controllerId].y = e.axisValue;
    else if (e.control == "rightx")
        m_padLook[e.controllerId].x = e.axisValue;
    else if (e.control == "righty")
        m_padLook[e.controllerId].y = e.axisValue;
}

void InputMapper::ControllerButton(const InputEvent& e, bool down) {
    if (down) {
        if (auto nav = NavOf(e.control)) Navigate(int(*nav));
        if (e.control == "a") Submit();
    }
    m_engine.input().SetKey("pad " + e.control, down);
}

// Notices the moment a capture begins and releases everything then, because Handle swallows the
// releases that follow and keys or buttons would otherwise stay held. Handle, FinishEvents and Tap
// all ask through here, so whichever runs first does it.
bool InputMapper::Captured() {
    const bool captured = m_capture && m_capture->Capturing();
    if (captured && !m_wasCaptured) ReleaseAll();
    m_wasCaptured = captured;
    return captured;
}

void InputMapper::Handle(const InputEvent& e) {
    using T = InputEventType;
    if (Captured()) {
        // The capturing layer takes presses where they are released, and keys as they go down;
        // moves, downs, releases of keys and text go nowhere. Focus and quit still apply.
        switch (e.type) {
            case T::KeyDown:
                if (!e.repeat) m_capture->Key(e.key);
                return;
            case T::MouseButtonUp:
                // Mouse events made from touches are skipped, since the finger's own TouchUp
                // already presses.
                if (!e.fromTouch && e.button == MouseButton::Left)
                    m_capture->Press(e.positionPx, m_screen);
                return;
            case T::TouchUp: m_capture->Press(e.positionPx, m_screen); return;
            case T::ControllerButtonDown: m_capture->Key("pad " + e.control); return;
            case T::FocusLost:
            case T::FocusGained:
            case T::Quit:
            // Leaves this switch only, so these four events go on to the normal handling below.
            case T::ControllerRemoved: break;
            default: return;
        }
    }
    switch (e.type) {
        case T::KeyDown: Key(e, true); break;
        case T::KeyUp: Key(e, false); break;
        case T::TextInput:
            if (InputField* field = FocusedField()) field->InsertText(e.text);
            break;
        case T::MouseMove:
            if (e.fromTouch) break;
            // A locked pointer turns the view instead of pointing. The y delta is negated because
            // pixels grow downwards: at 0.1 degrees per pixel, a move of (10, -5) adds (1, 0.5)
            // degrees.
            if (m_engine.cursorLocked) {
                m_engine.input().lookDegrees +=
                    Vec2(e.deltaPx.x, -e.deltaPx.y) * m_settings.mouseDegreesPerPixel;
            } else {
                PointerMove({PointerKind::Mouse, 0}, e.positionPx);
            }
            break;
        case T::MouseButtonDown:
        case T::MouseButtonUp: {
            if (e.fromTouch) break;
            const bool down = e.type == T::MouseButtonDown;
            // Recorded before the interface is consulted, so game code sees the button even when
            // the click lands on a panel.
            if (const char* key = MouseKey(e.button)) m_engine.input().SetKey(key, down);
            if (e.button != MouseButton::Left) break;
            // Downs are withheld while the pointer is locked, but releases always go through, so a
            // press begun before the lock still ends. A release without a recorded press does
            // nothing.
            if (down && !m_engine.cursorLocked)
                PointerDown({PointerKind::Mouse, 0}, e.positionPx);
            else if (!down)
                PointerUp({PointerKind::Mouse, 0}, e.positionPx);
            break;
        }
        case T::TouchDown: PointerDown({PointerKind::Finger, e.fingerId}, e.positionPx); break;
        case T::TouchMove: PointerMove({PointerKind::Finger, e.fingerId}, e.positionPx); break;
        case T::TouchUp: PointerUp({PointerKind::Finger, e.fingerId}, e.positionPx); break;
        case T::ControllerAxis: ControllerAxis(e); break;
        case T::ControllerButtonDown: ControllerButton(e, true); break;
        case T::ControllerButtonUp: ControllerButton(e, false); break;
        // Without this, the last deflection of an unplugged controller would keep moving the
        // player and turning the view.
        case T::ControllerRemoved:
            m_padMove.erase(e.controllerId);
            m_padLook.erase(e.controllerId);
            break;
        case T::FocusLost:
            // Keys and pointers held now may be released while another window has the focus, so
            // they are let go here.
            ReleaseAll();
            m_engine.SetFocus(false);
            break;
        case T::FocusGained: m_engine.SetFocus(true); break;
        case T::Quit: m_engine.RequestQuit(); break;
        default: break;
    }
}

// Runs after a frame's events and turns stick positions into movement and look. The touch stick
// and all controllers are added together, each controller stick through its own dead zone.
void InputMapper::FinishEvents(float unscaledDt) {
    if (Captured()) return;  // no stick or look while the capture is up
    InputState& input = m_engine.input();
    Vec2 move(0);
    if (TouchControls* kit = Kit()) {
        kit->swapSides = input.stickOnRight;  // the player's choices show at once
        kit->sizeScale = input.stickScale;
        move += kit->Stick();
    }
    for (const auto& [id, v] : m_padMove) {
        Vec2 s = DeadZoned(v, m_settings.padDeadZone);
        move += Vec2(s.x, -s.y);  // sticks read +y downwards; forward is up
    }
    // Caps the sum at length 1 so that two sources do not add speed: (1, 0) plus (0, 1) becomes
    // about (0.71, 0.71). Shorter moves keep their length.
    if (float length = glm::length(move); length > 1) move /= length;
    const bool moving = move != Vec2(0);
    // Writes one zero on the frame after movement stops, then leaves moveAxis alone, so a value
    // set elsewhere survives while the sticks rest.
    if (moving || m_movedLastFrame) input.moveAxis = move;
    m_movedLastFrame = moving;
    for (const auto& [id, v] : m_padLook) {
        Vec2 s = DeadZoned(v, m_settings.padDeadZone);
        // A stick gives a turning rate, unlike the mouse's distance, hence the frame time: full
        // deflection at 120 degrees per second for 0.05 s adds 6 degrees.
        input.lookDegrees += Vec2(s.x, -s.y) * m_settings.padLookDegreesPerSecond * unscaledDt;
    }
}

// Plays a finger's down and up at one point, tolerance for small buttons included, and returns the
// button that accepted the press, or nullptr. During a capture the point goes to the capturing
// layer instead, and the two m_lastTap flags tell what happened.
Button* InputMapper::Tap(Vec2 point) {
    // Cleared first so that an earlier press is not reported as this tap's.
    m_lastPressed = Ref<Button>();
    m_lastTapCaptured = Captured();
    m_lastTapPressedCapture = m_lastTapCaptured && m_capture->Press(point, m_screen);
    if (m_lastTapCaptured) return nullptr;
    PointerDown({PointerKind::Finger, kTapFinger}, point);
    PointerUp({PointerKind::Finger, kTapFinger}, point);
    return m_lastPressed.Get();
}

// Drops all held input without pressing anything: with m_presses empty, a later release finds no
// button to fire. Pressed looks are reset before the records that lead to them are cleared.
void InputMapper::ReleaseAll() {
    m_engine.input().ReleaseAll();
    for (auto& [id, press] : m_presses)
        if (Button* b = press.button.Get()) b->pressedLook = false;
    m_presses.clear();
    if (TouchControls* kit = m_kit.Get()) kit->ReleaseAll();
    m_kit = Ref<TouchControls>();
    m_padMove.clear();
    m_padLook.clear();
    m_movedLastFrame = false;
}

}  // namespace ph
