// StartupBench.cpp -- start-up of a headless run up to the boot screen's first frame: the engine
// and its systems built, the data assets and the Boot scene loaded (its clips included), one
// frame stepped. Goal: a median of 30 ms or less.
//
//   build/bin/bench_StartupBench --benchmark_repetitions=9 --benchmark_report_aggregates_only=true
//
// Each iteration runs in a fresh child process (forked before any engine exists), so nothing a
// previous start made (clips, parsed content, registered types) is reused: what is timed is what
// a player waits for at launch, less the program loader's own work.
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "ChildTiming.h"
#include "GameHost.h"
#include "platform/core/Log.h"

namespace {

// In the child: boots the game to its first frame and returns the seconds it took, or a
// negative number when the game did not start.
double BootToFirstFrame(const std::string& prefs) {
    ph::Log::SetStdout(false);
    const auto start = std::chrono::steady_clock::now();
    app::AppOptions o;
    o.headless = true;
    o.prefs = prefs;
    o.seed = 1;
    o.seedGiven = true;
    app::GameHost host(o);
    if (!host.Start()) return -1;
    host.Frame();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

void BM_StartupToBootFirstFrame(benchmark::State& state) {
    ::setenv("SDL_AUDIODRIVER", "dummy", 0);
    const auto dir =
        std::filesystem::temp_directory_path() / ("ph-bench-startup-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    const std::string prefs = (dir / "prefs.sqlite3").string();
    for (auto _ : state) {
        const double seconds = bench::SecondsInChild([&] { return BootToFirstFrame(prefs); });
        if (seconds < 0) {
            state.SkipWithError("the game did not start");
            break;
        }
        state.SetIterationTime(seconds);
    }
    std::filesystem::remove_all(dir);
}
BENCHMARK(BM_StartupToBootFirstFrame)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(5)
    ->Repetitions(9)
    ->ReportAggregatesOnly(true);

}  // namespace
