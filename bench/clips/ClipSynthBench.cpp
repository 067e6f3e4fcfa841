// ClipSynthBench.cpp -- what synthesising each of the game's clips costs the build step
// (clip-bake); runs read the baked files instead (bench_audio_AudioBench, BM_ReadClip).
#include <benchmark/benchmark.h>

#include <string>

#include "clipbake/GameClips.h"

namespace ph {
namespace {

void BM_SynthesiseClip(benchmark::State& state, std::string_view name) {
    for (auto _ : state) benchmark::DoNotOptimize(GameClips::Make(name));
}

const int kRegisterSynthesis = [] {
    for (std::string_view name : GameClips::Names()) {
        benchmark::RegisterBenchmark(("BM_SynthesiseClip/" + std::string(name)).c_str(),
                                     BM_SynthesiseClip, name)
            ->Unit(benchmark::kMillisecond)
            ->Repetitions(3)
            ->ReportAggregatesOnly(true);
    }
    return 0;
}();

}  // namespace
}  // namespace ph
