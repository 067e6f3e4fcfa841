// LookChoiceTests.cpp -- the player's look sensitivity and inverted vertical look, as the
// first-person controller applies them to the frame's turn.
#include <gtest/gtest.h>

#include <unistd.h>
#include <filesystem>
#include <fstream>

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Input.h"
#include "platform/core/Log.h"
#include "platform/physics/FirstPersonController.h"
#include "platform/physics/PhysicsSystem.h"

namespace ph::test {
namespace {

// Runs a real engine on a small room written to a temporary directory, so the look settings go
// through the same input state and step as in a game.
class LookChoiceTest : public ::testing::Test {
protected:
    void SetUp() override {
        PhysicsSystem::RegisterTypes();
        dir = std::filesystem::temp_directory_path() / ("ph-look-" + std::to_string(::getpid()));
        std::filesystem::create_directories(dir / "scenes");
        std::ofstream(dir / "game.json") << R"({"firstScene": "Room"})";
        // The room has no floor, which does not matter because only yaw and pitch are read. The 80
        // degree limit is far from the angles used: the pitch changes add up to 7 at most.
        std::ofstream(dir / "scenes/Room.json") << R"({"objects": [
          {"name": "Player", "components": [
            {"type": "FirstPersonController", "head": "Player/Eyes", "maxPitch": 80}],
           "children": [{"name": "Eyes"}]}]})";
        Log::SetStdout(false);
        EngineOptions o;
        o.contentDir = dir.string();
        o.prefsPath = ":memory:";
        engine = std::make_unique<Engine>(o);
        engine->AddSystem(std::make_unique<PhysicsSystem>());
        ASSERT_TRUE(engine->Start());
        engine->Step(1.0 / 60);
        fpc = engine->Find("Player")->GetComponent<FirstPersonController>();
        ASSERT_NE(fpc, nullptr);
    }
    void TearDown() override {
        // The engine is destroyed before the directory it was given as content is deleted.
        engine.reset();
        Log::SetStdout(true);
        std::filesystem::remove_all(dir);
    }
    std::filesystem::path dir;
    std::unique_ptr<Engine> engine;
    FirstPersonController* fpc = nullptr;
};

TEST_F(LookChoiceTest, SensitivityScalesTheTurnAndInvertFlipsOnlyThePitch) {
    struct Case {
        float sensitivity;
        bool invert;
        float yawChange, pitchChange;  // for a turn of 4 degrees right and 2 up
    };
    // A turn to the right lowers yaw, hence the negative values. For the last row 4 * 1.5 gives a
    // yaw change of -6, and 2 * 1.5 gives 3, which inversion turns into -3.
    const Case cases[] = {
        {1, false, -4, 2}, {2, false, -8, 4},    {0.5f, false, -2, 1},
        {1, true, -4, -2}, {1.5f, true, -6, -3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.sensitivity) + (c.invert ? " inverted" : ""));
        InputState& in = engine->input();
        in.lookSensitivity = c.sensitivity;
        in.invertLook = c.invert;
        // Angles carry over from one case to the next, so each case measures the change from its
        // own start.
        const float yaw = fpc->yaw(), pitch = fpc->pitch();
        // Set anew for each case and followed by a single step, so the measured change is that of
        // one turn.
        in.lookDegrees = Vec2(4, 2);
        engine->Step(1.0 / 60);
        EXPECT_NEAR(fpc->yaw() - yaw, c.yawChange, 1e-3f);
        EXPECT_NEAR(fpc->pitch() - pitch, c.pitchChange, 1e-3f);
    }
}

}  // namespace
}  // namespace ph::test
