// GameHost.h -- one running game: the engine with every platform system, the log, the frame pace.
#pragma once

#include <fstream>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "AppOptions.h"
#include "platform/core/Engine.h"

namespace app {

class GameHost {
public:
    explicit GameHost(const AppOptions& options);
    ~GameHost();
    GameHost(const GameHost&) = delete;
    GameHost& operator=(const GameHost&) = delete;

    // Loads the data assets and opens the first scene; false (errors logged) when impossible.
    bool Start();
    // Runs one frame of the fixed step (sleeping to keep wall time when --realtime).
    void Frame();
    // Called after every frame with the wall time its engine step took, in seconds (soak runs
    // and frame statistics). Empty by default: frames are then not timed at all.
    void SetFrameObserver(std::function<void(double stepSeconds)> observer) {
        m_frameObserver = std::move(observer);
    }
    ph::Engine& engine() { return *m_engine; }
    double dt() const { return m_options.dt; }
    const AppOptions& options() const { return m_options; }

    // Log lines written so far, in order (thread-safe copy of the lines from `from` on).
    std::vector<std::string> LogLinesFrom(size_t from) const;
    size_t LogLineCount() const;

private:
    AppOptions m_options;
    std::unique_ptr<ph::Engine> m_engine;
    mutable std::mutex m_logMutex;
    // Every line so far, end to end in one text, and where each ends: a line costs no allocation
    // of its own (the two grow by doubling), so a frame that logs stays allocation-free.
    std::string m_logText;
    std::vector<size_t> m_logEnds;
    std::ofstream m_logFile;
    int m_sink = 0;
    double m_wallStart = 0;
    std::function<void(double)> m_frameObserver;
};

}  // namespace app
