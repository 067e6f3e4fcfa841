// TextLocaleBench.cpp -- cost of showing a level's interface texts in another language: one
// frame's worth of texts through the real German table, against English (no table at all).
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "platform/ui/TextLocale.h"

namespace {

// What a level's interface shows in one frame: timer, task line, task list, tool buttons,
// the teacher's warning.
const std::vector<std::string> kFrameTexts = {
    "02:58",
    "Wipe the teacher's usb stick (hall table)",
    "1. Wipe the teacher's usb stick (hall table)",
    "2. Drop a fake fly in the glass (living room)",
    "3. Swap the salt for sugar (kitchen)",
    "\u2713",
    "\u2713",
    "\u2713",
    "II",
    "Hand",
    "Pliers",
    "Call",
    "Tweet",
    "Songs",
    "A teacher is about!",
    "?",
    "0",
    "Remote found: tap Songs!",
};

void ShowFrame(benchmark::State& state, const char* language) {
    ph::TextLocale locale;
    locale.SetLanguage(language, PH_SOURCE_DIR "/content");
    size_t bytes = 0;
    for (auto _ : state) {
        locale.BeginFrame();
        for (const std::string& t : kFrameTexts) bytes += locale.Shown(t).size();
        benchmark::DoNotOptimize(bytes);
    }
    state.counters["texts"] = double(kFrameTexts.size());
}

void BM_FrameTextsEnglish(benchmark::State& state) {
    ShowFrame(state, "en");
}
void BM_FrameTextsGerman(benchmark::State& state) {
    ShowFrame(state, "de");
}
BENCHMARK(BM_FrameTextsEnglish);
BENCHMARK(BM_FrameTextsGerman);

}  // namespace
