// PhysicsWorldBench.cpp -- one Step, one ray cast and one character move in a level-sized scene.
#include <atomic>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <new>
#include <vector>

#include <benchmark/benchmark.h>
#include <glm/gtc/quaternion.hpp>

#include "platform/physics/PhysicsWorld.h"

// Counts this program's operator new calls, to show that a steady step allocates nothing on
// our side. (Bullet allocates through its own pools and malloc; those are not counted.)
// GCC takes the replaced global new/delete pair, both over malloc/free, for a mismatch.
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
std::atomic<long> g_news{0};

void* operator new(std::size_t size) {
    g_news.fetch_add(1, std::memory_order_relaxed);
    if (void* p = std::malloc(size ? size : 1)) {
        return p;
    }
    throw std::bad_alloc();
}

void operator delete(void* p) noexcept {
    std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
    std::free(p);
}

namespace {

using ph::BodyKind;
using ph::BodyPose;
using ph::ColliderDesc;
using ph::ColliderShape;

constexpr int kStaticBoxes = 200;
constexpr int kTriggers = 20;
constexpr int kMovers = 10;
constexpr uint64_t kFirstTrigger = 1000;
constexpr uint64_t kFirstMover = 2000;
constexpr float kDt = 1.0f / 60.0f;

ColliderDesc Box(glm::vec3 centreM, glm::vec3 halfM, BodyKind kind, bool trigger) {
    ColliderDesc desc;
    desc.shape = ColliderShape::Box(halfM);
    desc.pose.positionM = centreM;
    desc.kind = kind;
    desc.isTrigger = trigger;
    return desc;
}

// A 40 m x 40 m level: a floor, walls and crates on a grid, trigger zones along a corridor and
// kinematic bodies sweeping back and forth through those zones.
class Scene {
public:
    Scene() {
        m_world.AddCollider(
            1, Box({0.0f, -0.5f, 0.0f}, {20.0f, 0.5f, 20.0f}, BodyKind::Static, false));
        for (int i = 1; i < kStaticBoxes; ++i) {
            const float x = -19.0f + 2.0f * static_cast<float>(i % 20);
            const float z = -19.0f + 4.0f * static_cast<float>(i / 20);
            const float h = 0.5f + 0.25f * static_cast<float>(i % 3);
            m_world.AddCollider(1 + static_cast<uint64_t>(i),
                                Box({x, h, z}, {0.5f, h, 0.5f}, BodyKind::Static, false));
        }
        for (int i = 0; i < kTriggers; ++i) {
            const float x = -19.0f + 2.0f * static_cast<float>(i);
            m_world.AddCollider(kFirstTrigger + static_cast<uint64_t>(i),
                                Box({x, 1.0f, 1.0f}, {0.6f, 1.0f, 0.6f}, BodyKind::Static, true));
        }
        for (int i = 0; i < kMovers; ++i) {
            m_world.AddCollider(
                kFirstMover + static_cast<uint64_t>(i),
                Box(MoverPosition(i, 0), glm::vec3(0.3f), BodyKind::Kinematic, false));
        }
    }

    // Mover i at frame n: along the trigger corridor, each at its own phase.
    static glm::vec3 MoverPosition(int i, int frame) {
        const float t = static_cast<float>(frame) * kDt * 0.5f + static_cast<float>(i) * 0.6f;
        return {18.0f * std::sin(t), 1.0f, 1.0f + 0.2f * static_cast<float>(i % 3)};
    }

    void MoveAndStep() {
        ++m_frame;
        for (int i = 0; i < kMovers; ++i) {
            BodyPose target;
            target.positionM = MoverPosition(i, m_frame);
            m_world.MoveKinematic(kFirstMover + static_cast<uint64_t>(i), target);
        }
        m_world.Step(kDt);
        m_world.DrainEvents(m_events);
        m_eventCount += m_events.size();
    }

    ph::PhysicsWorld& World() { return m_world; }
    size_t EventCount() const { return m_eventCount; }

private:
    ph::PhysicsWorld m_world;
    std::vector<ph::PhysicsEvent> m_events;
    int m_frame = 0;
    size_t m_eventCount = 0;
};

void BM_StepWithMovingKinematics(benchmark::State& state) {
    Scene scene;
    for (int i = 0; i < 120; ++i) {
        scene.MoveAndStep();  // settle pairs and buffers
    }
    const long newsBefore = g_news.load();
    for (auto _ : state) {
        scene.MoveAndStep();
    }
    state.counters["news/step"] = benchmark::Counter(
        static_cast<double>(g_news.load() - newsBefore) / static_cast<double>(state.iterations()));
    state.counters["events/step"] = benchmark::Counter(
        static_cast<double>(scene.EventCount()) / static_cast<double>(state.iterations() + 120));
}
BENCHMARK(BM_StepWithMovingKinematics);

// A sight-line across the level at head height: passes triggers and crates.
void BM_RaycastAcrossLevel(benchmark::State& state) {
    Scene scene;
    for (int i = 0; i < 60; ++i) {
        scene.MoveAndStep();
    }
    ph::RayQuery query;
    query.originM = {-19.5f, 1.2f, -19.5f};
    query.direction = {1.0f, 0.0f, 0.9f};
    query.maxDistanceM = 60.0f;
    query.includeTriggers = state.range(0) != 0;
    size_t hits = 0;
    for (auto _ : state) {
        const auto hit = scene.World().Raycast(query);
        hits += hit.has_value() ? 1 : 0;
        benchmark::DoNotOptimize(hit);
    }
    state.counters["hit"] = static_cast<double>(hits) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_RaycastAcrossLevel)->Arg(1)->Arg(0);

// One frame of a character walking through the level at 3 m/s with gravity, sliding along the
// crates it meets (one Move of 1/60 s; not part of Step).
void BM_CharacterMoveFrame(benchmark::State& state) {
    Scene scene;
    ph::CharacterDesc desc;
    desc.positionM = {-19.0f, 0.95f, -17.0f};
    constexpr uint64_t kHero = 5000;
    scene.World().AddCharacter(kHero, desc);
    int frame = 0;
    for (auto _ : state) {
        // Walk a diagonal back and forth so the character keeps meeting crates.
        const float dir = (frame / 600) % 2 == 0 ? 1.0f : -1.0f;
        const glm::vec3 move{3.0f * kDt * dir, -9.81f * kDt * kDt, 1.5f * kDt * dir};
        benchmark::DoNotOptimize(scene.World().MoveCharacter(kHero, move));
        ++frame;
    }
}
BENCHMARK(BM_CharacterMoveFrame);

}  // namespace
