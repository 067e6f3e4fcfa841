// GameFaceTests.cpp -- the engine's face to the game: its calls act on the current run, say
// "none" for a module the run lacks, keep run state per engine, and the engine's own types are
// known by name once the host registers them.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "platform/ads/AdSystem.h"
#include "platform/analytics/AnalyticsSystem.h"
#include "platform/core/Engine.h"
#include "platform/face/EngineTypes.h"
#include "platform/face/Game.h"
#include "platform/physics/PhysicsSystem.h"

namespace ph::test {
namespace {

// Calls the game functions with no engine, with a bare engine and with one that has physics, ads
// and analytics, and checks that the answers come from the current run. Make builds and starts an
// Engine on a temporary content folder. The game functions take no engine argument, so they have
// to find the live run themselves, and a second Make replaces it. An absent module shows in the
// return value as null, an empty optional or false. The last test needs no run and checks that
// component types can be found by name.
const char* kRoom = R"({"objects": [
  {"name": "Floor", "position": [0, -0.5, 0], "components": [{"type": "BoxCollider", "size": [40, 1, 40]}]},
  {"name": "Lamp", "position": [2, 1, 0]}
]})";

class GameFaceTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Registered before any engine starts, because the Room scene names BoxCollider.
        RegisterEngineTypes();
        // The process id keeps test processes running at the same time out of one another's
        // folders. Tests within one process reuse the path, which TearDown empties.
        dir = std::filesystem::temp_directory_path() / ("ph-face-" + std::to_string(::getpid()));
        std::filesystem::create_directories(dir / "scenes");
        std::ofstream(dir / "game.json") << R"({"firstScene": "Room"})";
        std::ofstream(dir / "scenes/Room.json") << kRoom;
        std::ofstream(dir / "scenes/Hall.json") << R"({"objects": [{"name": "Door"}]})";
        Log::SetStdout(false);
    }
    void TearDown() override {
        // The engine goes first, while its content folder still exists. It also must not be left
        // running, since one test requires that there is no run.
        engine.reset();
        Log::SetStdout(true);
        std::filesystem::remove_all(dir);
    }
    Engine& Make(bool withSystems) {
        EngineOptions o;
        o.contentDir = dir.string();
        o.prefsPath = ":memory:";
        o.userAgent = "FaceTest/1";
        // The new Engine is constructed before the assignment destroys the previous one, so on a
        // second Make both exist for a moment. The end of the old engine must not take away the
        // new run.
        engine = std::make_unique<Engine>(o);
        if (withSystems) {
            engine->AddSystem(std::make_unique<PhysicsSystem>());
            auto ads = std::make_unique<AdSystem>(AdSettings{}, 1, false);
            // The override is set while the system is still held here; after the move below the
            // engine owns it.
            ads->SetConfigUrlOverride("http://127.0.0.1:9/config.json");
            engine->AddSystem(std::move(ads));
            engine->AddSystem(
                std::make_unique<AnalyticsSystem>(":memory:", AnalyticsSettings{}, false));
        }
        // This cannot be ASSERT_TRUE, which returns without a value and so does not compile in a
        // function that returns a reference.
        EXPECT_TRUE(engine->Start());
        Frames(2);
        return *engine;
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) engine->Step(1.0 / 60);
    }

    std::filesystem::path dir;
    std::unique_ptr<Engine> engine;
};

// A type of the test's own to store as run state. A count of 0 is the sign of a fresh one.
struct Counter {
    int n = 0;
};

// What a call that needs a module answers, with and without that module in the run.
struct ModuleCase {
    const char* what;
    bool (*answers)();  // true: the call reached the module
};
// The lambdas capture nothing, so they convert to plain function pointers and can run against
// whichever engine is current. The ray starts 2 above the floor with a reach of 10, so with
// physics present it must hit.
const ModuleCase kModuleCases[] = {
    {"Raycast", [] { return game::Raycast(Vec3(0, 2, 0), Vec3(0, -1, 0), 10).has_value(); }},
    {"Ads", [] { return game::Ads() != nullptr; }},
    {"AdConfigUrl", [] { return game::AdConfigUrl().has_value(); }},
    {"StartAnalytics", [] { return game::StartAnalytics(); }},
    {"Analytics", [] { return game::Analytics() != nullptr; }},
};

TEST_F(GameFaceTest, WithoutARunTheCallsThatNeedOneSayNoneAndRunStateIsTheProcesss) {
    ASSERT_FALSE(game::Running());
    for (const ModuleCase& c : kModuleCases) EXPECT_FALSE(c.answers()) << c.what;
    EXPECT_EQ(game::ActiveSceneName(), "");
    EXPECT_EQ(game::UserAgent(), "");
    // With no engine the state still has somewhere to live, so the value written by this call is
    // found by the next.
    game::RunState<Counter>().n = 5;
    EXPECT_EQ(game::RunState<Counter>().n, 5);
}

TEST_F(GameFaceTest, CallsThatNeedAModuleSayNoneWhenTheRunHasNoneAndReachItWhenItHas) {
    Make(false);
    ASSERT_TRUE(game::Running());
    for (const ModuleCase& c : kModuleCases) EXPECT_FALSE(c.answers()) << c.what << " without";
    Make(true);
    for (const ModuleCase& c : kModuleCases) EXPECT_TRUE(c.answers()) << c.what << " with";
    // The call gives the networks object inside the ad system, not the system itself.
    EXPECT_EQ(game::Ads(), &engine->GetSystem<AdSystem>()->networks());
    EXPECT_EQ(game::AdConfigUrl().value_or(""), "http://127.0.0.1:9/config.json");
    auto hit = game::Raycast(Vec3(0, 2, 0), Vec3(0, -1, 0), 10);
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->gameObject, engine->Find("Floor"));
    // The floor is 1 high and centred at y -0.5, so its top is at y 0, and a ray starting at y 2
    // meets it after 2.
    EXPECT_NEAR(hit->distance, 2.0f, 1e-3f);
    EXPECT_FALSE(game::Raycast(Vec3(0, 2, 0), Vec3(0, 1, 0), 10)) << "nothing above";
    EXPECT_EQ(game::UserAgent(), "FaceTest/1");
}

TEST_F(GameFaceTest, RunStateIsTheEnginesOwnAndANewEngineStartsAfresh) {
    Make(false);
    game::RunState<Counter>().n = 3;
    // The addresses are compared, not just the values, to show that both ways lead to one object.
    EXPECT_EQ(&game::RunState<Counter>(), &engine->RunState<Counter>());
    EXPECT_EQ(engine->RunState<Counter>().n, 3);
    Make(false);
    // The count of 3 went with the old engine; it is neither copied nor shared.
    EXPECT_EQ(game::RunState<Counter>().n, 0);
}

TEST_F(GameFaceTest, ObjectAndSceneCallsActOnTheActiveScene) {
    Make(false);
    EXPECT_EQ(game::ActiveSceneName(), "Room");
    ASSERT_NE(game::Find("Lamp"), nullptr);
    GameObject* made = game::CreateObject("Made");
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(game::Find("Made"), made);
    GameObject* copy = game::Instantiate(*game::Find("Floor"), Vec3(0, 5, 0));
    ASSERT_NE(copy, nullptr);
    // The floor and its copy, which shows that instantiating brings the components along.
    EXPECT_EQ(game::FindComponents(RecordOf<BoxCollider>(), false).size(), 2u);
    game::DontDestroyOnLoad(*made);
    // The Ref reads as null once the object is gone, where a raw pointer would dangle.
    Ref<GameObject> lamp(game::Find("Lamp"));
    game::Destroy(*lamp.Get());
    EXPECT_NE(lamp.Get(), nullptr) << "removed at the frame's removal point, not at once";
    Frames(1);
    EXPECT_EQ(lamp.Get(), nullptr);
    // The scene's file is Hall.json: the name is matched without regard to case, and the active
    // scene then reports "Hall".
    game::LoadScene("hall");
    Frames(1);
    EXPECT_EQ(game::ActiveSceneName(), "Hall");
    EXPECT_NE(game::Find("Door"), nullptr);
    EXPECT_EQ(game::Find("Made"), made) << "kept across scenes";
    EXPECT_EQ(game::Find("Floor"), nullptr);
    auto load = game::LoadSceneAsync("Room");
    ASSERT_NE(load, nullptr);
    // The load may take several frames; the limit of 20 turns a load that never finishes into a
    // failure instead of a hang.
    for (int i = 0; i < 20 && game::ActiveSceneName() != "Room"; ++i) Frames(1);
    EXPECT_TRUE(load->isDone());
    EXPECT_EQ(game::ActiveSceneName(), "Room");
}

TEST(EngineTypesTest, EveryModulesComponentsAreKnownByNameOnceTheHostRegistersThem) {
    RegisterEngineTypes();
    RegisterEngineTypes();  // a second call changes nothing
    for (const char* name :
         {"RectTransform", "Canvas", "Image", "Text", "Button", "InputField", "Camera",
          "MeshRenderer", "Light", "AudioSource", "BoxCollider", "Rigidbody", "CharacterController",
          "FirstPersonController", "TouchControls", "NavMeshAgent", "Animator"})
        EXPECT_NE(FindRecordType(name), nullptr) << name;
}

}  // namespace
}  // namespace ph::test
