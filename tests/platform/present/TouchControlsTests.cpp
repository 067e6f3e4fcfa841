// TouchControlsTests.cpp -- the floating stick's dead zone and rim, and which finger gets what.
#include "platform/present/TouchControls.h"

#include "PresentFixture.h"

namespace ph::test {
namespace {

// Drives a TouchControls component with made-up fingers and compares what it reports with worked
// values. SetUp boots a one-object scene with a stick radius of 100 and a dead zone of 0.2. The
// tests then put a finger down, move it, read the stick and lift it, so one kit serves a whole
// table of rows. Coordinates are pixels with y down, while the stick's y is positive upwards.
class TouchControlsTest : public PresentTest {
protected:
    void SetUp() override {
        PresentTest::SetUp();
        Boot(R"({"objects": [{"name": "HUD", "components": [{"type": "TouchControls",
                 "stickRadius": 100, "deadZone": 0.2}]}]})");
        kit = Object("HUD").GetComponent<TouchControls>();
        // A fatal failure in SetUp makes gtest skip the test body, so the tests can use kit
        // without checking it.
        ASSERT_NE(kit, nullptr);
    }
    TouchControls* kit = nullptr;
    const Vec2 screen{1280, 720};
};

TEST_F(TouchControlsTest, TheStickReadsZeroInItsDeadZoneAndOneAtItsRim) {
    struct Case {
        const char* what;
        Vec2 offset;  // finger from where it landed, reference pixels (y down)
        Vec2 wish;
    };
    // The dead zone is a fraction of the radius, here 20 pixels, and the rest is stretched over 0
    // to 1. A finger 60 pixels up gives (0.6 - 0.2) / 0.8 = 0.5, and 300 pixels is held at 1.
    const Case cases[] = {
        {"inside the dead zone", {0, -15}, {0, 0}},
        {"half way past the dead zone", {0, -60}, {0, 0.5f}},
        {"at the rim, right", {100, 0}, {1, 0}},
        {"beyond the rim, down", {0, 300}, {0, -1}},
    };
    for (const Case& c : cases) {
        ASSERT_TRUE(kit->TouchDown(5, {300, 500}, screen)) << c.what;
        // The stick's finger gives no look movement, so the return value stays zero and the result
        // is read from Stick().
        EXPECT_EQ(kit->TouchMove(5, Vec2(300, 500) + c.offset), Vec2(0)) << c.what;
        EXPECT_NEAR(kit->Stick().x, c.wish.x, 1e-4f) << c.what;
        EXPECT_NEAR(kit->Stick().y, c.wish.y, 1e-4f) << c.what;
        EXPECT_LE(glm::length(kit->KnobPosition() - kit->StickCentre()), 100.001f) << c.what;
        // Lifting the finger frees the stick side for the next row's TouchDown.
        kit->TouchUp(5);
        EXPECT_EQ(kit->Stick(), Vec2(0)) << c.what;
    }
}

TEST_F(TouchControlsTest, TheStickSizeScalesItsReach) {
    struct Case {
        float size;
        float offset;  // finger straight right of where it landed
        float wish;
    };
    // The dead zone scales with the rim. At size 1.35 the rim is at 135, so 100 pixels gives
    // (0.741 - 0.2) / 0.8, about 0.676.
    const Case cases[] = {
        {0.75f, 75, 1},
        {0.75f, 200, 1},  // small: the rim at 75
        {1.35f, 100, (100 / 135.f - 0.2f) / 0.8f},
        {1.35f, 135, 1},  // large: at 135
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("size " + std::to_string(c.size) + ", offset " + std::to_string(c.offset));
        kit->sizeScale = c.size;
        EXPECT_FLOAT_EQ(kit->Radius(), 100 * c.size);
        ASSERT_TRUE(kit->TouchDown(5, {300, 500}, screen));
        kit->TouchMove(5, {300 + c.offset, 500});
        EXPECT_NEAR(kit->Stick().x, c.wish, 1e-4f);
        EXPECT_LE(glm::length(kit->KnobPosition() - kit->StickCentre()), 100 * c.size + 1e-3f);
        kit->TouchUp(5);
    }
}

TEST_F(TouchControlsTest, EachSideTakesOneFingerAndSwitchingTheKitOffLetsGo) {
    EXPECT_TRUE(kit->TouchDown(1, {100, 600}, screen));
    EXPECT_FALSE(kit->TouchDown(2, {200, 600}, screen)) << "the stick has its finger";
    EXPECT_TRUE(kit->TouchDown(3, {1000, 300}, screen));
    EXPECT_FALSE(kit->TouchDown(4, {1100, 300}, screen)) << "the look side has its finger";
    EXPECT_EQ(kit->TouchMove(2, {250, 600}), Vec2(0)) << "an untaken finger does nothing";
    EXPECT_TRUE(kit->Holds(1));
    EXPECT_TRUE(kit->Holds(3));
    // Disabling the kit drops both fingers without a TouchUp, and the stick's centre goes back to
    // its home.
    kit->SetEnabled(false);
    EXPECT_FALSE(kit->Holds(1));
    EXPECT_FALSE(kit->Holds(3));
    EXPECT_EQ(kit->StickCentre(), kit->stickHome);
}

TEST_F(TouchControlsTest, SwappedSidesPutTheStickOnTheRightAndMirrorItsHome) {
    struct Case {
        bool swapped;
        float x;  // where the finger lands
        bool stick;
    };
    const Case cases[] = {
        {false, 300, true},
        {false, 1000, false},
        {true, 300, false},
        {true, 1000, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.swapped ? "swapped, x " : "x ") + std::to_string(c.x));
        kit->swapSides = c.swapped;
        ASSERT_TRUE(kit->TouchDown(3, {c.x, 400}, screen));
        // The finger moves 100 pixels up, a full radius, so the stick reads 1 if this finger holds
        // it and 0 if it landed on the look side.
        kit->TouchMove(3, {c.x, 300});
        EXPECT_EQ(kit->stickHeld(), c.stick);
        EXPECT_EQ(kit->Stick().y > 0.5f, c.stick) << "only the stick finger walks";
        kit->TouchUp(3);
    }
    kit->swapSides = true;
    EXPECT_EQ(kit->StickCentre(1280), Vec2(1280 - kit->stickHome.x, kit->stickHome.y));
    kit->swapSides = false;
    EXPECT_EQ(kit->StickCentre(1280), kit->stickHome);
}

}  // namespace
}  // namespace ph::test
