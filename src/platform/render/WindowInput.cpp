// WindowInput.cpp -- SDL event translation, stable key names, controllers, pointer and text input.
#include "platform/render/WindowInput.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <optional>
#include <unordered_map>

#include <glm/common.hpp>

#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#endif

#include "platform/core/Haptics.h"
#include "platform/core/Log.h"
#include "platform/render/Utf8.h"
#include "platform/render/WindowImpl.h"
#include "platform/ui/TextLocale.h"

namespace ph {
namespace {

// Turns SDL's event queue into InputEvents and wraps the pointer, cursor, text input, controller
// and URL calls. Poll drains the queue: controllers coming and going are handled by OpenController
// and CloseController, which keep the table of open controllers, and the rest goes to Translate,
// which drops what it has no case for. Space supplies the scale from SDL's screen coordinates to
// drawable pixels, taken from the window or, without one, from SetCoordinateSpace. Outside the
// browser build the haptics motor uses the same controller table, so the destructor unhooks it
// before the table goes.
struct KeyNameRow {
    SDL_Keycode key;
    const char* name;
};

// Names for keys that do not type a character. Printable keys are named by their character.
constexpr KeyNameRow kKeyNames[] = {
    {SDLK_SPACE, "space"},
    {SDLK_RETURN, "return"},
    {SDLK_ESCAPE, "escape"},
    {SDLK_BACKSPACE, "backspace"},
    {SDLK_TAB, "tab"},
    {SDLK_DELETE, "delete"},
    {SDLK_INSERT, "insert"},
    {SDLK_HOME, "home"},
    {SDLK_END, "end"},
    {SDLK_PAGEUP, "pageup"},
    {SDLK_PAGEDOWN, "pagedown"},
    {SDLK_UP, "up"},
    {SDLK_DOWN, "down"},
    {SDLK_LEFT, "left"},
    {SDLK_RIGHT, "right"},
    {SDLK_LSHIFT, "left_shift"},
    {SDLK_RSHIFT, "right_shift"},
    {SDLK_LCTRL, "left_ctrl"},
    {SDLK_RCTRL, "right_ctrl"},
    {SDLK_LALT, "left_alt"},
    {SDLK_RALT, "right_alt"},
    {SDLK_LGUI, "left_gui"},
    {SDLK_RGUI, "right_gui"},
    {SDLK_CAPSLOCK, "capslock"},
    {SDLK_NUMLOCKCLEAR, "numlock"},
    {SDLK_SCROLLLOCK, "scrolllock"},
    {SDLK_PRINTSCREEN, "printscreen"},
    {SDLK_PAUSE, "pause"},
    {SDLK_APPLICATION, "menu"},
    {SDLK_MENU, "menu"},
    {SDLK_AC_BACK, "back"},
    {SDLK_VOLUMEUP, "volumeup"},
    {SDLK_VOLUMEDOWN, "volumedown"},
    {SDLK_MUTE, "mute"},
    {SDLK_KP_0, "kp_0"},
    {SDLK_KP_1, "kp_1"},
    {SDLK_KP_2, "kp_2"},
    {SDLK_KP_3, "kp_3"},
    {SDLK_KP_4, "kp_4"},
    {SDLK_KP_5, "kp_5"},
    {SDLK_KP_6, "kp_6"},
    {SDLK_KP_7, "kp_7"},
    {SDLK_KP_8, "kp_8"},
    {SDLK_KP_9, "kp_9"},
    {SDLK_KP_ENTER, "kp_enter"},
    {SDLK_KP_PLUS, "kp_plus"},
    {SDLK_KP_MINUS, "kp_minus"},
    {SDLK_KP_MULTIPLY, "kp_multiply"},
    {SDLK_KP_DIVIDE, "kp_divide"},
    {SDLK_KP_PERIOD, "kp_period"},
    {SDLK_KP_EQUALS, "kp_equals"},
};

// Names follow the keycode, so they depend on the keyboard layout and not on the key's place. The
// table is tried first, then the function keys, then characters; whatever is left shares the name
// "unknown", so that name can't tell keys apart.
std::string KeyName(SDL_Keycode key) {
    for (const KeyNameRow& row : kKeyNames) {
        if (row.key == key) return row.name;
    }
    // SDL numbers F1 to F12 and F13 to F24 as two separate runs, so each needs its own base. F14
    // is one past F13, which gives 1 + 13 = 14; counting it from F1 would give a wrong number.
    if (key >= SDLK_F1 && key <= SDLK_F12) return "f" + std::to_string(key - SDLK_F1 + 1);
    if (key >= SDLK_F13 && key <= SDLK_F24) return "f" + std::to_string(key - SDLK_F13 + 13);
    if (key > 32 && key < 127) {
        char c = char(key);
        // Letters get one name whichever case the keycode has, so "a" is the only spelling a key
        // binding needs.
        if (c >= 'A' && c <= 'Z') c = char(c - 'A' + 'a');
        return std::string(1, c);
    }
    // Keycodes that stand for no character carry the scancode bit and must not be encoded as text.
    // The lower limit of 0xA0 passes over the control codes after ASCII. For "é", 0xE9, AppendUtf8
    // writes the two bytes C3 A9.
    if ((key & SDLK_SCANCODE_MASK) == 0 && key >= 0xA0 && key <= 0x10FFFF) {
        std::string utf8;  // a layout key that types a non-ASCII letter, such as "é"
        AppendUtf8(utf8, char32_t(key));
        return utf8;
    }
    return "unknown";
}

// Each KMOD mask covers the left and right key, so the sides are merged here; KeyName still tells
// them apart. Lock keys such as Caps Lock are not passed on.
std::uint16_t Modifiers(Uint16 mod) {
    std::uint16_t m = 0;
    if (mod & KMOD_SHIFT) m |= KeyModifier::Shift;
    if (mod & KMOD_CTRL) m |= KeyModifier::Ctrl;
    if (mod & KMOD_ALT) m |= KeyModifier::Alt;
    if (mod & KMOD_GUI) m |= KeyModifier::Gui;
    return m;
}

MouseButton Button(Uint8 b) {
    switch (b) {
        case SDL_BUTTON_LEFT: return MouseButton::Left;
        case SDL_BUTTON_MIDDLE: return MouseButton::Middle;
        case SDL_BUTTON_RIGHT: return MouseButton::Right;
        case SDL_BUTTON_X1: return MouseButton::X1;
        case SDL_BUTTON_X2: return MouseButton::X2;
        default: return MouseButton::None;
    }
}

float AxisValue(Sint16 v) {
    // The raw range is lopsided: 32767 gives exactly 1, but -32768 gives slightly less than -1 and
    // is clamped. No dead zone is applied, so a stick at rest may report small values.
    return std::clamp(float(v) / 32767.0f, -1.0f, 1.0f);
}

}  // namespace

struct WindowInput::Impl {
    // Borrowed, and null when running without a window. It is read on each Poll, so the window has
    // to outlive this object.
    Window* window = nullptr;
    // Holds only the subsystems that did start, so the destructor's quit matches the successful
    // inits.
    Uint32 subsystems = 0;
    // Keyed by instance id, which stays with a controller while it is connected and is what its
    // later events carry. The device index can change as others come and go.
    std::unordered_map<SDL_JoystickID, SDL_GameController*> controllers;
    glm::ivec2 windowSize{1, 1}, drawableSize{1, 1};  // used when there is no window

    // Controllers are closed first, while the subsystem they belong to is still running.
    ~Impl() {
        for (auto& [id, gc] : controllers) SDL_GameControllerClose(gc);
        if (subsystems) SDL_QuitSubSystem(subsystems);
    }

    SDL_Window* Sdl() const { return window ? window->m_impl->window : nullptr; }

    // Drawable pixels per screen coordinate, per axis; and the drawable size.
    void Space(glm::vec2& scale, glm::vec2& drawable) const {
        glm::ivec2 ws = windowSize, ds = drawableSize;
        if (window) {
            ws = window->Size();
            ds = window->DrawableSize();
        }
        // Keeps a window reported with zero size from causing a division by zero. A window of
        // 1280x720 with a drawable of 2560x1440 gives a scale of 2 on both axes.
        ws = glm::max(ws, glm::ivec2(1));
        scale = glm::vec2(ds) / glm::vec2(ws);
        drawable = glm::vec2(ds);
    }

    void OpenController(int deviceIndex, std::vector<InputEvent>& out, Uint32 time);
    void CloseController(SDL_JoystickID id, std::vector<InputEvent>& out, Uint32 time);
    std::optional<InputEvent> Translate(const SDL_Event& e, glm::vec2 scale, glm::vec2 drawable);
};

void WindowInput::Impl::OpenController(int deviceIndex, std::vector<InputEvent>& out, Uint32 time) {
    // The index is good only for opening; everything after this goes by the instance id read from
    // the opened controller.
    SDL_GameController* gc = SDL_GameControllerOpen(deviceIndex);
    if (gc == nullptr) {
        Log::Warning(std::string("input: a controller could not be opened: ") + SDL_GetError());
        return;
    }
    const SDL_JoystickID id = SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(gc));
    if (controllers.count(id) != 0) {
        // SDL counts opens of the same controller, so this close gives back only the extra one and
        // the entry in the table stays usable.
        SDL_GameControllerClose(gc);  // already open; SDL reported it twice
        return;
    }
    controllers[id] = gc;
    InputEvent ev;
    ev.type = InputEventType::ControllerAdded;
    ev.timeMs = time;
    ev.controllerId = int(id);
    // SDL may have no name for the controller and return null, which can't be assigned to a
    // string.
    const char* name = SDL_GameControllerName(gc);
    ev.text = name ? name : "";
    out.push_back(std::move(ev));
}

void WindowInput::Impl::CloseController(SDL_JoystickID id, std::vector<InputEvent>& out,
                                        Uint32 time) {
    auto it = controllers.find(id);
    // A controller that never opened has no entry, so no removal is reported for it: a
    // ControllerRemoved always follows a ControllerAdded with the same id.
    if (it == controllers.end()) return;
    SDL_GameControllerClose(it->second);
    controllers.erase(it);
    InputEvent ev;
    ev.type = InputEventType::ControllerRemoved;
    ev.timeMs = time;
    ev.controllerId = int(id);
    out.push_back(std::move(ev));
}

// Converts one event without touching the queue or the controller table. The caller passes in the
// scale and drawable size so that they needn't be fetched for each event; nullopt means the event
// is of no interest here.
std::optional<InputEvent> WindowInput::Impl::Translate(const SDL_Event& e, glm::vec2 scale,
                                                       glm::vec2 drawable) {
    InputEvent ev;
    ev.timeMs = e.common.timestamp;
    switch (e.type) {
        case SDL_KEYDOWN:
        case SDL_KEYUP:
            ev.type = e.type == SDL_KEYDOWN ? InputEventType::KeyDown : InputEventType::KeyUp;
            // The name comes from the layout's keycode and the scancode from the key's physical
            // position, so a binding can follow either the letter or the place.
            ev.key = KeyName(e.key.keysym.sym);
            ev.scancode = int(e.key.keysym.scancode);
            ev.repeat = e.key.repeat != 0;
            ev.modifiers = Modifiers(e.key.keysym.mod);
            return ev;
        case SDL_MOUSEMOTION:
            ev.type = InputEventType::MouseMove;
            // SDL gives the mouse in screen coordinates. At a scale of 2 the point (100, 50)
            // becomes (200, 100), matching the pixels the renderer draws to.
            ev.positionPx = glm::vec2(float(e.motion.x), float(e.motion.y)) * scale;
            ev.deltaPx = glm::vec2(float(e.motion.xrel), float(e.motion.yrel)) * scale;
            // SDL can make up mouse events from touches. The flag lets a receiver that handles the
            // touch events too ignore the copy.
            ev.fromTouch = e.motion.which == SDL_TOUCH_MOUSEID;
            return ev;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
            ev.type = e.type == SDL_MOUSEBUTTONDOWN ? InputEventType::MouseButtonDown
                                                    : InputEventType::MouseButtonUp;
            ev.positionPx = glm::vec2(float(e.button.x), float(e.button.y)) * scale;
            ev.button = Button(e.button.button);
            ev.clicks = e.button.clicks;
            ev.fromTouch = e.button.which == SDL_TOUCH_MOUSEID;
            return ev;
        case SDL_MOUSEWHEEL: {
            ev.type = InputEventType::MouseWheel;
            // With flipped, or "natural", scrolling SDL reports the opposite sign; multiplying by
            // -1 turns it back, so wheel values mean the same under either setting.
            const float flip = e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -1.0f : 1.0f;
            // The precise values keep the fractions that trackpads and fine wheels send, which the
            // integer fields would lose.
            ev.wheel = glm::vec2(e.wheel.preciseX, e.wheel.preciseY) * flip;
            ev.fromTouch = e.wheel.which == SDL_TOUCH_MOUSEID;
            return ev;
        }
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP:
            ev.type = e.type == SDL_FINGERDOWN ? InputEventType::TouchDown
                      : e.type == SDL_FINGERUP ? InputEventType::TouchUp
                                               : InputEventType::TouchMove;
            ev.fingerId = std::int64_t(e.tfinger.fingerId);
            // Finger positions are fractions of the window, so they are multiplied by the drawable
            // size and not by the scale: 0.25 across a drawable of 2560 is pixel 640. The clamp
            // keeps a finger at the very edge inside; the deltas are left alone because they are
            // rightly negative for moves left or up.
            ev.normalised = glm::clamp(glm::vec2(e.tfinger.x, e.tfinger.y), 0.0f, 1.0f);
            ev.deltaNormalised = glm::vec2(e.tfinger.dx, e.tfinger.dy);
            ev.positionPx = ev.normalised * drawable;
            ev.deltaPx = ev.deltaNormalised * drawable;
            ev.pressure = std::clamp(e.tfinger.pressure, 0.0f, 1.0f);
            return ev;
        case SDL_CONTROLLERAXISMOTION: {
            ev.type = InputEventType::ControllerAxis;
            ev.controllerId = int(e.caxis.which);
            // SDL's own axis and button strings serve as control names, so they don't depend on
            // the controller's make. An axis SDL has no string for comes back as null and becomes
            // "unknown".
            const char* name =
                SDL_GameControllerGetStringForAxis(SDL_GameControllerAxis(e.caxis.axis));
            ev.control = name ? name : "unknown";
            ev.axisValue = AxisValue(e.caxis.value);
            return ev;
        }
        case SDL_CONTROLLERBUTTONDOWN:
        case SDL_CONTROLLERBUTTONUP: {
            ev.type = e.type == SDL_CONTROLLERBUTTONDOWN ? InputEventType::ControllerButtonDown
                                                         : InputEventType::ControllerButtonUp;
            ev.controllerId = int(e.cbutton.which);
            const char* name =
                SDL_GameControllerGetStringForButton(SDL_GameControllerButton(e.cbutton.button));
            ev.control = name ? name : "unknown";
            return ev;
        }
        case SDL_TEXTINPUT: {
            ev.type = InputEventType::TextInput;
            // The text sits in a fixed array inside the event; strnlen stops at the array's end
            // even if no terminator is found.
            ev.text.assign(e.text.text, strnlen(e.text.text, sizeof(e.text.text)));
            return ev;
        }
        case SDL_TEXTEDITING:
            ev.type = InputEventType::TextEditing;
            // This is text still being composed in an input method, not yet entered; the start and
            // length below mark a part of it.
            ev.text.assign(e.edit.text, strnlen(e.edit.text, sizeof(e.edit.text)));
            ev.editStart = e.edit.start;
            ev.editLength = e.edit.length;
            return ev;
        case SDL_WINDOWEVENT:
            switch (e.window.event) {
                // SDL sends this for each change of size, whether made by the user or by a call.
                // Its other resize event comes in addition to this one, so handling both would
                // report the same change twice.
                case SDL_WINDOWEVENT_SIZE_CHANGED:
                    ev.type = InputEventType::WindowResized;
                    ev.windowSize = {e.window.data1, e.window.data2};
                    // With a window the new drawable size can be asked for directly. Without one
                    // it is worked out from the current scale: 640x360 at a scale of 2 gives
                    // 1280x720.
                    ev.drawableSize = window ? window->DrawableSize()
                                             : glm::ivec2(glm::vec2(ev.windowSize) * scale);
                    return ev;
                case SDL_WINDOWEVENT_FOCUS_GAINED: ev.type = InputEventType::FocusGained; return ev;
                case SDL_WINDOWEVENT_FOCUS_LOST: ev.type = InputEventType::FocusLost; return ev;
                default: return std::nullopt;
            }
        case SDL_APP_DIDENTERBACKGROUND: ev.type = InputEventType::EnteredBackground; return ev;
        case SDL_APP_DIDENTERFOREGROUND: ev.type = InputEventType::EnteredForeground; return ev;
        case SDL_QUIT: ev.type = InputEventType::Quit; return ev;
        default: return std::nullopt;
    }
}

#ifdef __EMSCRIPTEN__
// The body is JavaScript: kept as written.
// clang-format off
EM_JS(void, ph_vibrate, (int ms), {
    if (typeof navigator !== 'undefined' && navigator.vibrate) navigator.vibrate(ms);
});
// clang-format on
#endif

// Vibration pulses go to the browser's vibration call, or rumble every open controller.
WindowInput::WindowInput(std::unique_ptr<Impl> impl) : m_impl(std::move(impl)) {
    // The motor keeps this raw pointer beyond the constructor. The Impl lives on the heap, so its
    // address holds until the destructor, which removes the motor first.
    Impl* state = m_impl.get();
    Haptics::SetMotor([state](int ms) {
#ifdef __EMSCRIPTEN__
        (void)state;
        ph_vibrate(ms);
#else
        // The table is read at each pulse, so controllers plugged in later rumble as well. One
        // that can't rumble just returns an error, which is ignored.
        for (auto& entry : state->controllers)
            SDL_GameControllerRumble(entry.second, 0xC000, 0xC000, Uint32(ms));
#endif
    });
}
WindowInput::~WindowInput() {
    // Runs before m_impl is destroyed; a pulse arriving after that would otherwise reach through a
    // dangling pointer.
    Haptics::SetMotor({});
}

// The languages the device's user prefers, for the default language of the interface.
static void ReportSystemLanguages() {
    std::vector<std::string> codes;
    // SDL returns the list in order of preference, or null if it can't tell, in which case an
    // empty list is reported.
    if (SDL_Locale* locales = SDL_GetPreferredLocales()) {
        // An entry with a null language ends the array. Only the language is kept and the country
        // dropped, so a user with both en_GB and en_US yields "en" twice.
        for (const SDL_Locale* l = locales; l->language; ++l) codes.emplace_back(l->language);
        // The whole list is one allocation, so a single free covers the strings too; they have
        // been copied by now.
        SDL_free(locales);
    }
    TextLocale::SetSystemLanguages(std::move(codes));
}

RenderResult<std::unique_ptr<WindowInput>> WindowInput::Create(Window* window) {
    ReportSystemLanguages();
    auto impl = std::make_unique<Impl>();
    impl->window = window;
    // Without events there is nothing to poll, so this failure ends the creation. The Impl has
    // recorded no subsystem yet and quits none on the way out.
    if (SDL_InitSubSystem(SDL_INIT_EVENTS) != 0) {
        return RenderStatus::Fail(RenderError::Unsupported,
                                  std::string("input: events did not start: ") + SDL_GetError());
    }
    impl->subsystems |= SDL_INIT_EVENTS;
    // Controllers are optional: keyboard, mouse and touch work without them, so a failure is only
    // logged. Those already plugged in need no search here, as SDL queues an added event for each
    // and the first Poll opens them.
    if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) == 0) {
        impl->subsystems |= SDL_INIT_GAMECONTROLLER;
    } else {
        Log::Warning(std::string("input: game controllers are unavailable: ") + SDL_GetError());
    }
    // The desktop video driver starts with text input on; the game asks for it when it wants it.
    if (SDL_WasInit(SDL_INIT_VIDEO)) SDL_StopTextInput();
    return std::unique_ptr<WindowInput>(new WindowInput(std::move(impl)));
}

// Appends in the order SDL queued the events and never clears the vector, so the caller empties it
// between frames.
void WindowInput::Poll(std::vector<InputEvent>& events) {
    glm::vec2 scale, drawable;
    m_impl->Space(scale, drawable);
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
        // Handled ahead of Translate because the two events change the controller table. Their
        // "which" fields also differ: a device index when added, an instance id when removed.
        if (e.type == SDL_CONTROLLERDEVICEADDED) {
            m_impl->OpenController(e.cdevice.which, events, e.common.timestamp);
        } else if (e.type == SDL_CONTROLLERDEVICEREMOVED) {
            m_impl->CloseController(SDL_JoystickID(e.cdevice.which), events, e.common.timestamp);
        } else if (auto ev = m_impl->Translate(e, scale, drawable)) {
            // Events queued after a resize are in the new window's coordinates, so the scale is
            // refreshed in mid-queue. Without a window this reads back the sizes last given to
            // SetCoordinateSpace, which a resize event doesn't change.
            if (ev->type == InputEventType::WindowResized) m_impl->Space(scale, drawable);
            events.push_back(std::move(*ev));
        }
    }
}

void WindowInput::SetCoordinateSpace(glm::ivec2 windowSize, glm::ivec2 drawableSize) {
    // These sizes count only while there is no window; with one, Space asks the window instead.
    m_impl->windowSize = windowSize;
    m_impl->drawableSize = drawableSize;
}

RenderStatus WindowInput::SetPointerLocked(bool locked) {
    // In SDL's relative mode the cursor is hidden and held, and motion keeps arriving as deltas,
    // so deltaPx is the field to use while locked.
    if (SDL_SetRelativeMouseMode(locked ? SDL_TRUE : SDL_FALSE) != 0) {
        return RenderStatus::Fail(RenderError::Unsupported,
                                  std::string("pointer lock: ") + SDL_GetError());
    }
    return RenderStatus::Success();
}

bool WindowInput::IsPointerLocked() const {
    return SDL_GetRelativeMouseMode() == SDL_TRUE;
}
void WindowInput::SetCursorVisible(bool visible) {
    SDL_ShowCursor(visible ? SDL_ENABLE : SDL_DISABLE);
}
bool WindowInput::IsCursorVisible() const {
    // SDL_QUERY asks for the state without changing it; the same SDL function also sets it.
    return SDL_ShowCursor(SDL_QUERY) == SDL_ENABLE;
}
void WindowInput::StartTextInput() {
    SDL_StartTextInput();
}
void WindowInput::StopTextInput() {
    SDL_StopTextInput();
}
bool WindowInput::IsTextInputActive() const {
    return SDL_IsTextInputActive() == SDL_TRUE;
}

void WindowInput::SetTextInputRect(const PixelRect& rect) {
    glm::vec2 scale, drawable;
    m_impl->Space(scale, drawable);
    // The caller's rectangle is in drawable pixels and SDL wants screen coordinates, so this
    // divides where Translate multiplies. At a scale of 1.5, x = 100 becomes 66 and a width of 100
    // becomes 67; rounding the size up keeps a thin rectangle from shrinking to nothing.
    SDL_Rect r{int(std::floor(rect.x / scale.x)), int(std::floor(rect.y / scale.y)),
               int(std::ceil(rect.width / scale.x)), int(std::ceil(rect.height / scale.y))};
    SDL_SetTextInputRect(&r);
}

bool WindowInput::HasScreenKeyboard() const {
    return SDL_HasScreenKeyboardSupport() == SDL_TRUE;
}

bool WindowInput::IsScreenKeyboardShown() const {
    SDL_Window* w = m_impl->Sdl();
    // The null test comes first because a session without a window has no handle to ask about.
    return w != nullptr && SDL_IsScreenKeyboardShown(w) == SDL_TRUE;
}

int WindowInput::ControllerCount() const {
    return int(m_impl->controllers.size());
}

RenderStatus WindowInput::OpenUrl(const std::string& url) {
    const bool control = std::any_of(url.begin(), url.end(), [](char c) {
        // Where char is signed, the bytes of non-ASCII UTF-8 are negative and would pass as less
        // than 0x20; the cast keeps them from being taken for control characters.
        return static_cast<unsigned char>(c) < 0x20 || c == 0x7F;
    });
    // The empty test has to come before front(), which is undefined on an empty string. A leading
    // '-' is refused because a command-line opener could read it as an option and not as an
    // address.
    if (url.empty() || control || url.front() == '-') {
        return RenderStatus::Fail(RenderError::InvalidArgument,
                                  "refusing to open a malformed address");
    }
    // Success means that the system accepted the request, not that a page was shown.
    if (SDL_OpenURL(url.c_str()) != 0) {
        return RenderStatus::Fail(RenderError::Unsupported,
                                  std::string("cannot open the address: ") + SDL_GetError());
    }
    return RenderStatus::Success();
}

}  // namespace ph
