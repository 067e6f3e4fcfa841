// TouchControls.cpp -- the floating stick and the look drag.
#include "platform/present/TouchControls.h"

#include <algorithm>

namespace ph {

// Turns finger events into a movement wish and a view turn. TouchDown gives a finger one of two
// roles by where it lands, TouchMove then updates the knob or returns a turn according to that
// role, and TouchUp or ReleaseAll frees it. The knob offset is kept with y down, as the screen has
// it, and Stick works out the y-up wish from it on demand.
void TouchControls::Describe(TypeBuilder<TouchControls>& t) {
    t.Field("stickRadius", &TouchControls::stickRadius);
    t.Field("deadZone", &TouchControls::deadZone);
    t.Field("lookDegreesPerPixel", &TouchControls::lookDegreesPerPixel);
    t.Field("stickSide", &TouchControls::stickSide);
    t.Field("stickHome", &TouchControls::stickHome);
    t.Field("showStick", &TouchControls::showStick);
    t.Field("swapSides", &TouchControls::swapSides);
    t.Field("sizeScale", &TouchControls::sizeScale);
    t.Field("baseColor", &TouchControls::baseColor);
    t.Field("knobColor", &TouchControls::knobColor);
    t.Property<bool>("stickHeld", [](TouchControls& c) { return c.stickHeld(); });
    t.Property<Vec2>("stick", [](TouchControls& c) { return c.Stick(); });
}

bool TouchControls::TouchDown(int64_t finger, Vec2 point, Vec2 screen) {
    if (Holds(finger)) return true;
    // On a screen 1280 wide with stickSide 0.3, the stick takes x below 384, or x from 896 up when
    // the sides are swapped.
    const bool stickHalf =
        swapSides ? point.x >= screen.x * (1 - stickSide) : point.x < screen.x * stickSide;
    if (stickHalf) {
        if (m_stickFinger) return false;
        m_stickFinger = finger;
        m_stickCentre = point;
        m_knobOffset = Vec2(0);
        return true;
    }
    if (m_lookFinger) return false;
    m_lookFinger = finger;
    m_lookLast = point;
    return true;
}

Vec2 TouchControls::TouchMove(int64_t finger, Vec2 point) {
    if (m_stickFinger == finger) {
        Vec2 offset = point - m_stickCentre;
        float length = glm::length(offset);
        float radius = Radius();
        // Beyond the rim only the length is cut: with radius 80, (120, 0) becomes (80, 0).
        m_knobOffset = length > radius ? offset * (radius / length) : offset;
        return Vec2(0);
    }
    if (m_lookFinger == finger) {
        Vec2 delta = point - m_lookLast;
        // Each turn covers only the step since the last move, so the turns add up to the whole
        // drag.
        m_lookLast = point;
        return Vec2(delta.x, -delta.y) * lookDegreesPerPixel;
    }
    return Vec2(0);
}

void TouchControls::TouchUp(int64_t finger) {
    if (m_stickFinger == finger) {
        m_stickFinger.reset();
        m_knobOffset = Vec2(0);
    }
    if (m_lookFinger == finger) m_lookFinger.reset();
}

void TouchControls::ReleaseAll() {
    m_stickFinger.reset();
    m_lookFinger.reset();
    m_knobOffset = Vec2(0);
}

bool TouchControls::Holds(int64_t finger) const {
    return m_stickFinger == finger || m_lookFinger == finger;
}

Vec2 TouchControls::Stick() const {
    if (!m_stickFinger) return Vec2(0);
    Vec2 wish = Vec2(m_knobOffset.x, -m_knobOffset.y) / Radius();
    float length = glm::length(wish);
    // The upper bound keeps 1 - dead above zero for the division below.
    float dead = std::clamp(deadZone, 0.0f, 0.95f);
    if (length <= dead) return Vec2(0);
    // Rescale past the dead zone so the wish still reaches 1 at the rim.
    float scaled = std::min((length - dead) / (1 - dead), 1.0f);
    // With a dead zone of 0.12, a wish 0.56 long comes out 0.5 long (0.44 / 0.88).
    return wish * (scaled / length);
}

}  // namespace ph
