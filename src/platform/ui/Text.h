// Text.h -- a text element of the user interface.
#pragma once

#include <span>
#include <string>
#include <string_view>

#include "platform/core/Component.h"
#include "platform/core/Math.h"

namespace ph {

// UTF-8 text drawn inside the element's rectangle. The text is shown exactly as stored: no
// markup is interpreted.
class Text : public Component {
public:
    // clang-format off
    enum class Alignment : int32_t {
        UpperLeft, UpperCenter, UpperRight,
        MiddleLeft, MiddleCenter, MiddleRight,
        LowerLeft, LowerCenter, LowerRight,
    };
    // clang-format on

    std::string text;
    float fontSize = 28;  // pixels at reference resolution
    Color color = Color::Black();
    Alignment alignment = Alignment::MiddleCenter;
    bool bold = false;
    bool wrap = true;
    bool raycastTarget = false;

    static void Describe(TypeBuilder<Text>& t);
};

std::span<const std::string_view> EnumNamesOf(Text::Alignment);

}  // namespace ph
