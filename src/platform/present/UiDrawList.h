// UiDrawList.h -- what the user interface looks like this frame, as a list of 2D draws.
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include <glm/vec4.hpp>

#include "platform/render/PixelRect.h"
#include "platform/render/RectStyle.h"
#include "platform/render/TextLayout.h"
#include "platform/ui/UiLayout.h"

namespace ph {

class GameObject;

// One 2D draw, in drawable pixels. Strings view the components' own text: use the list in the
// frame it was built, before any hook runs again.
struct UiDrawItem {
    enum class Kind : uint8_t {
        Rect,   // a coloured rectangle, with `sprite` (a content picture) when set
        Text,   // `text` laid out in `rect`
        Caret,  // the caret after `text` laid out in `rect` (the focused field's text box)
        Disc,   // a round spot filling `rect` (the touch stick)
    };
    Kind kind = Kind::Rect;
    const GameObject* object = nullptr;  // the element it draws
    PixelRect rect;
    glm::vec4 colour{1};  // straight alpha
    std::string_view sprite;
    bool preserveAspect = false;  // fit the picture's proportions inside rect
    FillMode fill = FillMode::None;
    float fillAmount = 1;
    std::string_view text;
    TextLayoutOptions textOptions;
    bool bold = false;
};

// The interface's draws for the laid-out elements, in order (later on top). On one element the
// image comes before the text; a text is shown in the player's language at the player's text
// scale (TextLocale). An image's colour (alpha is its opacity) is multiplied by the look
// of the button it is the target graphic of (disabled, pressed, focused or normal colour; a
// button without a target graphic tints the image on its own object). Texts are set at their
// fontSize in reference pixels times the element's scale. Then, over everything, the caret of the
// focused text field (shown in the first half of every second of `timeSeconds`) and the stick of
// the touch-control kit. Elements of no area are skipped; `screenPx` is the drawable size.
std::vector<UiDrawItem> BuildUiDrawList(const std::vector<UiElement>& elements, glm::vec2 screenPx,
                                        double timeSeconds);

}  // namespace ph
