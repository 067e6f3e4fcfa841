// GameHost.cpp -- building the engine for a run.
#include "GameHost.h"

#include <chrono>
#include <cstdlib>
#include <random>
#include <thread>

#include "HostSystems.h"
#include "platform/core/Log.h"
#include "platform/face/EngineTypes.h"
#include "platform/prefs/UserFolders.h"
#include "shell/GameTypes.h"

namespace app {
namespace {

// A steady clock, so changes to the system time cannot upset the pacing. Only differences between
// two readings mean anything.
double WallSeconds() {
    using namespace std::chrono;
    return duration<double>(steady_clock::now().time_since_epoch()).count();
}

}  // namespace

GameHost::GameHost(const AppOptions& options) : m_options(options) {
    m_logText.reserve(1 << 20);
    m_logEnds.reserve(1 << 15);
    if (!m_options.log.empty()) m_logFile.open(m_options.log, std::ios::out | std::ios::trunc);
    // Added before the types and the engine, so lines logged while those are set up are kept too.
    // The lock is needed because lines may come from other threads while LogLinesFrom reads.
    m_sink = ph::Log::AddSink([this](std::string_view line) {
        std::lock_guard lock(m_logMutex);
        m_logText.append(line);
        // The end offset marks the line: after "ab" and "cde" the text is "abcde" and the ends are
        // 2 and 5.
        m_logEnds.push_back(m_logText.size());
        if (m_logFile) m_logFile << line << '\n' << std::flush;
    });
    ph::RegisterEngineTypes();
    RegisterGameTypes();
    ph::EngineOptions e;
    e.contentDir = ResolveContentDir(m_options.content);
    e.appFolder = m_options.appFolder;
    e.appTitle = m_options.appTitle;
    e.userAgent = m_options.userAgent;
    e.prefsPath = m_options.prefs;
    e.cacheDir = ph::UserCacheFolder(e.appFolder);
    // seedGiven decides, not the value, so an explicit seed of 0 is honoured.
    e.seed = m_options.seedGiven ? m_options.seed : std::random_device{}();
    e.headless = m_options.headless;
    e.deterministicLoads =
        m_options.deterministicLoads.value_or(m_options.headless && !m_options.realtime);
    e.threads = m_options.threads;
    m_engine = std::make_unique<ph::Engine>(e);
    AddAudioSystem(*m_engine, m_options);
    AddPhysicsSystem(*m_engine, m_options);
    AddNavigationSystem(*m_engine, m_options);
    AddAdSystems(*m_engine, m_options);
    AddPresentationSystems(*m_engine, m_options);
    // The game's content checks are not added here: they run in --check-content and in the
    // tests, never at each scene load of a run.
}

GameHost::~GameHost() {
    // The engine goes first, while the sink and the log buffers still exist, so lines logged
    // during its shutdown have somewhere to go. The sink holds this object's address and must be
    // removed before the object is gone.
    m_engine.reset();
    ph::Log::RemoveSink(m_sink);
}

bool GameHost::Start() {
    m_wallStart = WallSeconds();
    return m_engine->Start(m_options.scene);
}

void GameHost::Frame() {
    if (m_frameObserver) {
        double start = WallSeconds();
        m_engine->Step(m_options.dt);
        m_frameObserver(WallSeconds() - start);
    } else {
        m_engine->Step(m_options.dt);
    }
    if (m_options.realtime) {
        // The due time is counted from the start of the run, not from the last frame, so sleep
        // errors do not add up. At 2.0 s of game clock and 1.9 s of wall time it sleeps 0.1 s;
        // when late it does not sleep until it has caught up.
        double due = m_wallStart + m_engine->clock().unscaledTime;
        double now = WallSeconds();
        if (due > now) std::this_thread::sleep_for(std::chrono::duration<double>(due - now));
    }
}

std::vector<std::string> GameHost::LogLinesFrom(size_t from) const {
    std::lock_guard lock(m_logMutex);
    std::vector<std::string> lines;
    for (size_t i = from; i < m_logEnds.size(); ++i) {
        size_t begin = i == 0 ? 0 : m_logEnds[i - 1];
        lines.emplace_back(m_logText, begin, m_logEnds[i] - begin);
    }
    return lines;
}

size_t GameHost::LogLineCount() const {
    std::lock_guard lock(m_logMutex);
    return m_logEnds.size();
}

}  // namespace app
