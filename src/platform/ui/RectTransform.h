// RectTransform.h -- the layout rectangle of a user-interface element inside its parent.
#pragma once

#include "platform/core/Component.h"
#include "platform/core/Math.h"

namespace ph {

// Places a UI element relative to its parent's rectangle, in reference pixels of the canvas
// (origin at the top left, y growing downwards). Anchors and pivot are fractions of the parent
// rectangle and of this one: anchors (0,0)-(1,1) with a zero size stretch over the parent.
// The object's local scale (x, y) scales the element about its pivot.
class RectTransform : public Component {
public:
    Vec2 anchorMin{0.5f, 0.5f};
    Vec2 anchorMax{0.5f, 0.5f};
    Vec2 pivot{0.5f, 0.5f};
    Vec2 anchoredPosition{0, 0};  // pivot offset from the anchor point, pixels
    Vec2 sizeDelta{100, 100};     // size beyond the anchor span, pixels

    static void Describe(TypeBuilder<RectTransform>& t);
};

}  // namespace ph
