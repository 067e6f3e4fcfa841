// ToolTurnTests.cpp -- a tool acts, and is offered, only while the task it finishes is the
// current one, in every level.
#include <string>

#include "LevelFixture.h"
#include "level/CollectableObjects.h"
#include "level/LevelTools.h"
#include "platform/ui/Button.h"

namespace test {
namespace {

class ToolTurnTest : public LevelFixture {
protected:
    ph::GameObject* Tool(const char* name) {
        return Find((std::string("HUD/Tools/") + name).c_str());
    }
    // Presses a tool button even where the game hides it (as a stale tap or a script could).
    void PressAnyway(const char* name) {
        Tool(name)->SetActive(true);
        Tool(name)->GetComponent<ph::Button>()->Press();
        Frames(1);
    }
    void Hold(const char* prop) { CollectableObjects::instance.Get()->PickableObject = Find(prop); }
};

TEST_F(ToolTurnTest, EveryLevelNamesTheToolOfEachOfItsTasks) {
    for (int mode = 0; mode < 3; ++mode) {
        for (int level = 0; level < 8; ++level) {
            Play(mode, level);
            EXPECT_EQ(LevelTools::Turns(mode, level).size(), Record().Tasks.size())
                << mode << "/" << level;
            Shutdown();
        }
    }
}

// At the start of every level the pliers, the call, the songs and the bird noise are either the
// first task's tool or hidden, and pressed anyway they complete nothing and end nothing.
TEST_F(ToolTurnTest, AToolOutOfItsTurnIsNotOfferedAndDoesNothing) {
    const struct {
        const char* button;
        char letter;
    } tools[] = {{"PlierBtn", 'P'}, {"CallBtn", 'C'}, {"PlaySongsBtn", 'S'}, {"BirdNoiseBtn", 'B'}};
    for (int mode = 0; mode < 3; ++mode) {
        for (int level = 0; level < 8; ++level) {
            const std::string at = std::to_string(mode) + "/" + std::to_string(level);
            Play(mode, level);
            const char first = LevelTools::Turns(mode, level).front();
            for (const auto& t : tools) {
                if (t.letter == first) continue;
                EXPECT_FALSE(Tool(t.button)->activeSelf()) << at << " " << t.button << " offered";
            }
            for (const auto& t : tools) {
                if (t.letter == first) continue;
                for (int i = 0; i < 3; ++i) PressAnyway(t.button);
            }
            Seconds(8.5);  // past the pliers' delayed win
            EXPECT_EQ(Level().TaskNO, 0) << at;
            EXPECT_EQ(Ui().result(), std::string("open")) << at;
            EXPECT_TRUE(Active("Countdown")) << at << ": a tool stopped the clock";
            Shutdown();
            ClearLog();
        }
    }
}

// Rows that leave the hand button on screen (mode 0 level 1, mode 2 levels 0 to 2) untag or hide
// what they used: pressing again with that prop still in hand completes nothing.
TEST_F(ToolTurnTest, TheHandDoesNothingWithAUsedPropStillInHand) {
    const struct {
        int mode, level;
        const char* prop;
    } cases[] = {
        {0, 1, "Levels/Mode0/L1/Props/usb"},
        {2, 0, "Levels/Mode2/L0/Props/BallSpot/Ball"},
        {2, 1, "Levels/Mode2/L1/Props/Dice"},
        {2, 2, "Levels/Mode2/L2/Props/TeacherBook"},
    };
    for (const auto& c : cases) {
        const std::string at = std::to_string(c.mode) + "/" + std::to_string(c.level);
        Play(c.mode, c.level);
        ASSERT_NE(Find(c.prop), nullptr) << c.prop;
        Hold(c.prop);
        PressAnyway("HandBtn");
        EXPECT_EQ(Level().TaskNO, 1) << at;
        for (int i = 0; i < 3; ++i) PressAnyway("HandBtn");
        EXPECT_EQ(Level().TaskNO, 1) << at << ": a press with the used prop completed another task";
        Seconds(3);
        EXPECT_EQ(Ui().result(), std::string("open")) << at;
        Shutdown();
    }
}

}  // namespace
}  // namespace test
