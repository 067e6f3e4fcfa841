// RectStyle.h -- how a 2D rectangle is drawn: texture, UV rect, fill mode and rotation.
#pragma once

#include <glm/vec4.hpp>

#include "platform/render/RenderHandles.h"

namespace ph {

// Which part of a rectangle is drawn, for progress bars and timer rings.
enum class FillMode {
    None,        // the whole rectangle
    Horizontal,  // the left fillAmount of the width (the right part when reversed)
    Vertical,    // the bottom fillAmount of the height (the top part when reversed)
    Radial360,   // a pie slice from 12 o'clock, clockwise (anticlockwise when reversed)
};

// Options for Renderer::DrawRect. The default is a plain filled rectangle.
struct RectStyle {
    TextureHandle texture;                     // none: solid colour
    glm::vec4 uvRect{0.0f, 0.0f, 1.0f, 1.0f};  // u0, v0, u1, v1 of the texture; v0 is the top
    FillMode fill = FillMode::None;
    float fillAmount = 1.0f;  // 0..1 (clamped)
    bool fillReversed = false;
    float rotationDeg = 0.0f;  // clockwise on screen, about the rectangle's centre
};

}  // namespace ph
