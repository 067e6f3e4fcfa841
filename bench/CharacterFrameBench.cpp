// CharacterFrameBench.cpp -- one frame of a level with 2 teachers and 6 students walking their
// routes through a house: the characters' decisions, their rays (reach, doors, sight) and the
// navigation update (and, apart, the animation of their simple-shape rigs); with the Classic and
// the Stealth teachers, and the heap allocations a frame makes.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "CountingAllocator.h"
#include "characters/CharacterNavigation.h"
#include "characters/TeacherSenses.h"
#include "nav/HouseSceneText.h"
#include "platform/anim/AnimationSystem.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/face/EngineTypes.h"
#include "platform/nav/NavMeshAgent.h"
#include "platform/nav/NavigationSystem.h"
#include "platform/physics/PhysicsSystem.h"
#include "platform/prefs/Prefs.h"
#include "shell/GameTypes.h"

namespace {

using ph::bench::RoomCentre;

std::string Point(const std::string& name, glm::vec3 at) {
    return "{\"name\": \"" + name + "\", \"position\": " + ph::bench::Vec(at) + "}";
}

// A route through rooms (col, row); its points are children of "Routes/<name>".
struct Route {
    std::string name;
    std::vector<std::pair<int, int>> rooms;
    glm::vec3 offset;
};

const Route kRoutes[] = {
    {"T0", {{0, 0}, {1, 0}, {1, 1}, {0, 1}}, {0, 0, 0}},
    {"T1", {{2, 1}, {3, 1}, {3, 2}, {2, 2}}, {0, 0, 0}},
    {"S0", {{0, 2}, {1, 2}}, {0.5f, 0, 0.8f}},
    {"S1", {{1, 2}, {2, 2}}, {-0.5f, 0, -0.8f}},
    {"S2", {{2, 0}, {3, 0}}, {0.5f, 0, 0.8f}},
    {"S3", {{3, 0}, {3, 1}}, {-0.8f, 0, 0.5f}},
    {"S4", {{0, 1}, {0, 0}}, {0.8f, 0, -0.5f}},
    {"S5", {{1, 1}, {2, 1}}, {-0.5f, 0, 0.8f}},
};

std::string Refs(const Route& r) {
    std::string s = "[";
    for (size_t i = 0; i < r.rooms.size(); ++i)
        s += (i ? ", " : "") + std::string("\"Routes/") + r.name + "/P" + std::to_string(i) + "\"";
    return s + "]";
}

std::string Scene() {
    std::vector<std::string> o = {ph::bench::HouseObject("House")};
    std::string routes = R"({"name": "Routes", "children": [)";
    for (size_t k = 0; k < std::size(kRoutes); ++k) {
        const Route& r = kRoutes[k];
        routes += (k ? ", " : "") + std::string(R"({"name": ")") + r.name + R"(", "children": [)";
        for (size_t i = 0; i < r.rooms.size(); ++i)
            routes +=
                (i ? ", " : "") + Point("P" + std::to_string(i),
                                        RoomCentre(r.rooms[i].first, r.rooms[i].second) + r.offset);
        routes += "]}";
    }
    o.push_back(routes + "]}");
    o.push_back(R"({"name": "Manager", "components": [{"type": "GameManager"}]})");
    o.push_back(R"({"name": "Player", "tag": "Player", "position": [500, 0, 0],
        "components": [{"type": "CharacterController", "radius": 0.3, "height": 1.8, "center": [0, 0.9, 0]}]})");
    o.push_back(
        R"({"name": "Controller", "components": [{"type": "GamePlayHandler", "enabled": false,
        "Player": "Player", "Modes": [{"Levels": [{}]}]}]})");
    const std::string anim =
        R"({"type": "Animator", "triggers": ["Walk", "Run", "Idle", "Call", "Caught"],
        "body": "./Body", "leftArm": "./Body/ArmL", "rightArm": "./Body/ArmR", "leftLeg": "./LegL", "rightLeg": "./LegR"})";
    const std::string rig =
        R"("children": [{"name": "Body", "position": [0, 0.95, 0], "children": [{"name": "ArmL"}, {"name": "ArmR"}]},
        {"name": "LegL", "position": [-0.12, 0.95, 0]}, {"name": "LegR", "position": [0.12, 0.95, 0]}])";
    for (size_t k = 0; k < std::size(kRoutes); ++k) {
        const Route& r = kRoutes[k];
        const bool teacher = r.name[0] == 'T';
        const glm::vec3 start = RoomCentre(r.rooms[0].first, r.rooms[0].second) + r.offset;
        std::string ai = teacher ? R"({"type": "EnemyAI", "WayPoints": )" + Refs(r) + "}"
                                 : R"({"type": "ChildrenAI", "_wayPoints": )" + Refs(r) + "}";
        o.push_back("{\"name\": \"" + r.name + "\", \"position\": " + ph::bench::Vec(start) +
                    R"(, "components": [{"type": "NavMeshAgent", "speed": )" +
                    (teacher ? "1.4" : "1.1") + R"(, "stoppingDistance": 0.2}, )" +
                    (teacher ? R"({"type": "Rigidbody"}, )" : "") + anim + ", " + ai + "], " + rig +
                    "}");
    }
    return ph::bench::SceneText(o);
}

// An engine on the house level, warmed up so every character is walking.
struct Level {
    std::filesystem::path dir;
    std::unique_ptr<ph::Engine> engine;

    // `stealth`: the Stealth teachers. `nearby`: the player stands still outside the north wall
    // of a room on the second teacher's route, where she comes within sight range facing it
    // (the wall hides it); otherwise far away, out of every teacher's range.
    explicit Level(bool animate, bool stealth = false, bool nearby = false) {
        ph::Log::SetStdout(false);
        ph::RegisterEngineTypes();
        RegisterGameTypes();
        dir =
            std::filesystem::temp_directory_path() / ("ph-charframe-" + std::to_string(::getpid()));
        std::filesystem::create_directories(dir / "scenes");
        std::filesystem::create_directories(dir / "assets");
        std::ofstream(dir / "game.json") << R"({"firstScene": "House"})";
        std::ofstream(dir / "scenes/House.json") << Scene();
        ph::EngineOptions o;
        o.contentDir = dir.string();
        o.prefsPath = ":memory:";
        engine = std::make_unique<ph::Engine>(o);
        engine->AddSystem(std::make_unique<ph::PhysicsSystem>());
        engine->AddSystem(std::make_unique<ph::NavigationSystem>(GameNavigationSettings()));
        if (animate) engine->AddSystem(std::make_unique<ph::AnimationSystem>());
        engine->prefs().SetString(characters::kTeacherModeKey, stealth ? "Stealth" : "Classic");
        if (!engine->Start()) {
            engine.reset();
            return;
        }
        if (nearby) engine->Find("Player")->SetPosition(RoomCentre(3, 2) + glm::vec3(0, 0, 4.4f));
        for (int i = 0; engine && i < 180; ++i) engine->Step(1.0 / 60);
    }
    ~Level() {
        engine.reset();
        std::filesystem::remove_all(dir);
    }
    int Walking() const {
        int n = 0;
        for (const auto& r : kRoutes) {
            auto* a = engine->Find(r.name)->GetComponent<ph::NavMeshAgent>();
            n += glm::length(a->velocity()) > 0.3f;
        }
        return n;
    }
};

void Run(benchmark::State& state, bool animate, bool stealth = false, bool nearby = false) {
    Level level(animate, stealth, nearby);
    if (!level.engine) return state.SkipWithError("level failed to load");
    int walking = 0, frames = 0;
    const unsigned long long before = g_allocations.load();
    for (auto _ : state) {
        level.engine->Step(1.0 / 60);
        if (++frames % 64 == 0) walking += level.Walking();
    }
    state.counters["walking"] = frames >= 64 ? double(walking) / (frames / 64) : 0.0;
    state.counters["allocs_per_frame"] =
        frames ? double(g_allocations.load() - before) / frames : 0.0;
}

// Goal: <= 20 us per frame for the 8 characters' decisions (their ticks and repeating calls)
// and the navigation update that moves them.
void BM_CharactersFrame8(benchmark::State& state) {
    Run(state, false);
}
BENCHMARK(BM_CharactersFrame8)
    ->Unit(benchmark::kMicrosecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

// The same frame with the Stealth teachers: their sight and hearing may add at most 3 us and no
// allocation. Far: the player is out of everyone's range. Near: the second teacher walks up to a
// wall the player stands behind, looking at it (a sight ray every frame while in range).
void BM_CharactersFrame8Stealth(benchmark::State& state) {
    Run(state, false, true);
}
BENCHMARK(BM_CharactersFrame8Stealth)
    ->Unit(benchmark::kMicrosecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);
void BM_CharactersFrame8ClassicNear(benchmark::State& state) {
    Run(state, false, false, true);
}
BENCHMARK(BM_CharactersFrame8ClassicNear)
    ->Unit(benchmark::kMicrosecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);
void BM_CharactersFrame8StealthNear(benchmark::State& state) {
    Run(state, false, true, true);
}
BENCHMARK(BM_CharactersFrame8StealthNear)
    ->Unit(benchmark::kMicrosecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

// What the senses cost alone: both teachers look and listen once, the player in the second
// one's cone and range behind the wall (a sight ray each).
void BM_TeacherSenses2(benchmark::State& state) {
    Level level(false, true, true);
    if (!level.engine) return state.SkipWithError("level failed to load");
    ph::GameObject* player = level.engine->Find("Player");
    ph::GameObject* t0 = level.engine->Find("T0");
    ph::GameObject* t1 = level.engine->Find("T1");
    t1->SetPosition(RoomCentre(3, 2));
    t1->SetRotation(glm::angleAxis(glm::radians(180.0f), glm::vec3(0, 1, 0)));  // facing +z
    level.engine->Step(1.0 / 60);
    characters::TeacherSenses a, b;
    const unsigned long long before = g_allocations.load();
    int64_t n = 0;
    for (auto _ : state) {
        a.Sense(*t0, *player, 3.5f, 1.0f / 60);
        b.Sense(*t1, *player, 3.5f, 1.0f / 60);
        ++n;
    }
    benchmark::DoNotOptimize(a.alertness() + b.alertness());
    state.counters["allocs_per_iteration"] = n ? double(g_allocations.load() - before) / n : 0.0;
}
BENCHMARK(BM_TeacherSenses2)
    ->Unit(benchmark::kMicrosecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

// The same frame with the 8 rigs posed as well (no goal of its own).
void BM_CharactersFrame8Animated(benchmark::State& state) {
    Run(state, true);
}
BENCHMARK(BM_CharactersFrame8Animated)
    ->Unit(benchmark::kMicrosecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

}  // namespace
