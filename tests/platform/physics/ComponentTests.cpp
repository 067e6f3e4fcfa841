// ComponentTests.cpp -- colliders as scene components: trigger hooks on both objects, ray casts
// against scene objects, and the character controller moving an object.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "platform/core/Component.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/physics/CharacterController.h"
#include "platform/physics/Collider.h"
#include "platform/physics/PhysicsSystem.h"

namespace ph::test {
namespace {

// Writes "Enter:Other" / "Exit:Other" lines for the hooks its object gets.
class TriggerLog : public Component {
public:
    // Keeps hook calls in order of arrival. Tests compare the whole list, so a repeated event
    // fails them just as a missing one does.
    std::vector<std::string> lines;
    void OnTriggerEnter(Collider& other) override {
        lines.push_back("Enter:" + other.gameObject()->name);
    }
    void OnTriggerExit(Collider& other) override {
        lines.push_back("Exit:" + other.gameObject()->name);
    }
    static void Describe(TypeBuilder<TriggerLog>&) {}
};

// The floor is 1 thick and centred at y = -0.5, so its top is y = 0, and a 1.8 tall player stands
// with its centre at 0.9. The zone covers -1 to 1 in x and z, well away from the player's start at
// x = 5. The wall is 0.2 thick, so its near face is z = -5.9.
const char* kScene = R"({"objects": [
  {"name": "Floor", "position": [0, -0.5, 0], "components": [{"type": "BoxCollider", "size": [40, 1, 40]}]},
  {"name": "Wall", "position": [0, 1, -6], "components": [{"type": "BoxCollider", "size": [10, 2, 0.2]}]},
  {"name": "Zone", "position": [0, 1, 0], "components": [
    {"type": "BoxCollider", "size": [2, 2, 2], "isTrigger": true}, {"type": "TriggerLog"}]},
  {"name": "Player", "position": [5, 0.9, 0], "components": [
    {"type": "CharacterController", "radius": 0.3, "height": 1.8}, {"type": "TriggerLog"}]}
]})";

class PhysicsComponentTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Types are set up before Start because the scene file refers to these components by name.
        RecordOf<TriggerLog>();
        PhysicsSystem::RegisterTypes();
        // The process id keeps test processes that run side by side out of each other's files.
        // Within one process each SetUp reuses the same path, which TearDown has emptied.
        dir = std::filesystem::temp_directory_path() /
              ("ph-physics-comp-" + std::to_string(::getpid()));
        std::filesystem::create_directories(dir / "scenes");
        // Each stream is a temporary that closes at the end of its statement, so both files are
        // fully written before the engine starts.
        std::ofstream(dir / "game.json") << R"({"firstScene": "Room"})";
        std::ofstream(dir / "scenes/Room.json") << kScene;
        Log::SetStdout(false);
        EngineOptions o;
        o.contentDir = dir.string();
        o.prefsPath = ":memory:";
        engine = std::make_unique<Engine>(o);
        engine->AddSystem(std::make_unique<PhysicsSystem>());
        ASSERT_TRUE(engine->Start());
        Frames(2);
        player = engine->Find("Player");
        zone = engine->Find("Zone");
    }
    void TearDown() override {
        // The engine goes first, while its content directory still exists and logging to stdout is
        // still off.
        engine.reset();
        Log::SetStdout(true);
        std::filesystem::remove_all(dir);
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) engine->Step(1.0 / 60);
    }
    std::vector<std::string>& ZoneLog() { return zone->GetComponent<TriggerLog>()->lines; }
    std::vector<std::string>& PlayerLog() { return player->GetComponent<TriggerLog>()->lines; }
    // Steps the engine after every move, so trigger hooks can fire along the way. At 0.1 per frame
    // the default 120 frames cover up to 12 units; going from 5 to 0 takes about 50, and the rest
    // are spent standing at the target.
    void WalkTo(float x, int frames = 120) {
        auto* cc = player->GetComponent<CharacterController>();
        for (int i = 0; i < frames; ++i) {
            float dx = x - player->Position().x;
            // Clamping the remaining distance avoids overshoot: with 0.04 left the move is 0.04,
            // not 0.1. The small downward part keeps the controller pressed to the floor.
            cc->Move(Vec3(std::clamp(dx, -0.1f, 0.1f), -0.05f, 0));
            Frames(1);
        }
    }

    std::filesystem::path dir;
    std::unique_ptr<Engine> engine;
    GameObject* player = nullptr;
    GameObject* zone = nullptr;
};

using Lines = std::vector<std::string>;

TEST_F(PhysicsComponentTest, WalkingInAndOutReachesBothObjectsOncePerPair) {
    WalkTo(0);
    // The player spends many frames inside the zone, so a single line shows that staying there
    // does not repeat the event.
    EXPECT_EQ(ZoneLog(), (Lines{"Enter:Player"}));
    EXPECT_EQ(PlayerLog(), (Lines{"Enter:Zone"}));
    WalkTo(5);
    EXPECT_EQ(ZoneLog(), (Lines{"Enter:Player", "Exit:Player"}));
    EXPECT_EQ(PlayerLog(), (Lines{"Enter:Zone", "Exit:Zone"}));
}

TEST_F(PhysicsComponentTest, TeleportingInAndOutCountsAsEnteringAndLeaving) {
    player->SetPosition(Vec3(0, 0.9f, 0));
    // One step after the jump must be enough, although the player never moved across the zone's
    // edge.
    Frames(1);
    EXPECT_EQ(ZoneLog(), (Lines{"Enter:Player"}));
    player->SetPosition(Vec3(5, 0.9f, 0));
    Frames(1);
    EXPECT_EQ(ZoneLog(), (Lines{"Enter:Player", "Exit:Player"}));
}

TEST_F(PhysicsComponentTest, DeactivatingOrRemovingOneSideTellsTheOtherItLeft) {
    struct Case {
        const char* what;
        // Read only when deactivatePlayer is false; with both flags false the zone is deactivated.
        bool removeZone;
        bool deactivatePlayer;
    };
    for (Case c : {Case{"zone deactivated", false, false}, Case{"zone removed", true, false},
                   Case{"player deactivated", false, true}}) {
        // The first pass tears down the room that gtest set up, and gtest's own TearDown clears
        // the last one, so the calls stay paired.
        TearDown();  // a fresh room for every case
        SetUp();
        player->SetPosition(Vec3(0, 0.9f, 0));
        Frames(1);
        // Without a recorded entry the exit checks below would mean nothing, so a failure here
        // ends the test.
        ASSERT_EQ(PlayerLog().size(), 1u) << c.what;
        if (c.deactivatePlayer) {
            player->SetActive(false);
            // No frame is stepped here: the zone must hear of the exit during SetActive itself.
            // The other branch allows one step.
            EXPECT_EQ(ZoneLog(), (Lines{"Enter:Player", "Exit:Player"})) << c.what;
        } else {
            if (c.removeZone)
                engine->Destroy(*zone);
            else
                zone->SetActive(false);
            Frames(1);
            // Checks the player's log, because the zone may have been destroyed and its pointer
            // must not be used again.
            EXPECT_EQ(PlayerLog(), (Lines{"Enter:Zone", "Exit:Zone"})) << c.what;
        }
    }
}

TEST_F(PhysicsComponentTest, RaysHitTriggersByDefaultAndCanPassThem) {
    // From z = 4 the ray meets the zone's face at z = 1 after 3 units, well before the wall.
    auto hit = Physics::Raycast(Vec3(0, 1, 4), Vec3(0, 0, -1), 20);
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->gameObject, zone);
    // The last argument, false, leaves triggers out, so the ray goes on to the wall: 4 + 5.9 =
    // 9.9.
    hit = Physics::Raycast(Vec3(0, 1, 4), Vec3(0, 0, -1), 20, false);
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->gameObject->name, "Wall");
    EXPECT_NEAR(hit->distance, 9.9f, 0.01f);
    // A length of 2 ends at z = 2, one unit short of the zone.
    EXPECT_FALSE(Physics::Raycast(Vec3(0, 1, 4), Vec3(0, 0, -1), 2));
}

TEST_F(PhysicsComponentTest, TheControllerStopsAtWallsAndCanBeSwitchedOffAndTeleported) {
    auto* cc = player->GetComponent<CharacterController>();
    player->SetPosition(Vec3(0, 0.9f, -3));
    for (int i = 0; i < 120; ++i) {
        // Unhindered, 120 moves of 0.2 would carry the player 24 units, far beyond the wall.
        cc->Move(Vec3(0, -0.05f, -0.2f));
        Frames(1);
    }
    // The centre has to stay one radius from the face, at -5.6; 0.05 of slack makes the limit
    // -5.65.
    EXPECT_GT(player->Position().z, -5.9f + 0.3f - 0.05f);  // stopped by the wall at z = -5.9
    EXPECT_TRUE(cc->isGrounded());
    cc->SetEnabled(false);
    EXPECT_FALSE(cc->Move(Vec3(0, 0, -5)));
    player->SetPosition(Vec3(0, 0.9f, -8));  // behind the wall, by hand
    cc->SetEnabled(true);
    cc->Move(Vec3(0, -0.05f, 0));
    // Once enabled again, the controller must carry on from the position set by hand, not from
    // where it stood when switched off.
    EXPECT_NEAR(player->Position().z, -8, 0.01f);
}

}  // namespace
}  // namespace ph::test
