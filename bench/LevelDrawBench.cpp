// LevelDrawBench.cpp -- frames per second of every level at 1280x720 through the whole game run
// (engine frame, the level's house and props, interface, present), with the draw calls of the
// last frame, the textures' memory and the shadow map's share of the draw calls. Arguments: mode,
// level, graphics quality (0 low, 1 medium, 2 high).
//
// Run under a display with software GL as CI does (one command line):
//   LP_NUM_THREADS=2 xvfb-run -a -s "-screen 0 1280x720x24" bench_LevelDrawBench
//     --benchmark_repetitions=3 --benchmark_report_aggregates_only=true
// The goal is 60 fps or more in every level, at most 150 draw calls. LP_NUM_THREADS defaults to
// 2 here when unset.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <memory>
#include <string>

#include "GameHost.h"
#include "ScreenSystem.h"
#include "level/UIManager.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/graphics/GraphicsQuality.h"
#include "shell/GameManager.h"

namespace {

struct Game {
    std::unique_ptr<app::GameHost> host;
    std::string error;
};

Game& SharedGame() {
    static Game game = [] {
        Game g;
        ::setenv("LP_NUM_THREADS", "2", 0);  // CI machines have two cores
        ::setenv("SDL_AUDIODRIVER", "dummy", 0);
        ph::Log::SetStdout(false);
        auto dir = std::filesystem::temp_directory_path() /
                   ("ph-bench-levels-" + std::to_string(::getpid()));
        std::filesystem::create_directories(dir);
        app::AppOptions o;
        o.headless = false;
        o.vsync = false;
        o.prefs = (dir / "prefs.sqlite3").string();
        o.seed = 1;
        o.seedGiven = true;
        g.host = std::make_unique<app::GameHost>(o);
        auto* screen = g.host->engine().GetSystem<app::ScreenSystem>();
        if (!screen || !screen->windowed()) {
            g.error = screen ? screen->error() : "no screen";
            g.host.reset();
        } else if (!g.host->Start()) {
            g.error = "the game did not start";
            g.host.reset();
        }
        return g;
    }();
    return game;
}

// "<label>N" of the frame budget overlay ("draw calls ", "textures ", "shadow draws ").
double OverlayNumber(const app::ScreenSystem& screen, const std::string& label) {
    const std::string text = screen.OverlayText();
    const auto at = text.find(label);
    return at == std::string::npos ? -1.0 : std::atof(text.c_str() + at + label.size());
}

double ProcessCpuMs() {
    timespec t{};
    ::clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return double(t.tv_sec) * 1e3 + double(t.tv_nsec) / 1e6;
}

void BM_LevelDrawFrame(benchmark::State& state) {
    Game& g = SharedGame();
    if (!g.host) {
        state.SkipWithError(("no window: " + g.error).c_str());
        return;
    }
    ph::Engine& engine = g.host->engine();
    auto* screen = engine.GetSystem<app::ScreenSystem>();
    for (int i = 0; i < 5; ++i) g.host->Frame();
    GameManager* manager = GameManager::instance.Get();
    if (!manager) {
        state.SkipWithError("no game manager");
        return;
    }
    ph::SetGraphicsQuality(static_cast<ph::GraphicsQuality>(state.range(2)));
    manager->Mode = static_cast<int>(state.range(0));
    manager->LevelSelected = static_cast<int>(state.range(1));
    engine.LoadScene("GamePlay");
    for (int i = 0; i < 3; ++i) g.host->Frame();
    if (UIManager* ui = UIManager::instance.Get()) ui->SkipBtnClick();
    for (int i = 0; i < 30; ++i) g.host->Frame();  // the player stands at the level's start
    screen->SetOverlay(true);
    double most = 0, shadows = 0, textureMb = 0;
    const double cpuStart = ProcessCpuMs();
    for (auto _ : state) {
        engine.input().lookDegrees = {0.6f, 0};  // turning on the spot: every side of the room
        g.host->Frame();
        most = std::max(most, OverlayNumber(*screen, "draw calls "));
        shadows = std::max(shadows, OverlayNumber(*screen, "shadow draws "));
        textureMb = std::max(textureMb, OverlayNumber(*screen, "textures "));
    }
    const double cpuMs = ProcessCpuMs() - cpuStart;
    screen->SetOverlay(false);
    // The work of every thread (software GL draws on its own), which a busy shared machine
    // stretches far less than the wall clock.
    state.counters["cpu_ms_all"] = cpuMs / double(std::max<std::int64_t>(state.iterations(), 1));
    state.counters["fps"] =
        benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
    state.counters["draw_calls_max"] = most;
    state.counters["shadow_draws_max"] = shadows;
    state.counters["texture_mb"] = textureMb;
}

void EveryLevel(benchmark::internal::Benchmark* b) {
    for (int mode = 0; mode < 3; ++mode)
        for (int level = 0; level < 8; ++level)
            for (int quality = 0; quality < 3; ++quality) b->Args({mode, level, quality});
}

BENCHMARK(BM_LevelDrawFrame)
    ->Apply(EveryLevel)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->MinTime(1.0);

}  // namespace
