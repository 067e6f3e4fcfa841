// Time.h -- the game clock: game time runs at the time scale, unscaled time at wall rate.
#pragma once

#include <cstdint>

namespace ph {

// One frame's clock values. Game delta = unscaled delta x time scale. Pause is a time scale of
// 0.0001, so paused waits stretch rather than stop.
struct Clock {
    double unscaledTime = 0;      // seconds since start, not scaled
    double time = 0;              // seconds of game time since start
    float unscaledDeltaTime = 0;  // seconds, this frame
    float deltaTime = 0;          // game seconds, this frame
    float timeScale = 1;
    uint64_t frameCount = 0;
};

// Static access to the current engine's clock, for components.
class Time {
public:
    static float deltaTime();
    static float unscaledDeltaTime();
    static double time();
    static double unscaledTime();
    static float timeScale();
    // Takes effect from the next frame's delta on. Negative values are treated as 0.
    static void SetTimeScale(float scale);
    static uint64_t frameCount();
};

}  // namespace ph
