// LevelLoadBench.cpp -- loading the level scene in a headless run, the way a run opens a level:
// the game booted as the executable boots it (every headless system, no content checks), the
// main menu showing, then GameManager.ChangeScene("GamePlay") and the frames that follow. What
// is timed is the frame that reads, builds and activates the scene (the menu torn down, every
// object awoken, colliders, navigation meshes and character models set up) and the scene's
// first frame (its start hooks: the chosen level set up). Goal: a median of 30 ms or less.
//
//   build/bin/bench_LevelLoadBench
//
// The iterations go through the 24 levels in turn (mode = i % 3, level = i / 3 % 8), each from
// the main menu, which is loaded again between them outside the timing. BM_FirstLevelLoad times
// only the first level load of a fresh run (a forked child each time), so files read and decoded
// once a run are counted too.
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "ChildTiming.h"
#include "GameHost.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Scene.h"
#include "shell/GameManager.h"

namespace {

using Steady = std::chrono::steady_clock;

app::AppOptions HeadlessOptions(const std::string& prefs) {
    app::AppOptions o;
    o.headless = true;
    o.prefs = prefs;
    o.seed = 1;
    o.seedGiven = true;
    return o;
}

bool InScene(app::GameHost& host, const char* name) {
    const ph::Scene* s = host.engine().ActiveScene();
    return s && s->name() == name;
}

// Steps frames until the named scene is active (at most `frames`).
bool WaitForScene(app::GameHost& host, const char* name, int frames) {
    for (int i = 0; i < frames && !InScene(host, name); ++i) host.Frame();
    return InScene(host, name);
}

// Opens the level from the main menu and returns the seconds the switch frame and the level's
// first frame took, or a negative number when the level did not open.
double TimeLevelLoad(app::GameHost& host, int mode, int level) {
    GameManager* gm = GameManager::instance.Get();
    if (!gm) return -1;
    gm->Mode = mode;
    gm->LevelSelected = level;
    const Steady::time_point start = Steady::now();
    gm->ChangeScene("GamePlay", false);
    host.Frame();  // the scene switch: read, build, prepare and activate
    host.Frame();  // the level's first frame: start hooks
    const double seconds = std::chrono::duration<double>(Steady::now() - start).count();
    return InScene(host, "GamePlay") ? seconds : -1;
}

struct TempPrefs {
    TempPrefs()
        : dir(std::filesystem::temp_directory_path() /
              ("ph-bench-levelload-" + std::to_string(::getpid()))) {
        std::filesystem::create_directories(dir);
    }
    ~TempPrefs() { std::filesystem::remove_all(dir); }
    std::string file() const { return (dir / "prefs.sqlite3").string(); }
    std::filesystem::path dir;
};

void BM_LevelSceneLoad(benchmark::State& state) {
    ::setenv("SDL_AUDIODRIVER", "dummy", 0);
    ph::Log::SetStdout(false);
    TempPrefs prefs;
    app::GameHost host(HeadlessOptions(prefs.file()));
    if (!host.Start() || !WaitForScene(host, "MainMenu", 11 * 60)) {
        state.SkipWithError("the game did not reach the main menu");
        return;
    }
    int i = 0;
    for (auto _ : state) {
        const double seconds = TimeLevelLoad(host, i % 3, i / 3 % 8);
        ++i;
        if (seconds < 0) {
            state.SkipWithError("the level scene did not open");
            break;
        }
        state.SetIterationTime(seconds);
        GameManager::instance.Get()->ChangeScene("MainMenu", false);
        if (!WaitForScene(host, "MainMenu", 10)) {
            state.SkipWithError("the main menu did not open again");
            break;
        }
        host.Frame();
    }
}
BENCHMARK(BM_LevelSceneLoad)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(24)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

void BM_FirstLevelLoad(benchmark::State& state) {
    ::setenv("SDL_AUDIODRIVER", "dummy", 0);
    TempPrefs prefs;
    for (auto _ : state) {
        const double seconds = bench::SecondsInChild([&] {
            ph::Log::SetStdout(false);
            double timed = -1;
            app::GameHost host(HeadlessOptions(prefs.file()));
            if (host.Start() && WaitForScene(host, "MainMenu", 11 * 60)) {
                host.Frame();  // the menu's own first frame
                timed = TimeLevelLoad(host, 0, 1);
            }
            return timed;
        });
        if (seconds < 0) {
            state.SkipWithError("the level scene did not open");
            break;
        }
        state.SetIterationTime(seconds);
    }
}
BENCHMARK(BM_FirstLevelLoad)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

}  // namespace
