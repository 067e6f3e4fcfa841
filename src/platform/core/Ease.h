// Ease.h -- easing curves (Penner's equations) that map tween progress 0..1 to 0..1.
#pragma once

#include <string_view>

namespace ph {

// clang-format off
enum class Ease {
    Linear,
    InSine, OutSine, InOutSine,
    InQuad, OutQuad, InOutQuad,
    InCubic, OutCubic, InOutCubic,
    InQuart, OutQuart, InOutQuart,
    InExpo, OutExpo, InOutExpo,
    InCirc, OutCirc, InOutCirc,
    InBack, OutBack, InOutBack,
    InElastic, OutElastic, InOutElastic,
    InBounce, OutBounce, InOutBounce,
};
// clang-format on

// The easing tweens use when none is given: a smooth ease-out.
constexpr Ease kDefaultEase = Ease::OutQuad;

// Eased value for progress t in [0, 1] (t is clamped). Every curve starts at 0 and ends at 1.
float Evaluate(Ease ease, float t);
// Name as written in content ("OutBounce"); nullptr-safe lookup back.
std::string_view EaseName(Ease ease);
bool ParseEase(std::string_view name, Ease& out);

}  // namespace ph
