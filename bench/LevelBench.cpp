// LevelBench.cpp -- the level scene: a steady frame in play (headless) and loading the scene.
#include <benchmark/benchmark.h>

#include "CountingAllocator.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <new>

#include "characters/TeacherSenses.h"
#include "level/CollectableObjects.h"
#include "level/GamePlayHandler.h"
#include "level/UIManager.h"
#include "platform/audio/AudioSystem.h"
#include "platform/content/Content.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Scene.h"
#include "platform/face/EngineTypes.h"
#include "platform/physics/FirstPersonController.h"
#include "platform/physics/PhysicsSystem.h"
#include "platform/prefs/Prefs.h"
#include "shell/GameManager.h"
#include "shell/GameTypes.h"

namespace {

// Boots an engine on the content folder of the source tree with a simulated audio device and
// physics. Types are registered and the systems and content checks are added before Start, so they
// are in place for whatever starting loads. No navigation or animation system is added here, so a
// Step in these benchmarks leaves their cost out.
std::unique_ptr<ph::Engine> Boot() {
    ph::RegisterEngineTypes();
    RegisterGameTypes();
    ph::Log::SetStdout(false);
    ph::EngineOptions o;
    o.contentDir = std::string(PH_SOURCE_DIR) + "/content";
    o.prefsPath = ":memory:";
    auto e = std::make_unique<ph::Engine>(o);
    ph::AudioDeviceOptions audio;
    audio.simulate = true;
    e->AddSystem(std::make_unique<ph::AudioSystem>(audio));
    e->AddSystem(std::make_unique<ph::PhysicsSystem>());
    ph::AddEngineContentChecks(e->content());
    AddGameContentChecks(e->content());
    e->Start();
    return e;
}

// Arguments: mode, level, and the teachers (0 Classic, 1 Stealth).
void BM_LevelFrameInPlay(benchmark::State& state) {
    auto engine = Boot();
    // Stored before the level is loaded, so the choice is already there when the level's teachers
    // come to life.
    engine->prefs().SetString(characters::kTeacherModeKey, state.range(2) ? "Stealth" : "Classic");
    // The lines below use GameManager::instance without a null check, so the first scene must have
    // created it by the end of this step.
    engine->Step(1.0 / 60);
    GameManager::instance.Get()->Mode = static_cast<int>(state.range(0));
    GameManager::instance.Get()->LevelSelected = static_cast<int>(state.range(1));
    engine->LoadScene("GamePlay");
    // One frame for the scene switch and one for the new scene's start hooks; only then is
    // UIManager::instance used.
    engine->Step(1.0 / 60);
    engine->Step(1.0 / 60);
    UIManager::instance.Get()->SkipBtnClick();
    for (int i = 0; i < 120; ++i) engine->Step(1.0 / 60);  // settle: lists, text buffers
    // Read after the settling frames, so one-time allocations of the load and warm-up stay out of
    // the average: 240 allocations over 120 timed frames would show as 2.
    uint64_t before = g_allocations.load();
    uint64_t frames = 0;
    for (auto _ : state) {
        engine->Step(1.0 / 60);
        ++frames;
    }
    state.counters["allocs_per_frame"] =
        static_cast<double>(g_allocations.load() - before) / frames;
}
BENCHMARK(BM_LevelFrameInPlay)
    ->Args({0, 1, 0})
    ->Args({0, 1, 1})
    ->Args({2, 3, 0})
    ->Args({2, 3, 1})
    ->Unit(benchmark::kMicrosecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

// The player's aiming tick (one ray cast from the main camera and the buttons it decides) with
// the level's whole prop set in place: aiming at a prop, and at the empty floor.
void BM_AimingTick(benchmark::State& state) {
    auto engine = Boot();
    engine->Step(1.0 / 60);
    GameManager::instance.Get()->Mode = 0;
    GameManager::instance.Get()->LevelSelected = 1;
    engine->LoadScene("GamePlay");
    engine->Step(1.0 / 60);
    engine->Step(1.0 / 60);
    UIManager::instance.Get()->SkipBtnClick();
    for (int i = 0; i < 5; ++i) engine->Step(1.0 / 60);
    GameLevels* level = GamePlayHandler::CurrentLevel("bench");
    ph::GameObject* player = GamePlayHandler::instance.Get()->Player.Get();
    auto* look = player->GetComponent<ph::FirstPersonController>();
    ph::GameObject* prop = nullptr;
    // No break, so the last active child with a matching tag wins; prop stays null when there is
    // none.
    for (ph::GameObject* c : level->PropContainer.Get()->Children())
        if (c->activeSelf() && (c->tag == "Collectable" || c->tag == "Interactables")) prop = c;
    if (state.range(0) == 1 && prop) {
        // Puts the player 1.8 along +z from the prop and at height 0: a prop at (4, 0.9, 2) gives
        // (4, 0, 3.8).
        player->SetPosition(prop->Position() + ph::Vec3(0, 0, 1.8f) -
                            ph::Vec3(0, prop->Position().y, 0));
        // Steps once so the engine takes in the move before the view is aimed.
        engine->Step(1.0 / 60);
        look->LookAt(prop->Position());
    } else {
        // Also reached with argument 1 when no prop matched; aiming_at_prop shows what was really
        // aimed at.
        look->LookAt(player->Position() + ph::Vec3(0, -1, -1));
    }
    auto* hands = CollectableObjects::instance.Get();
    // One uncounted tick, so what the first one sets up is not charged to the loop. The loop calls
    // Update directly, leaving the rest of the engine's frame out of the time.
    hands->Update(1.0f / 60);
    uint64_t before = g_allocations.load();
    uint64_t ticks = 0;
    for (auto _ : state) {
        hands->Update(1.0f / 60);
        ++ticks;
    }
    state.counters["allocs_per_tick"] = static_cast<double>(g_allocations.load() - before) / ticks;
    // Reflects the state after the last tick only.
    state.counters["aiming_at_prop"] = hands->PickableObject.Get() ? 1 : 0;
}
BENCHMARK(BM_AimingTick)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

// Loads through the content object alone, so the scene is never made active. Each scene is
// destroyed at the end of its iteration, inside the timed region.
void BM_LoadLevelScene(benchmark::State& state) {
    auto engine = Boot();
    for (auto _ : state) {
        std::vector<ph::ContentError> errors;
        auto scene = engine->content().LoadScene("GamePlay", errors);
        if (!scene) state.SkipWithError("the level scene did not load");
        benchmark::DoNotOptimize(scene.get());
    }
}
BENCHMARK(BM_LoadLevelScene)->Unit(benchmark::kMillisecond);

// The level scene built a step at a time, as a load without threads does between frames: the
// frames it spans with 8 ms of work each, and the longest single step (the frame hitch a slice
// cannot avoid: the parse).
void BM_SlicedLevelSceneBuild(benchmark::State& state) {
    using Steady = std::chrono::steady_clock;
    auto engine = Boot();
    double slices = 0, longest = 0;
    for (auto _ : state) {
        std::vector<ph::ContentError> errors;
        auto build = engine->content().BeginLoad("GamePlay", errors);
        bool done = false;
        while (!done) {
            // The deadline is tested only after a step, so each slice makes at least one and may
            // overrun. With four steps of 3 ms, the first slice ends after the third at 9 ms and
            // the fourth falls in a second slice.
            const Steady::time_point end = Steady::now() + std::chrono::milliseconds(8);
            ++slices;
            do {
                const Steady::time_point before = Steady::now();
                done = build->Advance();
                longest = std::max(
                    longest,
                    std::chrono::duration<double, std::milli>(Steady::now() - before).count());
            } while (!done && Steady::now() < end);
        }
        // Taken only once Advance has returned true.
        auto scene = build->TakeScene();
        if (!scene) state.SkipWithError("the level scene did not load");
        benchmark::DoNotOptimize(scene.get());
    }
    // slices adds up over all iterations, so it is divided by their number: 12 slices in 4 builds
    // give 3. The longest step is a maximum over the whole run and is reported as it is.
    state.counters["frames"] = benchmark::Counter(slices, benchmark::Counter::kAvgIterations);
    state.counters["longest_step_ms"] = longest;
}
BENCHMARK(BM_SlicedLevelSceneBuild)->Unit(benchmark::kMillisecond);

}  // namespace
