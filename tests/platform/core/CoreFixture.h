// CoreFixture.h -- an engine over a temporary content folder, and a recording test component.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/content/Content.h"
#include "platform/core/Component.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Scene.h"

namespace ph::test {

// Every hook call of every Recorder, as "name.Hook".
inline std::vector<std::string>& Journal() {
    // Inside an inline function the static is one list for the whole program, built at first use.
    // Tests clear it between steps so that a comparison covers just the hooks that follow.
    static std::vector<std::string> j;
    return j;
}

class Recorder : public Component {
public:
    std::string label;
    int32_t ticks = 0;
    int32_t fired = 0;

    void Awake() override {
        Note("Awake");
        // Noted first, so the journal shows the Awake during which the object asked for its own
        // removal.
        if (removeAtCreation) Engine::Get().Destroy(*gameObject());
    }
    void OnEnable() override { Note("OnEnable"); }
    void OnDisable() override { Note("OnDisable"); }
    void Start() override { Note("Start"); }
    // Ticks are counted on each call but journaled on request alone, so the expected hook lists
    // don't depend on how many frames a test runs.
    void Update(float) override {
        ++ticks;
        if (logTicks) Note("Update");
    }
    void OnDestroy() override { Note("OnDestroy"); }
    void OnApplicationQuit() override { Note("Quit"); }
    void OnApplicationFocus(bool f) override { Note(f ? "Focus" : "Blur"); }
    void Fire() {
        ++fired;
        Note("Fire");
    }
    bool logTicks = false;
    bool removeAtCreation = false;  // removes its own object in Awake (a kept duplicate does)

    // Scene text can set these three fields by name. logTicks is left out, so a test has to set it
    // on the live component.
    static void Describe(TypeBuilder<Recorder>& t) {
        t.Field("label", &Recorder::label);
        t.Field("ticks", &Recorder::ticks);
        t.Field("removeAtCreation", &Recorder::removeAtCreation);
        t.Operation("Fire", &Recorder::Fire);
    }

private:
    void Note(const char* hook) { Journal().push_back(label + "." + hook); }
};

// A fresh engine whose content folder is a temporary directory tests write scenes into.
class CoreTest : public ::testing::Test {
protected:
    void SetUp() override {
        RecordOf<Recorder>();
        Journal().clear();
        // The process id and the test name keep test processes that run side by side out of each
        // other's folders.
        m_dir = std::filesystem::temp_directory_path() /
                ("ph-core-" + std::to_string(::getpid()) + "-" +
                 ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(m_dir);
        std::filesystem::create_directories(m_dir / "scenes");
        std::filesystem::create_directories(m_dir / "assets");
        Write("game.json", R"({"firstScene": "First"})");
        Write("scenes/First.json", R"({"objects": []})");
        // The sink captures the fixture itself, so TearDown has to remove it before the fixture is
        // gone.
        m_logSink = Log::AddSink([this](std::string_view l) { m_log.emplace_back(l); });
        Log::SetStdout(false);
    }
    void TearDown() override {
        // The engine goes first, so hooks and log lines from its end still find the sink and the
        // content folder in place.
        engine.reset();
        Log::RemoveSink(m_logSink);
        Log::SetStdout(true);
        std::filesystem::remove_all(m_dir);
    }
    void Write(const std::string& rel, const std::string& text) {
        std::ofstream(m_dir / rel) << text;
    }
    // Overwrites the caller's contentDir and prefsPath. The new engine is built before the
    // assignment destroys an old one, so a test that boots twice resets engine in between.
    Engine& Boot(const std::string& scene = "", EngineOptions o = {}) {
        o.contentDir = m_dir.string();
        o.prefsPath = ":memory:";
        engine = std::make_unique<Engine>(o);
        EXPECT_TRUE(engine->Start(scene));
        return *engine;
    }
    void Frames(int n, double dt = 1.0 / 60) {
        for (int i = 0; i < n; ++i) engine->Step(dt);
    }
    bool Logged(std::string_view text) const {
        for (const auto& l : m_log)
            if (l.find(text) != std::string::npos) return true;
        return false;
    }
    std::unique_ptr<Engine> engine;
    std::filesystem::path m_dir;
    std::vector<std::string> m_log;
    int m_logSink = 0;
};

}  // namespace ph::test
