// GraphicsQuality.cpp -- the run's graphics quality and the choice from a measured frame time.
#include "platform/graphics/GraphicsQuality.h"

#include "platform/core/Engine.h"

namespace ph {
namespace {

// Holds one quality value per run, and separately maps a measured frame time to a level; that
// mapping stores nothing, so its result counts only once passed to SetGraphicsQuality.
struct GraphicsQualityRunState {
    GraphicsQuality quality = kDefaultGraphicsQuality;
};

}  // namespace

GraphicsQuality CurrentGraphicsQuality() {
    return Engine::CurrentRunState<GraphicsQualityRunState>().quality;
}

void SetGraphicsQuality(GraphicsQuality quality) {
    Engine::CurrentRunState<GraphicsQualityRunState>().quality = quality;
}

GraphicsQuality QualityForFrameTime(double medianSeconds) {
    // Both limits are inclusive: 0.007 gives High, 0.0085 Medium, 0.012 Low.
    if (medianSeconds <= 0.007) return GraphicsQuality::High;
    if (medianSeconds <= 0.010) return GraphicsQuality::Medium;
    return GraphicsQuality::Low;
}

std::span<const std::string_view> EnumNamesOf(GraphicsQuality) {
    static constexpr std::array<std::string_view, 3> names = {"Low", "Medium", "High"};
    return names;
}

}  // namespace ph
