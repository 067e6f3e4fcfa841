// InputTests.cpp -- platform events become InputEvents with stable names and drawable-pixel
// coordinates; runs with no window by pushing events into the queue.
#include "platform/render/WindowInput.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "CaseNames.h"

namespace ph {
namespace {

using test::PrintTo;

// Sends hand-made SDL events through the real queue and reads back what WindowInput makes of them.
// The queue belongs to the whole process, so each helper pushes one event and polls straight away,
// leaving nothing behind for the next check.
class InputTest : public testing::Test {
protected:
    // With a null window there is no size to ask for, so the scale between points and pixels is
    // set by hand. It is 1280 / 640 = 2 on both axes, and the coordinates expected below rest on
    // it.
    void SetUp() override {
        auto input = WindowInput::Create(nullptr);
        ASSERT_TRUE(input.Ok()) << input.Status().message;
        m_input = std::move(input.Value());
        // A window of 640 x 360 points drawn at twice the density.
        m_input->SetCoordinateSpace({640, 360}, {1280, 720});
        // Starting SDL can queue events of its own, such as devices being added. They are drained
        // here, since PushOne() expects exactly one result.
        std::vector<InputEvent> stale;
        m_input->Poll(stale);
    }

    // SDL copies the event into its queue, so passing the address of the parameter is fine. A
    // return of 1 means it was queued; 0 would mean a filter dropped it.
    std::vector<InputEvent> Push(SDL_Event e) {
        EXPECT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError();
        std::vector<InputEvent> out;
        m_input->Poll(out);
        return out;
    }
    InputEvent PushOne(SDL_Event e) {
        std::vector<InputEvent> out = Push(e);
        EXPECT_EQ(out.size(), 1u);
        // EXPECT lets the function carry on after a failure, so an empty result gives a default
        // event rather than a read past the end of the vector.
        return out.empty() ? InputEvent{} : out[0];
    }

    // The scancode is W whatever key is asked for. A name taken from the physical key instead of
    // the keycode would therefore come out wrong in nearly every row of the table below.
    static SDL_Event Key(SDL_Keycode key, Uint32 type = SDL_KEYDOWN) {
        SDL_Event e{};
        e.type = type;
        e.key.keysym.sym = key;
        e.key.keysym.scancode = SDL_SCANCODE_W;
        return e;
    }

    std::unique_ptr<WindowInput> m_input;
};

struct KeyCase {
    SDL_Keycode key;
    const char* what;  // the name the key must get
};

class KeyNames : public InputTest, public testing::WithParamInterface<KeyCase> {};

TEST_P(KeyNames, KeysHaveStableLowerCaseNames) {
    EXPECT_EQ(PushOne(Key(GetParam().key)).key, GetParam().what);
}

// F13 is here because SDL does not number it directly after F12, so a name worked out by counting
// from F1 would fail. SDL keycodes of printable keys are their Unicode values, so 0xE9 has to come
// out as é in UTF-8. The last row is a scancode SDL has no name for, and it must give "unknown"
// rather than an empty name.
INSTANTIATE_TEST_SUITE_P(Cases, KeyNames,
                         testing::Values(KeyCase{SDLK_w, "w"}, KeyCase{SDLK_ESCAPE, "escape"},
                                         KeyCase{SDLK_F3, "f3"}, KeyCase{SDLK_F12, "f12"},
                                         KeyCase{SDLK_F13, "f13"}, KeyCase{SDLK_SPACE, "space"},
                                         KeyCase{SDLK_RETURN, "return"},
                                         KeyCase{SDLK_LSHIFT, "left_shift"},
                                         KeyCase{SDLK_RCTRL, "right_ctrl"}, KeyCase{SDLK_UP, "up"},
                                         KeyCase{SDLK_7, "7"}, KeyCase{SDLK_SLASH, "/"},
                                         KeyCase{SDLK_KP_5, "kp_5"}, KeyCase{SDLK_AC_BACK, "back"},
                                         KeyCase{SDL_Keycode(0xE9), "\xC3\xA9"},
                                         KeyCase{SDL_Keycode(SDLK_SCANCODE_MASK | 400), "unknown"}),
                         test::CaseName<KeyCase>);

TEST_F(InputTest, KeyEventsCarryUpDownRepeatAndModifiers) {
    SDL_Event down = Key(SDLK_a);
    down.key.repeat = 1;
    // One left and one right modifier go in; the result keeps Shift and Ctrl without saying which
    // side was held.
    down.key.keysym.mod = KMOD_LSHIFT | KMOD_RCTRL;
    InputEvent ev = PushOne(down);
    EXPECT_EQ(ev.type, InputEventType::KeyDown);
    EXPECT_TRUE(ev.repeat);
    EXPECT_EQ(ev.modifiers, KeyModifier::Shift | KeyModifier::Ctrl);
    // The key is A but the scancode is still W, which shows that the two are carried separately.
    EXPECT_EQ(ev.scancode, int(SDL_SCANCODE_W));
    EXPECT_EQ(PushOne(Key(SDLK_a, SDL_KEYUP)).type, InputEventType::KeyUp);
}

TEST_F(InputTest, MouseCoordinatesAreDrawablePixels) {
    SDL_Event move{};
    move.type = SDL_MOUSEMOTION;
    move.motion.x = 100;
    move.motion.y = 50;
    move.motion.xrel = -3;
    move.motion.yrel = 4;
    InputEvent ev = PushOne(move);
    EXPECT_EQ(ev.type, InputEventType::MouseMove);
    // Positions and movements are both scaled by 2, and the sign of a movement is kept: (-3, 4)
    // becomes (-6, 8).
    EXPECT_EQ(ev.positionPx, glm::vec2(200, 100));
    EXPECT_EQ(ev.deltaPx, glm::vec2(-6, 8));
    EXPECT_FALSE(ev.fromTouch);

    SDL_Event click{};
    click.type = SDL_MOUSEBUTTONDOWN;
    click.button.button = SDL_BUTTON_RIGHT;
    click.button.clicks = 2;
    click.button.x = 10;
    click.button.y = 20;
    // SDL puts this id on mouse events it creates from touches. A game that handles both kinds
    // needs the mark, or one tap would act twice.
    click.button.which = SDL_TOUCH_MOUSEID;
    ev = PushOne(click);
    EXPECT_EQ(ev.type, InputEventType::MouseButtonDown);
    EXPECT_EQ(ev.button, MouseButton::Right);
    EXPECT_EQ(ev.clicks, 2);
    EXPECT_EQ(ev.positionPx, glm::vec2(20, 40));
    EXPECT_TRUE(ev.fromTouch) << "mouse events made from touches are marked";

    SDL_Event wheel{};
    wheel.type = SDL_MOUSEWHEEL;
    // The precise field keeps fractions of a notch, which the whole-number field would lose.
    wheel.wheel.preciseY = 1.5f;
    wheel.wheel.direction = SDL_MOUSEWHEEL_FLIPPED;
    ev = PushOne(wheel);
    EXPECT_EQ(ev.type, InputEventType::MouseWheel);
    EXPECT_EQ(ev.wheel, glm::vec2(0, -1.5f)) << "flipped wheels are turned back";
}

// SDL reports fingers as fractions of the window, so pixels come from the drawable size and not
// from the point scale: 0.25 * 1280 = 320, 0.5 * 720 = 360, and a movement of 0.1 is 128 px.
TEST_F(InputTest, TouchesGiveNormalisedAndPixelCoordinates) {
    // The two arrays are matched by index, so keep them in the same order.
    const Uint32 types[] = {SDL_FINGERDOWN, SDL_FINGERMOTION, SDL_FINGERUP};
    const InputEventType expected[] = {InputEventType::TouchDown, InputEventType::TouchMove,
                                       InputEventType::TouchUp};
    for (int i = 0; i < 3; ++i) {
        SDL_Event e{};
        e.type = types[i];
        e.tfinger.fingerId = 42;
        e.tfinger.x = 0.25f;
        e.tfinger.y = 0.5f;
        e.tfinger.dx = 0.1f;
        e.tfinger.pressure = 0.8f;
        InputEvent ev = PushOne(e);
        EXPECT_EQ(ev.type, expected[i]);
        EXPECT_EQ(ev.fingerId, 42);
        EXPECT_EQ(ev.normalised, glm::vec2(0.25f, 0.5f));
        EXPECT_EQ(ev.positionPx, glm::vec2(320, 360));
        EXPECT_FLOAT_EQ(ev.deltaPx.x, 128.0f);
        EXPECT_FLOAT_EQ(ev.pressure, 0.8f);
    }
}

TEST_F(InputTest, TextAndEditingCarryUtf8) {
    SDL_Event text{};
    text.type = SDL_TEXTINPUT;
    // The SDL event holds its text in a small fixed array. This word takes 7 bytes plus the
    // terminator, and a longer sample must still fit.
    std::strcpy(text.text.text,
                "\xC5\x82\xC3\xB3"
                "d"
                "\xC5\xBA");  // łódź
    InputEvent ev = PushOne(text);
    EXPECT_EQ(ev.type, InputEventType::TextInput);
    EXPECT_EQ(ev.text,
              "\xC5\x82\xC3\xB3"
              "d"
              "\xC5\xBA");

    SDL_Event edit{};
    edit.type = SDL_TEXTEDITING;
    std::strcpy(edit.edit.text, "ka");
    edit.edit.start = 1;
    edit.edit.length = 1;
    ev = PushOne(edit);
    EXPECT_EQ(ev.type, InputEventType::TextEditing);
    EXPECT_EQ(ev.text, "ka");
    EXPECT_EQ(ev.editStart, 1);
    EXPECT_EQ(ev.editLength, 1);
}

TEST_F(InputTest, WindowAndAppEventsAreTranslated) {
    struct Row {
        Uint32 type;
        Uint8 windowEvent;
        InputEventType expected;
    };
    const Row rows[] = {
        {SDL_WINDOWEVENT, SDL_WINDOWEVENT_FOCUS_LOST, InputEventType::FocusLost},
        {SDL_WINDOWEVENT, SDL_WINDOWEVENT_FOCUS_GAINED, InputEventType::FocusGained},
        {SDL_APP_DIDENTERBACKGROUND, 0, InputEventType::EnteredBackground},
        {SDL_APP_DIDENTERFOREGROUND, 0, InputEventType::EnteredForeground},
        {SDL_QUIT, 0, InputEventType::Quit},
    };
    for (const Row& r : rows) {
        SDL_Event e{};
        e.type = r.type;
        // SDL_Event is a union, so this writes into every kind of event. Rows that are not window
        // events store 0, which leaves the zeroed event unchanged.
        e.window.event = r.windowEvent;
        EXPECT_EQ(PushOne(e).type, r.expected);
    }
    SDL_Event resize{};
    resize.type = SDL_WINDOWEVENT;
    resize.window.event = SDL_WINDOWEVENT_SIZE_CHANGED;
    resize.window.data1 = 800;
    resize.window.data2 = 450;
    InputEvent ev = PushOne(resize);
    EXPECT_EQ(ev.type, InputEventType::WindowResized);
    EXPECT_EQ(ev.windowSize, glm::ivec2(800, 450));
    // With no window to ask, the new drawable size comes from the scale already in force: 800 * 2
    // = 1600 and 450 * 2 = 900.
    EXPECT_EQ(ev.drawableSize, glm::ivec2(1600, 900));

    SDL_Event ignored{};
    ignored.type = SDL_WINDOWEVENT;
    ignored.window.event = SDL_WINDOWEVENT_MOVED;
    // Uses Push() because PushOne() would report the empty result as a failure.
    EXPECT_TRUE(Push(ignored).empty()) << "events the game has no use for are dropped";
}

TEST_F(InputTest, ControllerEventsUseSdlControlNames) {
    SDL_Event axis{};
    axis.type = SDL_CONTROLLERAXISMOTION;
    axis.caxis.which = 3;
    axis.caxis.axis = SDL_CONTROLLER_AXIS_LEFTX;
    // The range of an axis is lopsided: -32768 / 32767 is slightly below -1, so without a clamp
    // callers would get a value outside -1..1.
    axis.caxis.value = -32768;
    InputEvent ev = PushOne(axis);
    EXPECT_EQ(ev.type, InputEventType::ControllerAxis);
    EXPECT_EQ(ev.controllerId, 3);
    EXPECT_EQ(ev.control, "leftx");
    EXPECT_FLOAT_EQ(ev.axisValue, -1.0f) << "the most negative value is clamped to -1";

    SDL_Event button{};
    button.type = SDL_CONTROLLERBUTTONDOWN;
    button.cbutton.button = SDL_CONTROLLER_BUTTON_START;
    ev = PushOne(button);
    EXPECT_EQ(ev.type, InputEventType::ControllerButtonDown);
    EXPECT_EQ(ev.control, "start");
}

// Covers an empty address, one starting with a dash that a command could take for an option, and
// two with control characters inside. OpenUrl is called on the class itself, so no input object is
// needed.
TEST(InputUrls, MalformedAddressesAreRefusedBeforeReachingTheOpener) {
    for (const char* url : {"", "-help", "https://example.com/\nrm", "https://exa\tmple.com"}) {
        RenderStatus s = WindowInput::OpenUrl(url);
        EXPECT_EQ(s.code, RenderError::InvalidArgument) << url;
    }
}

}  // namespace
}  // namespace ph
