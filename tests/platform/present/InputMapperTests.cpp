// InputMapperTests.cpp -- window, touch and controller events reaching keys, look, movement,
// button presses, the text field and the engine's focus and quit.
#include "platform/present/InputMapper.h"

#include "PresentFixture.h"
#include "platform/present/TouchControls.h"
#include "platform/ui/Button.h"
#include "platform/ui/InputField.h"
#include "platform/ui/UiNavigation.h"

namespace ph::test {
namespace {

// A 1280x720 interface: Play (100..300 x 100..160) with Cover over its right quarter, a
// switched-off Locked button, a name field, and the touch kit on the canvas.
const char* kMenu = R"({"objects": [
  {"name": "Canvas", "components": [{"type": "Canvas"}, {"type": "TouchControls"},
     {"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]}],
   "children": [
    {"name": "Play", "components": [
      {"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [0, 0], "pivot": [0, 0],
       "anchoredPosition": [100, 100], "sizeDelta": [200, 60]},
      {"type": "Image"}, {"type": "Button"}]},
    {"name": "Cover", "components": [
      {"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [0, 0], "pivot": [0, 0],
       "anchoredPosition": [250, 100], "sizeDelta": [50, 60]},
      {"type": "Image", "color": "#00000080"}]},
    {"name": "Locked", "components": [
      {"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [0, 0], "pivot": [0, 0],
       "anchoredPosition": [100, 200], "sizeDelta": [200, 60]},
      {"type": "Image"}, {"type": "Button", "interactable": false}]},
    {"name": "Name", "components": [
      {"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [0, 0], "pivot": [0, 0],
       "anchoredPosition": [100, 300], "sizeDelta": [300, 60]},
      {"type": "Image"}, {"type": "InputField", "text": "Zo"}]}
  ]}]})";

// The name goes in as the sender spells it, such as "left_shift"; turning it into the engine's
// spelling is left to the mapper. A held key's further reports are KeyDown events too, told apart
// only by the repeat flag.
InputEvent Key(const char* name, bool down, bool repeat = false) {
    InputEvent e;
    e.type = down ? InputEventType::KeyDown : InputEventType::KeyUp;
    e.key = name;
    e.repeat = repeat;
    return e;
}

// Serves mouse and touch alike. Tests with several fingers must give each its own id, since the
// default is 1 for all; deltaPx stays unset, so a test of relative motion fills it in itself.
InputEvent Pointer(InputEventType type, Vec2 at, int64_t finger = 1) {
    InputEvent e;
    e.type = type;
    e.positionPx = at;
    e.fingerId = finger;
    e.button = MouseButton::Left;
    return e;
}

InputEvent Simple(InputEventType type) {
    InputEvent e;
    e.type = type;
    return e;
}

InputEvent Axis(const char* control, float value, int controller = 0) {
    InputEvent e;
    e.type = InputEventType::ControllerAxis;
    e.control = control;
    e.axisValue = value;
    e.controllerId = controller;
    return e;
}

// Each test feeds raw events to the mapper and reads the results from the engine's input state,
// the buttons' listeners or the components themselves.
class InputMapperTest : public PresentTest {
protected:
    // The scene is booted first because the mapper is built on the running engine. The screen size
    // equals the interface size in kMenu, so event pixels and the scene's coordinates are the same
    // numbers.
    void Start(const char* scene = kMenu) {
        Boot(scene);
        mapper = std::make_unique<InputMapper>(*engine);
        mapper->SetScreenSize({1280, 720});
    }
    // Counts presses of a button.
    int* Watch(const std::string& path) {
        // The counter is shared between the listener and m_counters, so the plain pointer handed
        // back stays good for the whole test. A path whose object has no Button gives a counter
        // that stays at 0.
        auto* b = Object(path).GetComponent<Button>();
        auto counter = std::make_shared<int>(0);
        m_counters.push_back(counter);
        if (b) b->onClick.AddListener([counter] { ++*counter; });
        return counter.get();
    }
    // One call stands for one frame's worth of events: all are handled in the order given, then
    // FinishEvents runs once for a sixtieth of a second. It does not end the input frame, so tests
    // that need fresh key edges call EndFrame themselves.
    void Send(std::initializer_list<InputEvent> events) {
        for (const InputEvent& e : events) mapper->Handle(e);
        mapper->FinishEvents(1.0f / 60);
    }
    InputState& In() { return engine->input(); }

    std::unique_ptr<InputMapper> mapper;

private:
    // Keeps the counters alive independently of the buttons that count into them.
    std::vector<std::shared_ptr<int>> m_counters;
};

TEST_F(InputMapperTest, KeyEventsBecomeHeldKeysUnderTheEnginesNames) {
    Start();
    struct Case {
        const char* sent;
        const char* held;
    };
    // Only the underscore differs between the two spellings here: "left_shift" is held as "left
    // shift", while the other names pass through unchanged.
    const Case cases[] = {{"w", "w"}, {"left_shift", "left shift"}, {"f3", "f3"}, {"up", "up"}};
    for (const Case& c : cases) {
        Send({Key(c.sent, true)});
        EXPECT_TRUE(In().Key(c.held)) << c.sent;
        EXPECT_TRUE(In().KeyDown(c.held)) << c.sent;
        // Ends the frame so that the first press no longer counts as new. Without this KeyDown
        // would still be true below, and the repeat could not be told from the press before it.
        In().EndFrame();
        Send({Key(c.sent, true, /*repeat=*/true)});
        EXPECT_FALSE(In().KeyDown(c.held)) << c.sent << ": a repeat is not a new press";
        Send({Key(c.sent, false)});
        EXPECT_FALSE(In().Key(c.held)) << c.sent;
        EXPECT_TRUE(In().KeyUp(c.held)) << c.sent;
        In().EndFrame();
    }
    // Forward and right together keep a wish of length 1 rather than 1.41: each part is 1 /
    // sqrt(2) = 0.7071, so walking diagonally is no faster.
    Send({Key("w", true), Key("d", true)});
    EXPECT_NEAR(In().Move().y, 0.7071f, 1e-3f);
    EXPECT_NEAR(In().Move().x, 0.7071f, 1e-3f);
}

// The cover spans x 250 to 300 and comes after Play among the canvas's children, so it lies on top
// and takes the tap at 275 although it is half transparent and has no button of its own.
TEST_F(InputMapperTest, TapsPressWhatTheyReachAndNothingCoveredOrSwitchedOff) {
    Start();
    int* play = Watch("Canvas/Play");
    int* locked = Watch("Canvas/Locked");
    struct Case {
        const char* what;
        Vec2 at;
        int playPresses, lockedPresses;
    };
    const Case cases[] = {
        {"the open part of Play", {150, 130}, 1, 0},
        {"the cover over Play", {275, 130}, 0, 0},
        {"a button that is not pressable", {150, 230}, 0, 0},
        {"empty screen", {900, 600}, 0, 0},
    };
    for (const Case& c : cases) {
        *play = *locked = 0;
        // Tap is called directly, without down and up events, and returns the button it pressed or
        // null. That result must agree with the counters, which are set back to 0 for each case.
        Button* pressed = mapper->Tap(c.at);
        EXPECT_EQ(*play, c.playPresses) << c.what;
        EXPECT_EQ(*locked, c.lockedPresses) << c.what;
        EXPECT_EQ(pressed != nullptr, c.playPresses + c.lockedPresses > 0) << c.what;
    }
}

// The growth is shared by both sides: 100 - 60 = 40, so 20 px above and 20 below. For Play y 90
// and 170 are inside and 185 is outside. Locked grows to 180..280, yet a finger at 270 passes on
// to the stick because a switched-off button takes no near touches. The mouse gets no grown area,
// and the cover still blocks a finger that lands right on it.
TEST_F(InputMapperTest, AFingerNearASmallButtonPressesItWithinTheMinimumTarget) {
    Start();
    mapper->settings().minTouchTargetPx = 100;  // Play's 60 px grow to 100: y 80..180
    int* play = Watch("Canvas/Play");
    int* locked = Watch("Canvas/Locked");
    struct Case {
        const char* what;
        InputEventType down, up;
        Vec2 at;
        int playPresses;
        bool stickHeld;  // the finger went to the touch kit instead
    };
    // clang-format off
    const Case cases[] = {
        {"a finger just below Play", InputEventType::TouchDown, InputEventType::TouchUp, {150, 170}, 1, false},
        {"a finger just above Play", InputEventType::TouchDown, InputEventType::TouchUp, {150, 90}, 1, false},
        {"a finger past the grown area", InputEventType::TouchDown, InputEventType::TouchUp, {150, 185}, 0, true},
        {"a finger by the switched-off button", InputEventType::TouchDown, InputEventType::TouchUp, {150, 270}, 0, true},
        {"the mouse just below Play", InputEventType::MouseButtonDown, InputEventType::MouseButtonUp, {150, 170}, 0, false},
        {"a finger on the cover over Play", InputEventType::TouchDown, InputEventType::TouchUp, {275, 130}, 0, false},
    };
    // clang-format on
    auto* kit = Object("Canvas").GetComponent<TouchControls>();
    // Down and up go in separate batches so that the stick can be looked at while the finger is
    // still on the screen.
    for (const Case& c : cases) {
        *play = *locked = 0;
        Send({Pointer(c.down, c.at)});
        EXPECT_EQ(kit->stickHeld(), c.stickHeld) << c.what;
        Send({Pointer(c.up, c.at)});
        EXPECT_EQ(*play, c.playPresses) << c.what;
        EXPECT_EQ(*locked, 0) << c.what;
        // Frees the pointer so that no case depends on what an earlier click did.
        engine->cursorLocked = false;
    }
    // A finger that lands near Play and slides away lets go without a press.
    Send({Pointer(InputEventType::TouchDown, {150, 170})});
    // At y 400 the finger is far outside the grown area of 80..180. The move comes before the
    // release, so the press has already been left when the finger lifts. The counter is still 0
    // from the last case.
    Send({Pointer(InputEventType::TouchMove, {150, 400}),
          Pointer(InputEventType::TouchUp, {150, 400})});
    EXPECT_EQ(*play, 0);
}

// Covers both ways a press can end, first with the mouse dragged off the button, then with a
// finger that moves but stays on it.
TEST_F(InputMapperTest, APressShowsItsLookWhileHeldAndCountsOnlyWhenReleasedOverTheButton) {
    Start();
    int* play = Watch("Canvas/Play");
    auto* button = Object("Canvas/Play").GetComponent<Button>();
    Send({Pointer(InputEventType::MouseButtonDown, {150, 130})});
    EXPECT_TRUE(button->pressedLook);
    EXPECT_EQ(*play, 0) << "nothing happens on the way down";
    Send({Pointer(InputEventType::MouseMove, {600, 500})});
    EXPECT_FALSE(button->pressedLook) << "dragged off";
    Send({Pointer(InputEventType::MouseButtonUp, {600, 500})});
    EXPECT_EQ(*play, 0) << "released elsewhere";

    // All three events carry finger 7, which ties the move and the release to the press. The small
    // slide to (160, 140) stays within Play, so it is still a press.
    Send({Pointer(InputEventType::TouchDown, {150, 130}, 7)});
    Send({Pointer(InputEventType::TouchMove, {160, 140}, 7)});
    EXPECT_TRUE(button->pressedLook);
    Send({Pointer(InputEventType::TouchUp, {160, 140}, 7)});
    EXPECT_FALSE(button->pressedLook);
    // Exactly 1 also shows that the abandoned mouse press above left nothing behind to be counted
    // later.
    EXPECT_EQ(*play, 1);
}

TEST_F(InputMapperTest, TheTouchStickMovesAndTheRightHalfLooks) {
    Start();
    auto* kit = Object("Canvas").GetComponent<TouchControls>();
    ASSERT_NE(kit, nullptr);
    // A finger lands on the left half and pushes up by the whole stick radius (80 px).
    Send({Pointer(InputEventType::TouchDown, {300, 500}, 1)});
    EXPECT_TRUE(kit->stickHeld());
    // Screen y grows downwards, so going from 500 to 420 is a push up and must come out as
    // positive y, which is forward.
    Send({Pointer(InputEventType::TouchMove, {300, 420}, 1)});
    EXPECT_NEAR(In().moveAxis.y, 1.0f, 1e-4f);
    EXPECT_NEAR(In().moveAxis.x, 0.0f, 1e-4f);
    // Past the rim the wish stays at 1, pointing the finger's way.
    Send({Pointer(InputEventType::TouchMove, {500, 500}, 1)});
    // The stick is centred where the finger landed, at (300, 500). The finger is now 200 px to its
    // right, 2.5 times the radius, and the wish is cut back to length 1.
    EXPECT_NEAR(In().moveAxis.x, 1.0f, 1e-4f);
    EXPECT_NEAR(glm::length(In().moveAxis), 1.0f, 1e-4f);
    // A second finger on the right half turns the view: 0.22 degrees per pixel by default.
    In().EndFrame();
    Send({Pointer(InputEventType::TouchDown, {900, 300}, 2)});
    // The finger goes 50 px right and 10 px up, giving 11 and 2.2 degrees. Up on the screen is a
    // smaller y but a positive look, so the sign is turned over.
    Send({Pointer(InputEventType::TouchMove, {950, 290}, 2)});
    EXPECT_NEAR(In().lookDegrees.x, 50 * 0.22f, 1e-3f);
    EXPECT_NEAR(In().lookDegrees.y, 10 * 0.22f, 1e-3f);
    EXPECT_NEAR(In().moveAxis.x, 1.0f, 1e-4f) << "the stick finger still holds";
    // Lifting the stick finger stops the walk.
    Send({Pointer(InputEventType::TouchUp, {500, 500}, 1)});
    EXPECT_EQ(In().moveAxis, Vec2(0));
    EXPECT_FALSE(kit->stickHeld());
}

// Changes the player's setting between touches on a running engine, with no restart or new scene.
TEST_F(InputMapperTest, ThePlayersStickSizeReachesTheKitAtOnce) {
    Start();
    auto* kit = Object("Canvas").GetComponent<TouchControls>();
    ASSERT_NE(kit, nullptr);
    struct Case {
        float size;
        float pushUp;  // reference pixels from where the finger landed
        float wish;
    };
    // The kit's radius is 80: a large stick (x1.35) reaches its rim at 108, a small (x0.75) at 60.
    const Case cases[] = {
        {1.35f, 80, (80 / 108.f - 0.12f) / 0.88f}, {1.35f, 108, 1}, {0.75f, 60, 1}};
    // Worked through for the first case: 80 of 108 px is 0.741 of the radius; less the dead zone
    // of 0.12 and divided by the remaining 0.88 this gives 0.705. The division lets the wish start
    // from 0 at the edge of the dead zone and still reach 1 at the rim.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.size);
        // Set before the finger lands, since the kit's scale is checked straight after the touch.
        In().stickScale = c.size;
        Send({Pointer(InputEventType::TouchDown, {300, 500}, 1)});
        EXPECT_FLOAT_EQ(kit->sizeScale, c.size);
        Send({Pointer(InputEventType::TouchMove, {300, 500 - c.pushUp}, 1)});
        EXPECT_NEAR(In().moveAxis.y, c.wish, 1e-3f);
        // Lifts the finger so that the next size is tried with a new touch and a new stick centre.
        Send({Pointer(InputEventType::TouchUp, {300, 500 - c.pushUp}, 1)});
    }
}

// The mapper may write moveAxis only while a stick is pushed, and once more when it is let go.
// Writing zero every frame would wipe out movement set by scripts.
TEST_F(InputMapperTest, MovementOthersWroteIsLeftAloneWhileNoStickIsPushed) {
    Start();
    In().moveAxis = {0, 0.5f};    // a script walking the player
    Send({Axis("leftx", 0.1f)});  // inside the dead zone
    EXPECT_EQ(In().moveAxis, Vec2(0, 0.5f));
    // The controller reports up as -1, so the mapper turns the sign over. leftx is sent back to 0
    // so that only the forward part remains.
    Send({Axis("leftx", 0.0f), Axis("lefty", -1.0f)});
    EXPECT_NEAR(In().moveAxis.y, 1.0f, 1e-4f) << "stick up is forward";
    Send({Axis("lefty", 0.0f)});
    EXPECT_EQ(In().moveAxis, Vec2(0)) << "let go: back to standing once";
    In().moveAxis = {0.3f, 0};
    // No events at all, but FinishEvents still runs. The one reset to standing has been spent, so
    // the script's value must survive this frame.
    Send({});
    EXPECT_EQ(In().moveAxis, Vec2(0.3f, 0));
}

TEST_F(InputMapperTest, TheRightStickLooksAtItsRateOverTheFrame) {
    Start();
    // Bypasses Send because the frame length matters here. A held stick turns the view by rate
    // times time, 150 x 0.5 = 75 degrees, so one axis event is enough for the whole frame.
    mapper->Handle(Axis("rightx", 1.0f));
    mapper->FinishEvents(0.5f);
    EXPECT_NEAR(In().lookDegrees.x, 75.0f, 1e-3f);  // 150 degrees a second, half a second
}

// Unlike kMenu this scene has a camera, which is what makes a click beside the interface count as
// a click on the 3D view. The only button fills the top left 100 x 100 px.
const char* kRoom = R"({"objects": [
  {"name": "Eye", "components": [{"type": "Camera"}]},
  {"name": "Canvas", "components": [{"type": "Canvas"}], "children": [
    {"name": "Pause", "components": [
      {"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [0, 0], "pivot": [0, 0],
       "anchoredPosition": [0, 0], "sizeDelta": [100, 100]},
      {"type": "Image"}, {"type": "Button"}]}]}]})";

TEST_F(InputMapperTest, AClickOnThe3DViewLocksThePointerAndEscapeFreesIt) {
    Start(kRoom);
    Send({Pointer(InputEventType::MouseButtonDown, {50, 50}),
          Pointer(InputEventType::MouseButtonUp, {50, 50})});
    EXPECT_FALSE(engine->cursorLocked) << "a click on a button is not a click on the view";
    Send({Pointer(InputEventType::MouseButtonDown, {640, 360}),
          Pointer(InputEventType::MouseButtonUp, {640, 360})});
    EXPECT_TRUE(engine->cursorLocked);
    // The position is the same as at the click, so the look can only come from deltaPx: 20 x 0.15
    // = 3 degrees to the right and 10 x 0.15 = 1.5 up.
    InputEvent move = Pointer(InputEventType::MouseMove, {640, 360});
    move.deltaPx = {20, -10};
    Send({move});
    EXPECT_NEAR(In().lookDegrees.x, 3.0f, 1e-4f);  // 0.15 degrees per pixel
    EXPECT_NEAR(In().lookDegrees.y, 1.5f, 1e-4f) << "moving up looks up";
    Send({Key("escape", true)});
    EXPECT_FALSE(engine->cursorLocked);
    EXPECT_FALSE(In().Key("escape")) << "the first Escape only frees the pointer";
    // The release has to come first, so that the second Escape is a new press. With the pointer
    // already free, it now reaches the game as an ordinary key.
    Send({Key("escape", false), Key("escape", true)});
    EXPECT_TRUE(In().Key("escape"));
}

// The same kind of click as above, beside every button, but kMenu has no camera and so there is no
// view to take the pointer for.
TEST_F(InputMapperTest, WithoutACameraAClickOnNothingLocksNothing) {
    Start();
    Send({Pointer(InputEventType::MouseButtonDown, {900, 600}),
          Pointer(InputEventType::MouseButtonUp, {900, 600})});
    EXPECT_FALSE(engine->cursorLocked);
}

TEST_F(InputMapperTest, AFocusedFieldTakesTypingAndKeysStopReachingThePlayer) {
    Start();
    auto* field = Object("Canvas/Name").GetComponent<InputField>();
    Send({Key("w", true)});
    EXPECT_TRUE(In().Key("w"));
    // The point lies in the Name field, x 100..400 and y 300..360, so the tap gives it the focus
    // while W is still down.
    mapper->Tap({150, 330});
    ASSERT_TRUE(field->focused());
    EXPECT_EQ(mapper->FocusedField(), field);
    EXPECT_FALSE(In().Key("w")) << "keys held when typing starts are let go";
    InputEvent typed = Simple(InputEventType::TextInput);
    typed.text = "\xC3\xAB!";  // "ë!"
    // The typed text adds two characters to "Zo" and the two backspaces take them off again. The
    // second is a repeat, which counts when editing, and it must remove both bytes of the two-byte
    // letter. The "a" key adds no text, since letters come only from TextInput.
    Send({typed, Key("a", true), Key("backspace", true), Key("backspace", true, true)});
    EXPECT_EQ(field->text, "Zo");
    EXPECT_FALSE(In().Key("a"));
    typed.text = "\xC3\xAB";
    Send({typed, Key("return", true)});
    EXPECT_EQ(field->text, "Zo\xC3\xAB");
    EXPECT_FALSE(field->focused()) << "return ends the editing";
    mapper->Tap({150, 330});
    mapper->Tap({900, 600});
    EXPECT_FALSE(field->focused()) << "a tap elsewhere takes the focus away";
}

TEST_F(InputMapperTest, FocusLossLetsGoOfEverythingAndReachesTheEngineWithTheWindowsClose) {
    Start();
    auto* play = Object("Canvas/Play").GetComponent<Button>();
    auto* kit = Object("Canvas").GetComponent<TouchControls>();
    // Three things are held at once: a key, Play under finger 3, and the stick under finger 4,
    // pushed 50 px up. Finger 3 is on the left half as well, but the button takes it before the
    // stick can.
    Send({Key("w", true), Pointer(InputEventType::TouchDown, {150, 130}, 3),
          Pointer(InputEventType::TouchDown, {300, 500}, 4),
          Pointer(InputEventType::TouchMove, {300, 450}, 4)});
    ASSERT_TRUE(play->pressedLook);
    ASSERT_TRUE(kit->stickHeld());
    // No key or finger release follows, so the mapper itself has to let go of everything on this
    // one event. Otherwise the player would walk on after the window is left.
    Send({Simple(InputEventType::FocusLost)});
    EXPECT_FALSE(engine->focused());
    EXPECT_FALSE(In().Key("w"));
    EXPECT_FALSE(play->pressedLook);
    EXPECT_FALSE(kit->stickHeld());
    EXPECT_EQ(In().moveAxis, Vec2(0));
    Send({Simple(InputEventType::FocusGained)});
    EXPECT_TRUE(engine->focused());
    Send({Simple(InputEventType::Quit)});
    engine->Step(1.0 / 60);
    EXPECT_TRUE(engine->HasQuit()) << "closing the window quits through the engine";
}

TEST_F(InputMapperTest, TheDpadMovesTheInterfaceFocusAndAPressesIt) {
    Start();
    UiNavigation navigation(*engine);
    // The mapper is given a pointer, so navigation has to exist for as long as controller events
    // are sent.
    mapper->SetNavigation(&navigation);
    int* play = Watch("Canvas/Play");
    InputEvent down;
    down.type = InputEventType::ControllerButtonDown;
    down.control = "dpup";
    Send({down});
    // Play is the only pressable, uncovered button, so any first move lands on it.
    EXPECT_EQ(navigation.Focused(), Object("Canvas/Play").GetComponent<Button>());
    // The same event is reused with another control name. The press does two things: it presses
    // the focused button and is also held as the key "pad a" for scripts to read.
    down.control = "a";
    Send({down});
    EXPECT_EQ(*play, 1);
    EXPECT_TRUE(In().Key("pad a"));
}

}  // namespace
}  // namespace ph::test
