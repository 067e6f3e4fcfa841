// TestRoomBench.cpp -- frames per second of the test room at 1280x720 through the whole game
// run: engine frame (physics, the first-person player), scene and interface drawing, present.
//
// Run under a display with software GL as CI does (one command line):
//   LP_NUM_THREADS=2 xvfb-run -a -s "-screen 0 1280x720x24" bench_TestRoomBench
//     --benchmark_repetitions=5 --benchmark_report_aggregates_only=true
// The goal is 60 fps or more for BM_TestRoomFrame. LP_NUM_THREADS defaults to 2 here when unset.
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <memory>

#include "GameHost.h"
#include "ScreenSystem.h"
#include "platform/core/Log.h"

namespace {

struct Room {
    std::unique_ptr<app::GameHost> host;
    std::string error;
};

Room& SharedRoom() {
    static Room room = [] {
        Room r;
        ::setenv("LP_NUM_THREADS", "2", 0);  // CI machines have two cores
        ::setenv("SDL_AUDIODRIVER", "dummy", 0);
        ph::Log::SetStdout(false);
        auto dir = std::filesystem::temp_directory_path() /
                   ("ph-bench-room-" + std::to_string(::getpid()));
        std::filesystem::create_directories(dir);
        app::AppOptions o;
        o.headless = false;
        o.vsync = false;
        o.scene = "TestRoom";
        o.prefs = (dir / "prefs.sqlite3").string();
        o.seed = 1;
        o.seedGiven = true;
        r.host = std::make_unique<app::GameHost>(o);
        auto* screen = r.host->engine().GetSystem<app::ScreenSystem>();
        if (!screen || !screen->windowed()) {
            r.error = screen ? screen->error() : "no screen";
            r.host.reset();
        } else if (!r.host->Start()) {
            r.error = "the test room did not open";
            r.host.reset();
        }
        return r;
    }();
    return room;
}

// One game frame: the player turns a little (as a look drag would), the engine steps at 60 Hz,
// the screen system draws the room and its HUD and presents it.
void BM_TestRoomFrame(benchmark::State& state) {
    Room& r = SharedRoom();
    if (!r.host) {
        state.SkipWithError(("no window: " + r.error).c_str());
        return;
    }
    ph::Engine& engine = r.host->engine();
    for (auto _ : state) {
        engine.input().lookDegrees = {0.4f, 0};
        r.host->Frame();
    }
    state.counters["fps"] =
        benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
}

// The same picture drawn and presented again without running the engine: drawing alone.
void BM_TestRoomDrawOnly(benchmark::State& state) {
    Room& r = SharedRoom();
    if (!r.host) {
        state.SkipWithError(("no window: " + r.error).c_str());
        return;
    }
    auto* screen = r.host->engine().GetSystem<app::ScreenSystem>();
    for (auto _ : state) screen->Redraw();
    state.counters["fps"] =
        benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
}

BENCHMARK(BM_TestRoomFrame)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(3.0);
BENCHMARK(BM_TestRoomDrawOnly)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(1.0);

}  // namespace
