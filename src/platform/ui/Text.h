// Text.h -- a text element of the user interface.
#pragma once

#include <span>
#include <string>
#include <string_view>

#include "platform/core/Component.h"
#include "platform/core/Math.h"

namespace ph {

// UTF-8 text drawn inside the element's rectangle. No markup is interpreted. The text is written
// in English and shown in the player's language (TextLocale) unless `translate` is off (a typed
// name, say), at fontSize times the player's text scale.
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
    bool translate = true;

    static void Describe(TypeBuilder<Text>& t);
};

std::span<const std::string_view> EnumNamesOf(Text::Alignment);

}  // namespace ph
