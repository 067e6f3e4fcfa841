// HouseLookTests.cpp -- the house pieces that move: front doors that swing open for whoever
// comes near and shut behind them, and roofs that step aside for the views from above.
#include "LevelFixture.h"
#include "level/Roof.h"
#include "level/SwingDoor.h"
#include "platform/core/Input.h"

namespace test {
namespace {

class HouseLookTest : public LevelFixture {
protected:
    SwingDoor& Door(const char* path) {
        ph::GameObject* go = Find(path);
        EXPECT_NE(go, nullptr) << path;
        auto* door = go ? go->GetComponent<SwingDoor>() : nullptr;
        EXPECT_NE(door, nullptr) << path;
        return *door;
    }
    // Walks straight ahead (towards -z: every level starts facing its house) until the player
    // is past `z`, for at most 15 s; false if it never got there.
    bool WalkPast(float z) {
        ph::GameObject* player = Find("Player");
        engine->input().moveAxis = ph::Vec2(0, 1);
        double until = engine->clock().unscaledTime + 15;
        while (player->Position().z > z && engine->clock().unscaledTime < until) engine->Step(dt);
        engine->input().moveAxis = ph::Vec2(0);
        return player->Position().z <= z;
    }
};

// Each house's front door is shut while nobody is near (the player waits out of sight during
// the opening shot), swings open as the player walks up to it and shuts again once the player
// has walked on into the house. Every level starts facing the house, a few metres from its door.
TEST_F(HouseLookTest, AFrontDoorOpensForThePlayerAndShutsBehind) {
    const struct {
        const char* name;
        int mode, level;
        const char* leaf;
        float doorZ;   // where the front wall stands
        bool walksOn;  // the hall runs on far enough to leave the door behind
    } cases[] = {
        {"the mansion", 0, 1, "M0_Env/Doors/Door 0A", 10, true},
        {"the cottage", 1, 0, "M1_Env/Doors/Door 0B", 8, false},  // the television is in the way
        {"the townhouse", 2, 2, "M2_Env/Doors/Door 0A", 10, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        OpenLevel(c.mode, c.level);
        Seconds(1);
        EXPECT_EQ(Door(c.leaf).OpenAmount(), 0.0f) << "open during the opening shot";
        Ui().SkipBtnClick();
        // running, the player is a metre from the door a moment after it starts to open
        ASSERT_TRUE(WalkPast(c.doorZ + 1.0f));
        EXPECT_GT(Door(c.leaf).OpenAmount(), 0.8f) << "shut in front of the player";
        if (c.walksOn) {
            ASSERT_TRUE(WalkPast(c.doorZ - 4.5f));
            Seconds(0.8);
            EXPECT_EQ(Door(c.leaf).OpenAmount(), 0.0f) << "left open behind the player";
        }
        Shutdown();
        ClearLog();
    }
}

// The roof is hidden while the opening shot looks down into the house, there once play has
// started and the view is the player's.
TEST_F(HouseLookTest, TheRoofHidesWhileTheCameraLooksDown) {
    const struct {
        const char* name;
        int mode, level;
        const char* roof;
    } cases[] = {
        {"the mansion", 0, 3, "M0_Env/Roof"},
        {"the cottage", 1, 2, "M1_Env/Roof"},
        {"the townhouse", 2, 0, "M2_Env/Roof"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        OpenLevel(c.mode, c.level);
        Frames(2);
        ph::GameObject* roof = Find(c.roof);
        ASSERT_NE(roof, nullptr);
        ASSERT_GT(roof->ChildCount(), 0u);
        EXPECT_FALSE(roof->GetChild(0)->activeSelf()) << "over the opening shot";
        Ui().SkipBtnClick();
        Frames(2);
        for (size_t i = 0; i < roof->ChildCount(); ++i)
            EXPECT_TRUE(roof->GetChild(i)->activeSelf()) << "missing in play: slope " << i;
        Shutdown();
        ClearLog();
    }
}

}  // namespace
}  // namespace test
