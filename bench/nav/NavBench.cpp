// NavBench.cpp -- navigation costs on a house-sized level: bake, cache load, path, crowd update.
#include <benchmark/benchmark.h>

#include <unistd.h>
#include <array>
#include <filesystem>
#include <string>

#include "platform/nav/NavCrowd.h"
#include "platform/nav/NavMesh.h"
#include "platform/nav/bake/NavMeshCache.h"

namespace ph {
namespace {

// A 30 m x 20 m single-storey house: 4 x 3 rooms of 7.5 x 6.7 m, each neighbour pair joined by
// a 1 m door, furniture in every room, and a staircase up to a gallery in the last room.
constexpr float kWidthM = 30.0f, kDepthM = 20.0f, kWallH = 2.7f, kWallT = 0.2f, kDoorM = 1.0f;
constexpr int kCols = 4, kRows = 3;
constexpr float kRoomW = kWidthM / kCols, kRoomD = kDepthM / kRows;

// A wall from a to b along x (alongX) or z, at the given cross coordinate, with optional door.
void AddWall(NavBakeInput& in, bool alongX, float cross, float a, float b, bool door) {
    const auto put = [&](float from, float to) {
        if (to - from < 0.01f) return;
        if (alongX) {
            in.AddBox({from, 0.0f, cross - kWallT / 2}, {to, kWallH, cross + kWallT / 2},
                      NavSurface::ObstacleOnly);
        } else {
            in.AddBox({cross - kWallT / 2, 0.0f, from}, {cross + kWallT / 2, kWallH, to},
                      NavSurface::ObstacleOnly);
        }
    };
    if (!door) return put(a, b);
    const float mid = (a + b) / 2;
    put(a, mid - kDoorM / 2);
    put(mid + kDoorM / 2, b);
}

void AddFurniture(NavBakeInput& in, float x0, float z0, int room) {
    const auto box = [&](float x, float z, float w, float d, float h) {
        in.AddBox({x0 + x, 0.0f, z0 + z}, {x0 + x + w, h, z0 + z + d}, NavSurface::ObstacleOnly);
    };
    box(1.0f, 1.0f, 1.2f, 0.8f, 0.75f);                             // table
    box(0.4f, kRoomD - 0.9f, 2.0f, 0.5f, 1.8f);                     // cabinet against the far wall
    if (room % 2 == 0) box(kRoomW - 2.6f, 0.5f, 2.0f, 0.9f, 0.5f);  // sofa or bed
    if (room % 3 == 0) box(kRoomW - 1.5f, kRoomD - 1.6f, 0.6f, 0.6f, 1.0f);  // plant stand
}

void AddStairsAndGallery(NavBakeInput& in, float x0, float z0) {
    constexpr int kSteps = 8;
    constexpr float kRise = 0.18f, kRun = 0.3f, kStairW = 1.2f;
    const float sx = x0 + 4.0f, sz = z0 + 1.5f;
    for (int i = 0; i < kSteps; ++i) {
        in.AddBox({sx, 0.0f, sz + i * kRun}, {sx + kStairW, kRise * (i + 1), sz + (i + 1) * kRun},
                  NavSurface::Walkable);
    }
    const float top = kRise * kSteps;
    in.AddBox({sx - 1.0f, 0.0f, sz + kSteps * kRun},
              {sx + kStairW + 1.0f, top, sz + kSteps * kRun + 2.5f}, NavSurface::Walkable);
}

NavBakeInput MakeHouse() {
    NavBakeInput in;
    in.AddBox({0.0f, -0.2f, 0.0f}, {kWidthM, 0.0f, kDepthM}, NavSurface::Walkable);
    AddWall(in, true, 0.0f, 0.0f, kWidthM, false);
    AddWall(in, true, kDepthM, 0.0f, kWidthM, false);
    AddWall(in, false, 0.0f, 0.0f, kDepthM, false);
    AddWall(in, false, kWidthM, 0.0f, kDepthM, false);
    for (int c = 1; c < kCols; ++c) {
        for (int r = 0; r < kRows; ++r)
            AddWall(in, false, c * kRoomW, r * kRoomD, (r + 1) * kRoomD, true);
    }
    for (int r = 1; r < kRows; ++r) {
        for (int c = 0; c < kCols; ++c)
            AddWall(in, true, r * kRoomD, c * kRoomW, (c + 1) * kRoomW, true);
    }
    for (int r = 0; r < kRows; ++r) {
        for (int c = 0; c < kCols; ++c) {
            if (r == kRows - 1 && c == kCols - 1) continue;
            AddFurniture(in, c * kRoomW, r * kRoomD, r * kCols + c);
        }
    }
    AddStairsAndGallery(in, (kCols - 1) * kRoomW, (kRows - 1) * kRoomD);
    return in;
}

const NavBakeInput& House() {
    static const NavBakeInput house = MakeHouse();
    return house;
}

const NavMeshBlob& HouseBlob() {
    static const NavMeshBlob blob = NavMeshBaker::Bake(House(), {}).blob;
    return blob;
}

// Far corners of the house (opposite rooms) and the gallery up the stairs.
const glm::vec3 kNearCorner(1.0f, 0.0f, 3.5f);
const glm::vec3 kFarCorner(kWidthM - 1.0f, 0.0f, kDepthM - 5.0f);
const glm::vec3 kGallery(kWidthM - 3.4f, 1.44f, kDepthM - 1.5f);  // up the stairs

// Goal: <= 200 ms on one core (the bake runs on a loader thread during the scene load).
void BM_NavBakeHouse(benchmark::State& state) {
    NavBakeResult r;
    for (auto _ : state) {
        r = NavMeshBaker::Bake(House(), {});
        benchmark::DoNotOptimize(r.blob.Bytes().data());
    }
    if (!r) return state.SkipWithError(r.message.c_str());
    state.counters["triangles"] = double(House().TriangleCount());
    state.counters["polygons"] = r.stats.polygonCount;
    state.counters["blobKB"] = double(r.blob.Bytes().size()) / 1024.0;
}
BENCHMARK(BM_NavBakeHouse)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

// A cache hit as a level load sees it: key the input, read and check the file, load the mesh.
// Goal: tiny next to a bake.
void BM_NavLoadHouseFromCache(benchmark::State& state) {
    const auto folder =
        std::filesystem::temp_directory_path() / ("ph-nav-bench-" + std::to_string(::getpid()));
    const NavMeshCache cache(folder);
    if (!cache.LoadOrBake(House(), {})) return state.SkipWithError("bake failed");
    for (auto _ : state) {
        NavBakeResult r = cache.LoadOrBake(House(), {});
        if (r.source != NavBlobSource::Cache) return state.SkipWithError("cache missed");
        auto mesh = NavMesh::Load(r.blob);
        benchmark::DoNotOptimize(mesh);
    }
    std::filesystem::remove_all(folder);
}
BENCHMARK(BM_NavLoadHouseFromCache)
    ->Unit(benchmark::kMicrosecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

// Goal: <= 50 us for a path from one corner room to the opposite one.
void BM_NavPathAcrossHouse(benchmark::State& state) {
    auto mesh = NavMesh::Load(HouseBlob());
    if (!mesh) return state.SkipWithError("load failed");
    const NavPath check = mesh->FindPath(kNearCorner, kFarCorner);
    if (check.status != NavPathStatus::Complete) return state.SkipWithError("house not connected");
    if (mesh->FindPath(kNearCorner, kGallery).status != NavPathStatus::Complete) {
        return state.SkipWithError("stairs not walkable");
    }
    for (auto _ : state) {
        NavPath path = mesh->FindPath(kNearCorner, kFarCorner);
        benchmark::DoNotOptimize(path.points.data());
    }
    state.counters["corridor"] = double(check.corridor.size());
    state.counters["lengthM"] = check.lengthM;
}
BENCHMARK(BM_NavPathAcrossHouse)
    ->Unit(benchmark::kMicrosecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

// Eight agents walking between far rooms, turned round whenever they arrive (checked every
// 60 frames, inside the timing, as a game would poll its agents). Goal: <= 20 us per update.
void BM_NavCrowdUpdate8Agents(benchmark::State& state) {
    auto mesh = NavMesh::Load(HouseBlob());
    if (!mesh) return state.SkipWithError("load failed");
    auto crowd = NavCrowd::Create(*mesh);
    if (!crowd) return state.SkipWithError("crowd failed");
    struct Walker {
        NavAgentId id;
        glm::vec3 a, b;
        bool toB = true;
    };
    std::array<Walker, 8> walkers;
    for (int i = 0; i < 8; ++i) {
        const float lane = 0.8f * float(i % 4);
        const glm::vec3 a = kNearCorner + glm::vec3(lane, 0.0f, float(i / 4) * 1.5f);
        const glm::vec3 b = kFarCorner - glm::vec3(lane, 0.0f, float(i / 4) * 1.5f);
        const auto id = crowd->AddAgent(i % 2 ? b : a, NavAgentParams{});
        if (!id) return state.SkipWithError("agent placement failed");
        walkers[std::size_t(i)] = Walker{*id, i % 2 ? b : a, i % 2 ? a : b};
        crowd->SetDestination(*id, walkers[std::size_t(i)].b);
    }
    for (int i = 0; i < 120; ++i) crowd->Update(1.0f / 60.0f);  // paths found, agents walking
    std::int64_t frame = 0;
    for (auto _ : state) {
        crowd->Update(1.0f / 60.0f);
        if (++frame % 60 == 0) {
            for (Walker& w : walkers) {
                if (!crowd->GetState(w.id)->arrived) continue;
                std::swap(w.a, w.b);
                crowd->SetDestination(w.id, w.b);
            }
        }
    }
}
BENCHMARK(BM_NavCrowdUpdate8Agents)
    ->Unit(benchmark::kMicrosecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

}  // namespace
}  // namespace ph
