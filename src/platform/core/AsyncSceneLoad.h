// AsyncSceneLoad.h -- the progress of a background scene load, as the game sees it.
#pragma once

#include <atomic>
#include <string>

namespace ph {

// Progress of a background scene load.
class AsyncSceneLoad {
public:
    // 0..1, changed only at the frame's scene-switch point. Parsing and building the objects
    // (off the main thread, or in slices between frames) moves it up to 0.9 (preparing the
    // scene's systems happens at 0.9); it stays at 0.9 for one whole frame once everything is
    // ready, and the activation on the main thread completes it.
    float progress() const { return m_progress.load(); }
    bool isDone() const { return m_done.load(); }
    bool failed() const { return m_failed.load(); }
    const std::string& sceneName() const { return m_name; }

private:
    friend class Engine;
    std::string m_name;
    std::atomic<float> m_progress{0};
    std::atomic<bool> m_done{false};
    std::atomic<bool> m_failed{false};
};

}  // namespace ph
