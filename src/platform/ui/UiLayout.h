// UiLayout.h -- where every user-interface element is on screen, in draw order, and which button
// a point on the screen presses.
#pragma once

#include <vector>

#include "platform/core/Math.h"

namespace ph {

class Button;
class Canvas;
class Engine;
class GameObject;

// One laid-out element: its object and rectangle in screen pixels (origin top left, y down).
struct UiElement {
    GameObject* object = nullptr;
    Canvas* canvas = nullptr;
    Vec2 min{0}, max{0};
    float scale = 1;  // pixels per reference pixel, the element's own scale included
    bool Contains(Vec2 p) const {
        return p.x >= min.x && p.x < max.x && p.y >= min.y && p.y < max.y;
    }
};

class UiLayout {
public:
    // Reference pixels to screen pixels for a canvas on a screen: the reference resolution is
    // scaled to fit whole, the longer side's surplus left as room (exact on 16:9 screens).
    static float CanvasScale(const Canvas& canvas, Vec2 screenPx);
    // Every active element of every enabled canvas of the loaded scenes, in draw order (canvases
    // by sort order, then scene order; inside a canvas parents before children, siblings in
    // order, so later ones draw on top).
    static std::vector<UiElement> Collect(Engine& engine, Vec2 screenPx);
    // The button a press at `point` reaches: the topmost element that takes pointer input (an
    // image or text with raycastTarget) decides; the button is on it or its nearest ancestor.
    // nullptr when the topmost element has no button, or it is not pressable.
    static Button* HitTest(const std::vector<UiElement>& elements, Vec2 pointPx);
    // The rectangle of one object, if it is part of an active canvas.
    static const UiElement* Find(const std::vector<UiElement>& elements, const GameObject* object);
};

}  // namespace ph
