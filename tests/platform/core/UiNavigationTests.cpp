// UiNavigationTests.cpp -- focus moving between buttons by direction, what can take it, presses.
#include <algorithm>

#include "CoreFixture.h"
#include "platform/ui/Button.h"
#include "platform/ui/UiNavigation.h"
#include "platform/ui/UiTypes.h"

namespace ph::test {
namespace {

// A 3x2 grid of buttons (A B C over D E F) on a 1280x720 canvas, with buttons that must never
// take the focus: one not pressable, one inactive, one under a cover, one in a closed (scale 0)
// panel. A dialog canvas drawn above it starts inactive.
const char* kNavScene = R"({"objects": [
  {"name": "Canvas", "components": [{"type": "Canvas"}], "children": [
    {"name": "A", "components": [
      {"type": "RectTransform", "anchorMin": [0.25, 0.3], "anchorMax": [0.25, 0.3], "sizeDelta": [200, 80]},
      {"type": "Image"}, {"type": "Recorder", "label": "A"},
      {"type": "Button", "onClick": [{"target": "Canvas/A", "call": "Recorder.Fire"}]}]},
    {"name": "B", "components": [
      {"type": "RectTransform", "anchorMin": [0.5, 0.3], "anchorMax": [0.5, 0.3], "sizeDelta": [200, 80]},
      {"type": "Image"}, {"type": "Button"}]},
    {"name": "C", "components": [
      {"type": "RectTransform", "anchorMin": [0.75, 0.3], "anchorMax": [0.75, 0.3], "sizeDelta": [200, 80]},
      {"type": "Image"}, {"type": "Button"}]},
    {"name": "D", "components": [
      {"type": "RectTransform", "anchorMin": [0.25, 0.7], "anchorMax": [0.25, 0.7], "sizeDelta": [200, 80]},
      {"type": "Image"}, {"type": "Button"}]},
    {"name": "E", "components": [
      {"type": "RectTransform", "anchorMin": [0.5, 0.7], "anchorMax": [0.5, 0.7], "sizeDelta": [200, 80]},
      {"type": "Image"}, {"type": "Button"}]},
    {"name": "F", "components": [
      {"type": "RectTransform", "anchorMin": [0.75, 0.7], "anchorMax": [0.75, 0.7], "sizeDelta": [200, 80]},
      {"type": "Image"}, {"type": "Button"}]},
    {"name": "Locked", "components": [
      {"type": "RectTransform", "anchorMin": [0.5, 0.5], "anchorMax": [0.5, 0.5], "sizeDelta": [120, 60]},
      {"type": "Image"}, {"type": "Button", "interactable": false}]},
    {"name": "Hidden", "active": false, "components": [
      {"type": "RectTransform", "anchorMin": [0.4, 0.5], "anchorMax": [0.4, 0.5], "sizeDelta": [60, 60]},
      {"type": "Image"}, {"type": "Button"}]},
    {"name": "Covered", "components": [
      {"type": "RectTransform", "anchorMin": [0.9, 0.5], "anchorMax": [0.9, 0.5], "sizeDelta": [60, 60]},
      {"type": "Image"}, {"type": "Button"}]},
    {"name": "Cover", "components": [
      {"type": "RectTransform", "anchorMin": [0.9, 0.5], "anchorMax": [0.9, 0.5], "sizeDelta": [100, 100]},
      {"type": "Image"}]},
    {"name": "Closed", "scale": 0, "components": [
      {"type": "RectTransform", "anchorMin": [0.1, 0.5], "anchorMax": [0.1, 0.5], "sizeDelta": [100, 100]},
      {"type": "Image"}, {"type": "Button"}]}
  ]},
  {"name": "Dialog", "active": false, "components": [{"type": "Canvas", "sortOrder": 1}], "children": [
    {"name": "Yes", "components": [
      {"type": "RectTransform", "anchorMin": [0.6, 0.5], "anchorMax": [0.6, 0.5], "sizeDelta": [160, 60]},
      {"type": "Image"}, {"type": "Button"}]},
    {"name": "No", "components": [
      {"type": "RectTransform", "anchorMin": [0.4, 0.5], "anchorMax": [0.4, 0.5], "sizeDelta": [160, 60]},
      {"type": "Image"}, {"type": "Button"}]}
  ]}]})";

// Boots the grid scene and puts a UiNavigation over the running engine. Tests move the focus
// through nav and compare object names, which keeps a failure readable.
class UiNavigationTest : public CoreTest {
protected:
    void SetUp() override {
        CoreTest::SetUp();
        RegisterUiTypes();
        Write("scenes/First.json", kNavScene);
        Boot();
        // The constructor is given the engine itself, so this has to follow Boot.
        nav = std::make_unique<UiNavigation>(*engine);
    }
    // Gives null both when the path finds no object and when the object has no button.
    Button* ButtonAt(const char* path) {
        GameObject* go = engine->Find(path);
        return go ? go->GetComponent<Button>() : nullptr;
    }
    // Asks nav afresh at each call, so a focused button that has stopped being pressable reads as
    // "none".
    std::string FocusName() {
        Button* b = nav->Focused();
        return b ? b->gameObject()->name : "none";
    }
    std::unique_ptr<UiNavigation> nav;
};

TEST_F(UiNavigationTest, OnlyReachablePressableButtonsOfTheTopCanvasAreCandidates) {
    std::vector<std::string> names;
    for (Button* b : nav->Candidates()) names.push_back(b->gameObject()->name);
    // The comparison covers order as well as membership: candidates come in scene order. Locked,
    // Hidden, Covered and Closed are absent, each for a different reason.
    EXPECT_EQ(names, (std::vector<std::string>{"A", "B", "C", "D", "E", "F"}));
    // The dialog's canvas has sortOrder 1. The grid below stays active, but while the dialog is up
    // none of its buttons may be a candidate.
    engine->Find("Dialog")->SetActive(true);
    names.clear();
    for (Button* b : nav->Candidates()) names.push_back(b->gameObject()->name);
    EXPECT_EQ(names, (std::vector<std::string>{"Yes", "No"})) << "a canvas drawn above takes over";
}

TEST_F(UiNavigationTest, FocusStartsNearestTheCentreThenMovesToTheNearestButtonInTheDirection) {
    // One move and its result: whether the focus changed, and where it is afterwards.
    struct Step {
        NavDirection direction;
        bool moved;
        const char* focus;
    };
    // The steps form one walk, so each starts from the focus the previous one left. On 1280x720
    // the columns are at x 320, 640 and 960 and the rows at y 216 and 504. B and E are both 144
    // from the centre (640, 360), and B, drawn first, gets the initial focus. From B, Down passes
    // over Locked at (640, 360) and reaches E. Left from D finds nothing, because Closed at x 128
    // has scale 0.
    const Step steps[] = {
        {NavDirection::Down, true, "B"},  // no focus yet: the one nearest the centre, any direction
        {NavDirection::Down, true, "E"},
        {NavDirection::Down, false, "E"},  // nothing further down: stays
        {NavDirection::Left, true, "D"},
        {NavDirection::Left, false, "D"},
        {NavDirection::Up, true, "A"},
        {NavDirection::Right, true, "B"},
        {NavDirection::Right, true, "C"},
        {NavDirection::Right, false, "C"},  // the covered button beyond is skipped
        {NavDirection::Down, true, "F"},
    };
    for (const Step& s : steps) {
        // A move with no candidate in that direction returns false and leaves the focus where it
        // was.
        EXPECT_EQ(nav->MoveFocus(s.direction), s.moved) << s.focus;
        EXPECT_EQ(FocusName(), s.focus);
    }
}

TEST_F(UiNavigationTest, TheFocusedLookFollowsTheFocusAndSubmitPressesIt) {
    EXPECT_FALSE(nav->Submit()) << "nothing focused";
    nav->MoveFocus(NavDirection::Left);  // B
    nav->MoveFocus(NavDirection::Left);  // A
    Button* a = ButtonAt("Canvas/A");
    Button* b = ButtonAt("Canvas/B");
    // The look is a flag on the button that nav has to keep in step: set on the newly focused one
    // and cleared on the one left behind.
    EXPECT_TRUE(a->focusedLook);
    EXPECT_FALSE(b->focusedLook);
    EXPECT_TRUE(nav->Submit());
    // Submit runs the button's onClick, which calls Recorder.Fire on A, and the journal records
    // that as "A.Fire".
    EXPECT_EQ(std::count(Journal().begin(), Journal().end(), "A.Fire"), 1);
    a->interactable = false;
    // No move happens in between; Focused checks the button's state at the moment it is asked.
    EXPECT_EQ(nav->Focused(), nullptr) << "a button that stops being pressable loses the focus";
    EXPECT_FALSE(nav->Submit());
    // The count is still 1, so the refused Submit did not run onClick.
    EXPECT_EQ(std::count(Journal().begin(), Journal().end(), "A.Fire"), 1);
    nav->ClearFocus();
    // The look has to be taken off even though the button can no longer be pressed.
    EXPECT_FALSE(a->focusedLook);
}

TEST_F(UiNavigationTest, AFocusThatLeftTheCandidatesStartsAgainFromTheCentre) {
    nav->MoveFocus(NavDirection::Right);  // B
    nav->MoveFocus(NavDirection::Right);  // C
    engine->Find("Dialog")->SetActive(true);
    // C is no longer a candidate, so the direction is ignored and the search starts from the
    // centre. Yes is at x 768 and No at x 512, both 128 away.
    EXPECT_TRUE(nav->MoveFocus(NavDirection::Right));
    EXPECT_FALSE(ButtonAt("Canvas/C")->focusedLook);
    // Yes and No are the same distance from the centre; the first drawn wins.
    EXPECT_EQ(FocusName(), "Yes");
    // Yes is a valid focus now, so the direction counts again and Left leads from x 768 to x 512.
    EXPECT_TRUE(nav->MoveFocus(NavDirection::Left));
    EXPECT_EQ(FocusName(), "No");
}

TEST_F(UiNavigationTest, NoCandidatesMeansNoFocus) {
    // With the grid off, the canvas still holds Locked, Covered and Closed, and none of them may
    // step in as a last resort.
    for (const char* n : {"A", "B", "C", "D", "E", "F"})
        engine->Find(std::string("Canvas/") + n)->SetActive(false);
    EXPECT_FALSE(nav->MoveFocus(NavDirection::Up));
    EXPECT_EQ(nav->Focused(), nullptr);
}

TEST_F(UiNavigationTest, TheLayoutFollowsTheScreenSize) {
    nav->SetScreenSize({640, 360});  // the same proportions: the same moves
    nav->MoveFocus(NavDirection::Up);
    // The first Up gave B the initial focus; this one finds nothing above the top row, so B keeps
    // it.
    nav->MoveFocus(NavDirection::Up);
    EXPECT_EQ(FocusName(), "B");
    // The focus belongs to the button and not to a position, so it survives the resize and the
    // next move starts from B.
    nav->SetScreenSize({1920, 1080});
    EXPECT_TRUE(nav->MoveFocus(NavDirection::Down));
    EXPECT_EQ(FocusName(), "E");
}

}  // namespace
}  // namespace ph::test
