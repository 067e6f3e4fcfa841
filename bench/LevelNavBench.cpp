// LevelNavBench.cpp -- baking the navigation meshes of the game's own level scene: each of its
// three environments (islands) on its own, and the whole scene as its load does it.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "characters/CharacterNavigation.h"
#include "platform/content/Content.h"
#include "platform/core/Log.h"
#include "platform/core/Scene.h"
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
        auto meshes = ph::NavigationSystem::BakeScene(*scene, settings, {}, true);
        benchmark::DoNotOptimize(meshes.data());
    }
}
BENCHMARK(BM_NavBakeLevelScene)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

}  // namespace
