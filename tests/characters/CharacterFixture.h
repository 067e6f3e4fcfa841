// CharacterFixture.h -- a small level for the character tests: the two-room test mesh, a game
// manager, a level controller whose one level lists a teacher route, a player and an interface,
// with physics, navigation and animation running.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "../platform/nav/NavSceneText.h"
#include "characters/CharacterNavigation.h"
#include "platform/anim/AnimationSystem.h"
#include "platform/anim/Animator.h"
#include "platform/content/Content.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Scene.h"
#include "platform/face/EngineTypes.h"
#include "platform/nav/NavMeshAgent.h"
#include "platform/nav/NavigationSystem.h"
#include "platform/physics/PhysicsSystem.h"
#include "shell/GameTypes.h"

void AddCharacterContentChecks(ph::Content& content);  // src/characters/CharacterTypes.cpp

namespace test {

using namespace ph::navscene;

// The route of the level record, in room A and B: P0 (1, 0, 1), P1 (4, 0, 1), P2 (10, 0, 1).
inline const ph::Vec3 kP0(1, 0, 1), kP1(4, 0, 1), kP2(10, 0, 1);

inline std::string Point(const std::string& name, ph::Vec3 at) {
    return "{\"name\": \"" + name + "\", \"position\": " + Vec(at) + "}";
}

// The animator a character prefab carries (all parameters the four controllers set).
inline const char* kAnimator =
    R"({"type": "Animator", "bools": ["Chasing"], "triggers": ["Walk", "Run", "Idle", "Call", "Caught"]})";

class CharacterTest : public ::testing::Test {
protected:
    void SetUp() override {
        ph::RegisterEngineTypes();
        RegisterGameTypes();
        m_dir = std::filesystem::temp_directory_path() /
                ("ph-chars-" + std::to_string(::getpid()) + "-" +
                 ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(m_dir);
        std::filesystem::create_directories(m_dir / "scenes");
        std::filesystem::create_directories(m_dir / "assets");
        Write("game.json", R"({"firstScene": "Level"})");
        m_sink = ph::Log::AddSink([this](std::string_view l) { log.emplace_back(l); });
        ph::Log::SetStdout(false);
    }
    void TearDown() override {
        engine.reset();
        ph::Log::RemoveSink(m_sink);
        ph::Log::SetStdout(true);
        std::filesystem::remove_all(m_dir);
    }
    void Write(const std::string& rel, const std::string& text) {
        std::ofstream(m_dir / rel) << text;
    }

    // The frame of the level: mesh, manager, controller (its start hook off: tests place the
    // cast themselves), interface (start hook off), player (waiting on the far island) and route.
    // `route` lists the TeacherPos entries; `cast` adds the characters.
    std::vector<std::string> Level(
        const std::vector<std::string>& cast,
        const std::string& route = R"(["Route/P0", "Route/P1", "Route/P2"])") {
        std::vector<std::string> o = ph::navscene::Level();
        o.push_back(R"({"name": "Manager", "components": [{"type": "GameManager"}]})");
        o.push_back(R"({"name": "Route", "children": [)" + Point("P0", kP0) + ", " +
                    Point("P1", kP1) + ", " + Point("P2", kP2) + "]}");
        o.push_back(R"({"name": "Player", "tag": "Player", "position": [103, 0.9, 3],
            "components": [{"type": "CharacterController", "radius": 0.3, "height": 1.8}]})");
        o.push_back(R"({"name": "UI", "components": [{"type": "UIManager", "enabled": false}]})");
        o.push_back(
            R"({"name": "Controller", "components": [{"type": "GamePlayHandler", "enabled": false,
            "Player": "Player", "Modes": [{"Levels": [{"TeacherPos": )" +
            route + "}]}]}]}");
        o.insert(o.end(), cast.begin(), cast.end());
        return o;
    }

    // Starts an engine on the scene, runs the creation and start hooks (one frame); `checks`
    // adds the characters' content checks, `beforeStart` (when given) runs on the engine just
    // before it starts (to store preferences, say). A start that fails reports the log lines.
    ph::Engine& Boot(const std::vector<std::string>& objects, bool checks = false,
                     const std::function<void(ph::Engine&)>& beforeStart = {}) {
        Write("scenes/Level.json", SceneText(objects));
        engine.reset();
        log.clear();
        ph::EngineOptions o;
        o.contentDir = m_dir.string();
        o.prefsPath = ":memory:";
        engine = std::make_unique<ph::Engine>(o);
        engine->AddSystem(std::make_unique<ph::PhysicsSystem>());
        engine->AddSystem(std::make_unique<ph::NavigationSystem>(GameNavigationSettings()));
        engine->AddSystem(std::make_unique<ph::AnimationSystem>());
        if (checks) AddCharacterContentChecks(engine->content());
        if (beforeStart) beforeStart(*engine);
        const bool started = engine->Start();
        if (!started)
            for (const auto& l : log) ADD_FAILURE() << l;
        EXPECT_TRUE(started);
        if (started) Frames(1);
        return *engine;
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) engine->Step(1.0 / 60);
    }
    void Seconds(double s) { Frames(int(s * 60 + 0.5)); }
    template <class Done>
    bool RunUntil(Done done, double seconds) {
        for (int i = 0; i < int(seconds * 60); ++i) {
            engine->Step(1.0 / 60);
            if (done()) return true;
        }
        return false;
    }
    ph::GameObject* Find(const std::string& path) { return engine->Find(path); }
    template <class T>
    T* Get(const std::string& path) {
        ph::GameObject* go = Find(path);
        return go ? go->GetComponent<T>() : nullptr;
    }
    // Places an object (the nav system teleports its agent at the next late phase).
    void Place(const std::string& path, ph::Vec3 at) { Find(path)->SetPosition(at); }
    int Count(std::string_view text) const {
        int n = 0;
        for (const auto& l : log) n += l.find(text) != std::string::npos;
        return n;
    }
    int CountLine(std::string_view line) const {
        int n = 0;
        for (const auto& l : log) n += l == line;
        return n;
    }
    static float Flat(ph::Vec3 a, ph::Vec3 b) { return std::hypot(a.x - b.x, a.z - b.z); }

    std::unique_ptr<ph::Engine> engine;
    std::vector<std::string> log;
    std::filesystem::path m_dir;
    int m_sink = 0;
};

}  // namespace test
