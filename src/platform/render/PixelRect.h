// PixelRect.h -- an axis-aligned rectangle in drawable pixels, origin top-left, y down.
#pragma once

#include <algorithm>

#include <glm/vec2.hpp>

namespace ph {

// A rectangle in drawable pixels: (x, y) is the top-left corner, y grows downwards.
struct PixelRect {
    float x = 0.0f;
    float y = 0.0f;
    float width = 0.0f;   // pixels; zero or negative means empty
    float height = 0.0f;  // pixels; zero or negative means empty

    float Right() const { return x + width; }
    float Bottom() const { return y + height; }
    bool Empty() const { return width <= 0.0f || height <= 0.0f; }
    bool Contains(glm::vec2 p) const {
        return p.x >= x && p.y >= y && p.x < Right() && p.y < Bottom();
    }

    // The overlap of two rectangles; empty when they do not overlap.
    static PixelRect Intersect(const PixelRect& a, const PixelRect& b) {
        float left = std::max(a.x, b.x);
        float top = std::max(a.y, b.y);
        float right = std::min(a.Right(), b.Right());
        float bottom = std::min(a.Bottom(), b.Bottom());
        return {left, top, std::max(0.0f, right - left), std::max(0.0f, bottom - top)};
    }

    bool operator==(const PixelRect&) const = default;
};

}  // namespace ph
