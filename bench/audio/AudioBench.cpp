// AudioBench.cpp -- what audio costs: mixing per second of output, reading a clip, frame update.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

#include "platform/audio/AudioChannel.h"
#include "platform/audio/AudioClipRef.h"
#include "platform/audio/AudioDevice.h"

namespace ph {
namespace {

// A clip of the game's content (content/audio/), as a run reads it.
AudioClipRef GameClip(std::string_view name) {
    return FindClip(std::string(PH_SOURCE_DIR) + "/content", name);
}

// Mixing cost with the menu music and `effects` looping effects playing: the audio thread's CPU
// time spent in the mixer callback for each second of output, reported as a fraction of one
// core (manual time = CPU seconds per audio second; core_pct = that in percent).
// SDL's disk driver writing to /dev/null with no delay mixes as fast as the CPU allows, so one
// second of output takes a few milliseconds of wall time instead of a second; the work per
// mixed buffer is the same as on a real device.
void BM_MixCostPerAudioSecond(benchmark::State& state) {
    setenv("SDL_AUDIODRIVER", "disk", 1);
    setenv("SDL_DISKAUDIOFILE", "/dev/null", 1);
    setenv("SDL_DISKAUDIODELAY", "0", 1);
    auto device = AudioDevice::Open();
    if (!device || device->DriverName() != "disk") {
        state.SkipWithError("the disk audio driver did not open");
        return;
    }
    AudioChannel music(*device, "music");
    music.SetClip(GameClip("MainMenuClip"));
    music.SetLoop(true);
    music.SetVolume(0.8f);
    music.Play();
    std::vector<AudioChannel> effects;
    const auto cracker = GameClip("FireCracker");
    for (int i = 0; i < state.range(0); ++i) {
        effects.emplace_back(*device, "fx" + std::to_string(i));
        effects.back().SetClip(cracker);
        effects.back().SetLoop(true);  // keeps the effect sounding through the whole measurement
        effects.back().Play();
    }
    double cpuSeconds = 0;
    double audioSeconds = 0;
    for (auto _ : state) {
        device->ResetMixStats();
        while (device->MixStats().audioSeconds < 1.0) {
            std::this_thread::sleep_for(std::chrono::microseconds(200));
        }
        const AudioMixStats stats = device->MixStats();
        cpuSeconds += stats.cpuSeconds;
        audioSeconds += stats.audioSeconds;
        state.SetIterationTime(stats.cpuSeconds / stats.audioSeconds);
    }
    state.counters["core_pct"] = audioSeconds > 0 ? 100 * cpuSeconds / audioSeconds : 0;
    state.counters["rate_hz"] = device->SampleRateHz();
    unsetenv("SDL_AUDIODRIVER");
}
BENCHMARK(BM_MixCostPerAudioSecond)
    ->ArgName("effects")
    ->Arg(1)  // the game's case: music + one effect
    ->Arg(0)  // music alone
    ->Arg(7)  // a busy moment
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3)
    ->Repetitions(9)
    ->ReportAggregatesOnly(true);

// Start-up cost of one clip: reading its WAV file from content, as a run does.
void BM_ReadClip(benchmark::State& state, std::string name) {
    const std::string path = std::string(PH_SOURCE_DIR) + "/content/audio/" + name + ".wav";
    for (auto _ : state) benchmark::DoNotOptimize(AudioClip::FromWavFile(name, path));
}

// Main-thread cost of one frame's Update with 32 looping clips (engine clock, no mixer).
void BM_UpdateFrame(benchmark::State& state) {
    AudioDeviceOptions options;
    options.simulate = true;
    auto device = AudioDevice::Open(options);
    const auto clip = GameClip("GenericButtonClick");
    std::vector<AudioChannel> channels;
    for (int i = 0; i < 32; ++i) {
        channels.emplace_back(*device);
        channels.back().SetClip(clip);
        channels.back().SetLoop(true);
        channels.back().Play();
    }
    for (auto _ : state) device->Update(1.0 / 60);
}
BENCHMARK(BM_UpdateFrame)
    ->Unit(benchmark::kMicrosecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

const int kRegisterReads = [] {
    for (const char* name :
         {"MainMenuClip", "GamePlayClip", "SongsClip", "FireCracker", "GenericButtonClick"}) {
        benchmark::RegisterBenchmark((std::string("BM_ReadClip/") + name).c_str(), BM_ReadClip,
                                     std::string(name))
            ->Unit(benchmark::kMillisecond)
            ->Repetitions(3)
            ->ReportAggregatesOnly(true);
    }
    return 0;
}();

}  // namespace
}  // namespace ph
