// Image.h -- a coloured or pictured rectangle of the user interface, optionally part-filled.
#pragma once

#include <span>
#include <string>
#include <string_view>

#include "platform/core/Component.h"
#include "platform/core/Math.h"

namespace ph {

// A UI image. `sprite` names a picture under content/ (empty: a plain colour). A filled image
// shows `fillAmount` (0..1) of itself, horizontally from the left, vertically from the bottom or
// radially clockwise from the top.
class Image : public Component {
public:
    enum class FillMethod : int32_t { None, Horizontal, Vertical, Radial360 };

    Color color = Color::White();
    std::string sprite;
    FillMethod fillMethod = FillMethod::None;
    float fillAmount = 1;
    bool raycastTarget = true;
    bool preserveAspect = false;

    static void Describe(TypeBuilder<Image>& t);
};

std::span<const std::string_view> EnumNamesOf(Image::FillMethod);

}  // namespace ph
