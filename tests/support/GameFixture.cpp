// GameFixture.cpp -- booting the game's content for unit tests.
#include "GameFixture.h"

#include <unistd.h>

#include <algorithm>
#include <cctype>

#include "characters/CharacterNavigation.h"
#include "level/FirstHints.h"
#include "platform/anim/AnimationSystem.h"
#include "platform/audio/AudioSystem.h"
#include "platform/core/Log.h"
#include "platform/core/Scene.h"
#include "platform/face/EngineTypes.h"
#include "platform/nav/NavigationSystem.h"
#include "platform/physics/PhysicsSystem.h"
#include "shell/GameTypes.h"

namespace test {

// Runs the game's content inside one test. SetUp makes a private folder and starts recording the
// log, Boot builds an engine on that folder and opens a scene, and Frames, Seconds and RunToScene
// move it on in fixed steps of dt. The folder and the recorded log last across Boot and Shutdown,
// so a test can play several runs against one store but must clear the log itself between them.
// TearDown undoes it all, engine first.
std::string GameFixture::ContentDir() {
    return std::string(PH_SOURCE_DIR) + "/content";
}

void GameFixture::SetUp() {
    ph::RegisterEngineTypes();
    RegisterGameTypes();
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    // The process id and test name keep tests that run side by side out of each other's folders.
    m_dir =
        std::filesystem::temp_directory_path() / ("ph-game-" + std::to_string(::getpid()) + "-" +
                                                  info->test_suite_name() + "-" + info->name());
    // Clears what an earlier process with the same id may have left, so the store starts empty.
    std::filesystem::remove_all(m_dir);
    std::filesystem::create_directories(m_dir);
    m_sink = ph::Log::AddSink([this](std::string_view l) { m_log.emplace_back(l); });
    ph::Log::SetStdout(false);
}

void GameFixture::TearDown() {
    // The engine goes before the sink and the folder, because it may still log and holds its store
    // open there.
    engine.reset();
    ph::Log::RemoveSink(m_sink);
    ph::Log::SetStdout(true);
    std::filesystem::remove_all(m_dir);
}

ph::Engine& GameFixture::Boot(const std::string& scene) {
    // Ends the old run first. Otherwise the new engine would be built while the old one still had
    // the same store open.
    engine.reset();
    ph::EngineOptions o = engineOptions;
    o.contentDir = contentDir.empty() ? ContentDir() : contentDir;
    o.prefsPath = PrefsPath();
    o.cacheDir = cacheDir;
    // A fixed seed, set over the test's own options, makes runs repeatable.
    o.seed = 7;
    engine = std::make_unique<ph::Engine>(o);
    // Plays as one who has seen the first-time hints (the hint tests turn the store back on).
    {
        ph::Engine::Scope scope(*engine);
        FirstHints::UseStore(useHintStore);
    }
    ph::AudioDeviceOptions audio;
    audio.simulate = true;  // playback as bookkeeping on the engine clock: fast and exact
    engine->AddSystem(std::make_unique<ph::AudioSystem>(audio));
    engine->AddSystem(std::make_unique<ph::PhysicsSystem>());
    engine->AddSystem(std::make_unique<ph::NavigationSystem>(GameNavigationSettings()));
    engine->AddSystem(std::make_unique<ph::AnimationSystem>());
    AddSystems(*engine);
    ph::AddEngineContentChecks(engine->content());
    AddGameContentChecks(engine->content());
    // A failed start is recorded but the engine is still returned, so the test carries on from
    // here.
    EXPECT_TRUE(engine->Start(scene)) << "content did not load";
    return *engine;
}

void GameFixture::Shutdown() {
    engine.reset();
}

void GameFixture::Frames(int n) {
    for (int i = 0; i < n; ++i) engine->Step(dt);
}

void GameFixture::Seconds(double s) {
    // The loop's small tolerance stops rounding in the summed steps from adding a frame: sixty
    // steps of 1/60 may add up to just under 1.
    double until = engine->clock().unscaledTime + s;
    while (engine->clock().unscaledTime < until - 1e-9) engine->Step(dt);
}

bool GameFixture::RunToScene(const std::string& name, double maxSeconds) {
    auto same = [&] {
        if (!engine->ActiveScene()) return false;
        const std::string& a = engine->ActiveScene()->name();
        // The lengths are compared first, so the character comparison cannot run past the end of
        // name.
        return a.size() == name.size() &&
               std::equal(a.begin(), a.end(), name.begin(),
                          [](char x, char y) { return std::tolower(x) == std::tolower(y); });
    };
    double until = engine->clock().unscaledTime + maxSeconds;
    // The scene is checked before the time, so a scene that is already active returns true without
    // a step.
    while (!same()) {
        if (engine->clock().unscaledTime > until) return false;
        engine->Step(dt);
    }
    return true;
}

bool GameFixture::Logged(std::string_view text) const {
    return CountLogged(text) > 0;
}

int GameFixture::CountLogged(std::string_view text) const {
    // Counts lines that contain the text, so two matches in one line count once.
    return static_cast<int>(std::count_if(m_log.begin(), m_log.end(), [&](const std::string& l) {
        return l.find(text) != std::string::npos;
    }));
}

}  // namespace test
