// PlotEdgeTests.cpp -- the ground of each house is walled in where it ends, and a player below
// the ground is put back at the level's start.
#include "LevelFixture.h"
#include "platform/core/Input.h"

namespace test {
namespace {

class PlotEdgeTest : public LevelFixture {
protected:
    ph::GameObject& Player() { return *Find("Player"); }
    // Walks with a steady stick for `seconds`; returns the lowest height the player reached.
    float Walk(ph::Vec2 stick, double seconds) {
        engine->input().moveAxis = stick;
        float lowest = Player().Position().y;
        double until = engine->clock().unscaledTime + seconds;
        while (engine->clock().unscaledTime < until) {
            engine->Step(dt);
            lowest = std::min(lowest, Player().Position().y);
        }
        engine->input().moveAxis = ph::Vec2(0);
        return lowest;
    }
};

// The ways off each plot a player finds first: backwards off the mansion's porch and the
// cottage's doorstep (and sideways off both), and past every side of the townhouse's street.
TEST_F(PlotEdgeTest, WalkingToTheEndOfTheGroundMeetsAnInvisibleWall) {
    struct Case {
        const char* name;
        int mode, level;
        ph::Vec2 stick;  // x: right, y: forward (every level starts facing the house, -z)
        float seconds;
    };
    const Case cases[] = {
        {"backwards off the mansion porch", 0, 1, {0, -1}, 4},
        {"left off the mansion porch", 0, 3, {-1, 0}, 4},
        {"right and back off the mansion porch", 0, 5, {0.7f, -0.7f}, 5},
        {"backwards off the cottage doorstep", 1, 0, {0, -1}, 4},
        {"right off the cottage doorstep", 1, 4, {1, 0}, 4},
        {"backwards past the street", 0, 0, {0, -1}, 6},
        {"left along the street", 0, 0, {-1, 0}, 14},
        {"right along the street", 0, 0, {1, 0}, 14},
        {"back and left out of the street's corner", 0, 0, {-0.7f, -0.7f}, 16},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Play(c.mode, c.level);
        float lowest = Walk(c.stick, c.seconds);
        EXPECT_GT(lowest, -0.3f) << "the player left the ground";
        EXPECT_FALSE(Logged("fell off the plot"));
        Shutdown();
        ClearLog();
    }
}

// Back at the level's start, or at the mansion's entry once level 0 of mode 0 has gone in (its
// street start lies in the townhouse, hidden by then).
TEST_F(PlotEdgeTest, APlayerBelowTheGroundIsPutBackAtTheLevelStart) {
    const struct {
        int mode, level;
        bool enter;
        const char* spot;
    } cases[] = {
        {2, 4, false, "Levels/Mode2/L4/PlayerPos"},
        {0, 0, true, "Spots/MansionEnter"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.spot);
        Play(c.mode, c.level);
        if (c.enter) {  // what the front door's zone does
            Level().M0_Env.Get()->SetActive(true);
            Level().M2_Env.Get()->SetActive(false);
            Level().EnterMansion();
        }
        Walk({0, 1}, 1);  // away from the start
        // Somewhere under the void past the street.
        Player().SetPosition(ph::Vec3(240, -30, 40));
        Frames(2);
        EXPECT_TRUE(Logged("the player fell off the plot; back at the level's start"));
        ph::Vec3 at = Player().Position(), start = Find(c.spot)->Position();
        EXPECT_NEAR(at.x, start.x, 0.05);
        EXPECT_NEAR(at.z, start.z, 0.05);
        EXPECT_GT(at.y, -0.3f);
        Seconds(1);
        EXPECT_GT(Player().Position().y, -0.3f) << "standing, not falling on with the old speed";
        EXPECT_EQ(CountLogged("fell off the plot"), 1);
        Shutdown();
        ClearLog();
    }
}

}  // namespace
}  // namespace test
