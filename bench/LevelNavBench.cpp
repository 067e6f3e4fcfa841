// LevelNavBench.cpp -- the navigation meshes of the game's own level scene: baking each of its
// three environments (islands) on its own, baking the whole scene (the run-time fallback), and
// loading it as a scene load does: the build step's meshes from content/nav, or a run-time
// cache.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "characters/CharacterNavigation.h"
#include "platform/content/Content.h"
#include "platform/core/Log.h"
#include "platform/core/Scene.h"
#include "platform/face/EngineTypes.h"
#include "platform/nav/NavSceneGeometry.h"
#include "platform/nav/NavigationSystem.h"
#include "platform/nav/bake/NavMeshBaker.h"
#include "shell/GameTypes.h"

namespace {

// The level scene of this checkout, read once; nullptr when it cannot be loaded.
const ph::Scene* LevelScene() {
    static std::unique_ptr<ph::Content> content;
    static std::unique_ptr<ph::Scene> scene = [] {
        ph::Log::SetStdout(false);
        ph::RegisterEngineTypes();
        RegisterGameTypes();
        content = std::make_unique<ph::Content>(std::string(PH_SOURCE_DIR) + "/content");
        std::vector<ph::ContentError> errors;
        content->LoadAssets(errors);
        return content->LoadScene("GamePlay", errors);
    }();
    return scene.get();
}

// Goal: <= 200 ms on one core for the largest environment. One island, bake only.
void BM_NavBakeLevelEnvironment(benchmark::State& state) {
    const ph::Scene* scene = LevelScene();
    if (!scene) return state.SkipWithError("the level scene did not load");
    const ph::NavigationSettings settings = GameNavigationSettings();
    const auto islands = ph::CollectNavGeometry(*scene, settings.geometry);
    const size_t i = size_t(state.range(0));
    if (i >= islands.size()) return state.SkipWithError("no such environment");
    ph::NavBakeResult r;
    for (auto _ : state) {
        r = ph::NavMeshBaker::Bake(islands[i].input, settings.bake);
        benchmark::DoNotOptimize(r.blob.Bytes().data());
    }
    if (!r) return state.SkipWithError(r.message.c_str());
    const ph::Vec3 size = islands[i].boundsMaxM - islands[i].boundsMinM;
    state.counters["triangles"] = double(islands[i].input.TriangleCount());
    state.counters["areaM2"] = double(size.x * size.z);
    state.counters["polygons"] = r.stats.polygonCount;
}
BENCHMARK(BM_NavBakeLevelEnvironment)
    ->DenseRange(0, 2)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

// The whole level scene as its load prepares it with nothing cached: colliders read, islands
// grouped, every island baked and loaded (on the loader thread, one core).
void BM_NavBakeLevelScene(benchmark::State& state) {
    const ph::Scene* scene = LevelScene();
    if (!scene) return state.SkipWithError("the level scene did not load");
    ph::NavigationSettings settings = GameNavigationSettings();
    settings.useCache = false;
    for (auto _ : state) {
        auto meshes = ph::NavigationSystem::LoadSceneMeshes(*scene, settings, {}, {}, true);
        benchmark::DoNotOptimize(meshes.data());
    }
}
BENCHMARK(BM_NavBakeLevelScene)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

// The whole level scene as its load prepares it: colliders read, islands grouped and keyed,
// every island's committed mesh read from content/nav, checked and loaded.
void BM_NavLoadLevelSceneBaked(benchmark::State& state) {
    const ph::Scene* scene = LevelScene();
    if (!scene) return state.SkipWithError("the level scene did not load");
    const ph::NavigationSettings settings = GameNavigationSettings();
    const std::filesystem::path baked = std::string(PH_SOURCE_DIR) + "/content/nav";
    size_t count = 0;
    for (auto _ : state) {
        auto meshes = ph::NavigationSystem::LoadSceneMeshes(*scene, settings, baked, {}, true);
        count = meshes.size();
        benchmark::DoNotOptimize(meshes.data());
    }
    state.counters["islands"] = double(count);
}
BENCHMARK(BM_NavLoadLevelSceneBaked)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

// The same from a run-time cache folder filled by a first load (a stale or missing bake).
void BM_NavLoadLevelSceneFromCache(benchmark::State& state) {
    const ph::Scene* scene = LevelScene();
    if (!scene) return state.SkipWithError("the level scene did not load");
    const ph::NavigationSettings settings = GameNavigationSettings();
    const auto folder = std::filesystem::temp_directory_path() /
                        ("ph-levelnav-bench-" + std::to_string(::getpid()));
    ph::NavigationSystem::LoadSceneMeshes(*scene, settings, {}, folder, true);
    for (auto _ : state) {
        auto meshes = ph::NavigationSystem::LoadSceneMeshes(*scene, settings, {}, folder, true);
        benchmark::DoNotOptimize(meshes.data());
    }
    std::filesystem::remove_all(folder);
}
BENCHMARK(BM_NavLoadLevelSceneFromCache)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

}  // namespace
