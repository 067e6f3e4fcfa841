// NavigationSystemBench.cpp -- the navigation system on a house-sized scene of box colliders:
// baking the scene (and loading it from the cache), and a path query across the house.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "HouseSceneText.h"
#include "platform/content/Content.h"
#include "platform/core/Log.h"
#include "platform/core/Scene.h"
#include "platform/nav/NavigationSystem.h"
#include "platform/physics/PhysicsSystem.h"

namespace ph {
namespace {

// The house scene, read once (three environments far apart, as a level scene holds them, when
// `environments` is 3).
std::unique_ptr<Scene> LoadHouse(int environments) {
    PhysicsSystem::RegisterTypes();
    NavigationSystem::RegisterTypes();
    Log::SetStdout(false);
    static Content content("/nonexistent");
    std::vector<std::string> objects;
    for (int i = 0; i < environments; ++i)
        objects.push_back(bench::HouseObject("Env" + std::to_string(i), {100.0f * i, 0, 0}));
    std::vector<ContentError> errors;
    return content.LoadSceneText(bench::SceneText(objects), "scenes/House.json", errors);
}

NavigationSettings Uncached() {
    NavigationSettings s;
    s.useCache = false;
    return s;
}

// Goal: <= 200 ms on one core for the largest environment (the bake runs on the loader thread).
// Everything the scene load adds to the bake itself is in: reading the colliders, grouping
// islands, keying, loading the mesh.
void BM_NavBakeHouseScene(benchmark::State& state) {
    auto scene = LoadHouse(int(state.range(0)));
    if (!scene) return state.SkipWithError("scene failed to load");
    size_t meshes = 0;
    for (auto _ : state) {
        auto baked = NavigationSystem::LoadSceneMeshes(*scene, Uncached(), {}, {});
        meshes = baked.size();
        benchmark::DoNotOptimize(baked.data());
    }
    state.counters["islands"] = double(meshes);
}
BENCHMARK(BM_NavBakeHouseScene)
    ->Arg(1)
    ->Arg(3)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

// The same scene unchanged, from the run-time cache (the user's cache folder): no bake at all.
void BM_NavLoadHouseSceneFromCache(benchmark::State& state) {
    auto scene = LoadHouse(int(state.range(0)));
    if (!scene) return state.SkipWithError("scene failed to load");
    const auto folder =
        std::filesystem::temp_directory_path() / ("ph-navsys-bench-" + std::to_string(::getpid()));
    NavigationSettings s;
    NavigationSystem::LoadSceneMeshes(*scene, s, {}, folder);
    for (auto _ : state) {
        auto baked = NavigationSystem::LoadSceneMeshes(*scene, s, {}, folder);
        benchmark::DoNotOptimize(baked.data());
    }
    std::filesystem::remove_all(folder);
}
BENCHMARK(BM_NavLoadHouseSceneFromCache)
    ->Arg(1)
    ->Arg(3)
    ->Unit(benchmark::kMicrosecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

// Goal: <= 50 us for a path from a corner room to the opposite one.
void BM_NavScenePathAcrossHouse(benchmark::State& state) {
    auto scene = LoadHouse(1);
    if (!scene) return state.SkipWithError("scene failed to load");
    auto baked = NavigationSystem::LoadSceneMeshes(*scene, Uncached(), {}, {});
    if (baked.size() != 1) return state.SkipWithError("no mesh");
    const glm::vec3 from(1.0f, 0, 3.0f), to(bench::kHouseW - 1.0f, 0, bench::kHouseD - 1.5f);
    const NavPath check = baked[0].mesh.FindPath(from, to);
    if (check.status != NavPathStatus::Complete) return state.SkipWithError("house not connected");
    for (auto _ : state) {
        NavPath path = baked[0].mesh.FindPath(from, to);
        benchmark::DoNotOptimize(path.points.data());
    }
    state.counters["lengthM"] = check.lengthM;
    state.counters["corridor"] = double(check.corridor.size());
}
BENCHMARK(BM_NavScenePathAcrossHouse)
    ->Unit(benchmark::kMicrosecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

}  // namespace
}  // namespace ph
