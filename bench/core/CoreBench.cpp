// CoreBench.cpp -- cost of the engine core's frame: ticking components, tweens, delayed calls,
// scene loading.
#include <benchmark/benchmark.h>

#include "../CountingAllocator.h"

#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <new>

#include "platform/content/Content.h"
#include "platform/core/Component.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Scheduler.h"
#include "platform/core/Tween.h"

#pragma GCC diagnostic ignored "-Wmismatched-new-delete"

namespace {

// Accumulates a timer and flips a flag each second: the synthetic per-frame script.
class Ticker : public ph::Component {
public:
    float timer = 0;
    bool flag = false;
    int32_t fired = 0;
    void Update(float dt) override {
        timer += dt;
        // Subtracting a second instead of zeroing keeps the overshoot: 0.99 plus a 1/60 s frame
        // gives about 1.007, and 0.007 carries into the next second. An update flips the flag at
        // most once, however large dt is.
        if (timer >= 1.0f) {
            timer -= 1.0f;
            flag = !flag;
        }
    }
    void Fire() { ++fired; }
    // These strings are how the rest of the benchmark reaches the class: the scene text sets
    // "timer" and Invoke looks up "Fire", so a rename here must be matched in both places.
    static void Describe(ph::TypeBuilder<Ticker>& t) {
        t.Field("timer", &Ticker::timer);
        t.Operation("Fire", &Ticker::Fire);
    }
};

// Owns a throwaway content folder named after the process id. The benchmarks declare it before
// their engine, so the engine is destroyed first and the folder outlives it. Two live at once in
// one process would share the folder, and the first destroyed would delete it under the other.
struct Scratch {
    std::filesystem::path dir;
    Scratch() {
        dir = std::filesystem::temp_directory_path() /
              ("ph-bench-core-" + std::to_string(::getpid()));
        std::filesystem::create_directories(dir / "scenes");
        std::filesystem::create_directories(dir / "assets");
        // Each ofstream is a temporary that closes at the end of its statement, so the text is on
        // disk before an engine reads it.
        std::ofstream(dir / "game.json") << R"({"firstScene": "Empty"})";
        std::ofstream(dir / "scenes/Empty.json") << R"({"objects": []})";
        std::string objects;
        // Gives 1000 objects with two Tickers each, 2000 components in all. Only the first Ticker
        // sets its timer; the comma goes before each object but the first, because JSON allows no
        // trailing one.
        for (int i = 0; i < 1000; ++i) {
            if (i) objects += ",";
            objects +=
                R"({"name": "Object )" + std::to_string(i) +
                R"(", "position": [1, 2, 3], "components": [{"type": "Ticker", "timer": 0.5}, {"type": "Ticker"}]})";
        }
        std::ofstream(dir / "scenes/Thousand.json") << "{\"objects\": [" + objects + "]}";
    }
    ~Scratch() { std::filesystem::remove_all(dir); }
};

// Ticker's record is requested before the engine exists, since the scene files refer to the type
// only by name. Preferences stay in memory, so no run inherits them from another.
std::unique_ptr<ph::Engine> MakeEngine(const Scratch& s) {
    ph::RecordOf<Ticker>();
    ph::Log::SetStdout(false);
    ph::EngineOptions o;
    o.contentDir = s.dir.string();
    o.prefsPath = ":memory:";
    auto e = std::make_unique<ph::Engine>(o);
    e->Start();
    return e;
}

void BM_FrameWithTickingComponents(benchmark::State& state) {
    Scratch scratch;
    auto engine = MakeEngine(scratch);
    const int objects = static_cast<int>(state.range(0));
    for (int i = 0; i < objects; ++i) {
        ph::GameObject* go = engine->CreateObject("o");
        go->AddComponent<Ticker>();
        go->AddComponent<Ticker>();
    }
    for (int i = 0; i < 3; ++i) engine->Step(1.0 / 60);  // starts run, lists settle
    // Read after the warm-up steps, so that building the objects does not count towards the
    // allocations per frame.
    uint64_t before = g_allocations.load();
    uint64_t frames = 0;
    for (auto _ : state) {
        engine->Step(1.0 / 60);
        ++frames;
    }
    // Taken before any counter is stored, as adding entries to state.counters can itself allocate.
    uint64_t allocs = g_allocations.load() - before;
    // The rate is component updates per second, and kInvert turns it into seconds per update. With
    // 1000 objects a frame makes 2000 updates, so a 20 us frame shows as 10 ns.
    state.counters["ns_per_component"] =
        benchmark::Counter(static_cast<double>(frames) * objects * 2,
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    state.counters["allocs_per_frame"] = static_cast<double>(allocs) / static_cast<double>(frames);
}
BENCHMARK(BM_FrameWithTickingComponents)->Arg(1000)->Unit(benchmark::kMicrosecond);

void BM_TenThousandTweens(benchmark::State& state) {
    Scratch scratch;
    auto engine = MakeEngine(scratch);
    for (int i = 0; i < 10000; ++i) {
        ph::GameObject* go = engine->CreateObject("t");
        // Endless looping keeps every one-second tween alive however many iterations run, so the
        // load stays the same throughout.
        ph::Tween::ScaleTo(*go, 2.0f, 1.0f).SetLoops(-1, ph::LoopMode::Yoyo);
    }
    engine->Step(1.0 / 60);
    // Calls the tween system directly rather than through Step, which leaves the rest of the frame
    // out of the timing.
    for (auto _ : state) engine->tweens().Update(1.0f / 60);
    state.counters["tweens"] = static_cast<double>(engine->tweens().Count());
}
BENCHMARK(BM_TenThousandTweens)->Unit(benchmark::kMicrosecond);

void BM_TenThousandDelayedCalls(benchmark::State& state) {
    Scratch scratch;
    auto engine = MakeEngine(scratch);
    ph::GameObject* go = engine->CreateObject("c");
    auto* t = go->AddComponent<Ticker>();
    for (auto _ : state) {
        // Delays run from 0 to 0.099 s, with 100 calls sharing each value. The 0.2 s step passes
        // the longest, so the queue is empty again before the next iteration. Both queuing and
        // firing are timed.
        for (int i = 0; i < 10000; ++i) t->Invoke("Fire", 0.001 * (i % 100));
        engine->Step(0.2);  // every call comes due and fires
    }
    benchmark::DoNotOptimize(t->fired);
    state.SetItemsProcessed(state.iterations() * 10000);
}
BENCHMARK(BM_TenThousandDelayedCalls)->Unit(benchmark::kMillisecond);

void BM_LoadThousandObjectScene(benchmark::State& state) {
    Scratch scratch;
    auto engine = MakeEngine(scratch);
    for (auto _ : state) {
        std::vector<ph::ContentError> errors;
        // Reads and parses through the content layer alone, without making the scene active. The
        // result goes out of scope inside the loop, so releasing it is timed too.
        auto scene = engine->content().LoadScene("Thousand", errors);
        benchmark::DoNotOptimize(scene.get());
        if (!scene) state.SkipWithError("scene did not load");
    }
}
BENCHMARK(BM_LoadThousandObjectScene)->Unit(benchmark::kMillisecond);

// A background load of the same scene through the engine, frames of 1/60 s until it is active:
// on the worker thread (arg 1) or without threads in slices of 8 ms a frame (arg 0). Wall time
// of the whole load, and the frames it spanned.
void BM_BackgroundLoadThousandObjectScene(benchmark::State& state) {
    // Repeats the setup of MakeEngine because the thread options must be set before the engine is
    // constructed.
    Scratch scratch;
    ph::RecordOf<Ticker>();
    ph::Log::SetStdout(false);
    ph::EngineOptions o;
    o.contentDir = scratch.dir.string();
    o.prefsPath = ":memory:";
    o.threads = state.range(0) != 0;
    o.deterministicLoads = false;
    ph::Engine engine(o);
    engine.Start();
    double frames = 0;
    for (auto _ : state) {
        auto load = engine.LoadSceneAsync("Thousand");
        // The load advances along with the frames, so the loop must keep stepping until it is
        // done. Steps follow each other without sleeping: 1/60 s is game time, not a wait.
        while (!load->isDone()) {
            engine.Step(1.0 / 60);
            ++frames;
        }
        if (load->failed()) state.SkipWithError("scene did not load");
    }
    // kAvgIterations divides the total by the iteration count: 120 frames over 4 loads reports 30.
    state.counters["frames"] = benchmark::Counter(frames, benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_BackgroundLoadThousandObjectScene)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond);

}  // namespace
