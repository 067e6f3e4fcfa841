// GraphicsQuality.h -- the player's graphics quality of the run: what the screen draws with.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string_view>

namespace ph {

// Low: no shadows, textures from their half-size level, the 3D view at 75 % of the screen's
// width and height; Medium: shadows from a 512 x 512 map, full textures and size; High: shadows
// from a 1024 x 1024 map. The screen applies a change with its next frame.
enum class GraphicsQuality : int32_t { Low, Medium, High };

inline constexpr GraphicsQuality kDefaultGraphicsQuality = GraphicsQuality::Medium;

// The quality the current run draws with (kept per run, kDefaultGraphicsQuality at its start).
GraphicsQuality CurrentGraphicsQuality();
void SetGraphicsQuality(GraphicsQuality quality);

// The quality a machine affords from the median time of a frame of the 3D view drawn at the
// default quality: High at 7 ms or less, Medium up to 10 ms, Low beyond. The first level timed is
// usually the lightest (the later houses cost up to about 1.8 times as much a frame, high about
// 1.15 times medium), so these keep the busiest level within a 60 fps frame.
GraphicsQuality QualityForFrameTime(double medianSeconds);

std::span<const std::string_view> EnumNamesOf(GraphicsQuality);

}  // namespace ph
