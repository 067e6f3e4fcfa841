// TouchControls.h -- the touch-control kit: a virtual stick on the left of the screen and
// drag-to-look on the right, configured in the scene and drawn by the user interface.
#pragma once

#include <algorithm>
#include <cstdint>
#include <optional>

#include "platform/core/Component.h"
#include "platform/core/Math.h"

namespace ph {

// Put it on a canvas (usually the level's HUD). While it is enabled on an active object, a finger
// that lands on the screen where no interface element takes it becomes either the stick finger
// (left of `stickSide`) or the look finger (right of it). The stick floats: its centre is where
// the finger landed, the knob follows the finger up to `stickRadius`, and the offset is the
// movement wish (up on the screen is forward). Dragging the look finger turns the view.
// The input mapping feeds the kit and copies its stick into the engine's input every frame;
// the kit itself reads nothing. Positions are reference pixels of its canvas (origin top left).
class TouchControls : public Component {
public:
    float stickRadius = 80;             // reference pixels the knob can travel
    float deadZone = 0.12f;             // fraction of the radius that still reads as standing still
    float lookDegreesPerPixel = 0.22f;  // view turn per reference pixel dragged
    float stickSide = 0.5f;    // fraction of the screen width, from the left, for the stick
    Vec2 stickHome{180, 560};  // where the stick is drawn while no finger holds it
    bool showStick = true;     // draw the stick (base and knob)
    // Left-handed play: the stick takes the right side (`stickSide` measured from the right) and
    // its home is mirrored; the input mapping copies the player's choice in.
    bool swapSides = false;
    // The player's stick size: the reach (and the drawn stick) is stickRadius times this; the
    // input mapping copies the player's choice in.
    float sizeScale = 1;
    Color baseColor{1, 1, 1, 0.22f};
    Color knobColor{1, 1, 1, 0.55f};

    void OnDisable() override { ReleaseAll(); }

    // A finger landed at `point` on a screen of `screen` reference pixels. True when the kit took
    // it (as the stick or the look finger); false when that side already has a finger.
    bool TouchDown(int64_t finger, Vec2 point, Vec2 screen);
    // A held finger moved to `point`: the look finger returns this move's turn in degrees
    // (x right, y up); the stick finger moves the knob and returns zero.
    Vec2 TouchMove(int64_t finger, Vec2 point);
    void TouchUp(int64_t finger);
    void ReleaseAll();
    bool Holds(int64_t finger) const;

    // The movement wish: x right, y forward, length 0..1, zero inside the dead zone.
    Vec2 Stick() const;
    bool stickHeld() const { return m_stickFinger.has_value(); }
    // Where to draw the stick on a canvas `width` reference pixels wide (the home is mirrored
    // when the sides are swapped; a width of 0 leaves it where the scene put it).
    Vec2 StickCentre(float width = 0) const { return m_stickFinger ? m_stickCentre : Home(width); }
    Vec2 KnobPosition(float width = 0) const {
        return m_stickFinger ? m_stickCentre + m_knobOffset : Home(width);
    }
    // The knob's reach in reference pixels: the scene's radius at the player's size.
    float Radius() const { return std::max(stickRadius * sizeScale, 1.0f); }
    Vec2 Home(float width) const {
        return swapSides && width > 0 ? Vec2(width - stickHome.x, stickHome.y) : stickHome;
    }

    static void Describe(TypeBuilder<TouchControls>& t);

private:
    std::optional<int64_t> m_stickFinger;
    std::optional<int64_t> m_lookFinger;
    Vec2 m_stickCentre{0};
    Vec2 m_knobOffset{0};  // reference pixels, at most stickRadius long
    Vec2 m_lookLast{0};
};

}  // namespace ph
