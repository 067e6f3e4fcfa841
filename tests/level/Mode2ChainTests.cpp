// Mode2ChainTests.cpp -- mode 2's prank chains on the real townhouse content: each step is offered
// only when it is due, repeating a step never completes another task, and every level is won
// exactly once, whether through the task list, the pliers' delayed win or the call.
#include <cmath>
#include <string>
#include <vector>

#include "LevelFixture.h"
#include "characters/EnemyAI.h"
#include "level/CollectableObjects.h"
#include "platform/physics/Collider.h"
#include "platform/physics/FirstPersonController.h"
#include "platform/ui/Button.h"

namespace test {
namespace {

class Mode2ChainTest : public LevelFixture {
protected:
    void Start(int level) {
        m_level = level;
        Play(2, level);
    }
    std::string Base() const { return "Levels/Mode2/L" + std::to_string(m_level); }
    ph::GameObject* Prop(const std::string& path) {
        ph::GameObject* go = Find((Base() + "/Props/" + path).c_str());
        EXPECT_NE(go, nullptr) << path;
        return go;
    }
    // A named spot of the level's bot routes (Levels/Mode2/L<k>/Path/<name>).
    ph::Vec3 Spot(const std::string& name) {
        ph::GameObject* go = Find((Base() + "/Path/" + name).c_str());
        EXPECT_NE(go, nullptr) << name;
        return go ? go->Position() : ph::Vec3(0);
    }
    // Puts the player on the floor at a spot (a teleport) and lets physics see it.
    void StandAt(const std::string& spot) {
        Find("Player")->SetPosition(Spot(spot));
        Frames(2);
    }
    // Turns the player's eyes to the centre of the prop's collider and runs the aiming tick.
    void AimAt(ph::GameObject* prop) {
        ph::Vec3 at = prop->Position();
        if (auto* c = prop->GetComponent<ph::BoxCollider>())
            at = ph::Vec3(prop->WorldMatrix() * ph::Vec4(c->center, 1));
        Find("Player")->GetComponent<ph::FirstPersonController>()->LookAt(at);
        Frames(2);
    }
    bool Shown(const std::string& tool) { return Active(("HUD/Tools/" + tool).c_str()); }
    void Press(const std::string& tool) {
        ASSERT_TRUE(Shown(tool)) << tool << " is hidden";
        Find(("HUD/Tools/" + tool).c_str())->GetComponent<ph::Button>()->Press();
        Frames(1);
    }
    ph::GameObject* Target() { return CollectableObjects::instance.Get()->PickableObject.Get(); }
    // Whether aiming at the prop from where the player stands offers `tool` for that very prop.
    bool Offers(ph::GameObject* prop, const std::string& tool) {
        AimAt(prop);
        return Shown(tool) && Target() == prop;
    }
    // Win entries that reached the win sequence (each logs "win" once, the first also "winnn...").
    int WinSequences() {
        int n = 0;
        for (const std::string& line : Log()) n += line == "win";
        return n;
    }
    int m_level = 0;
};

// One step of a chain: where the player stands, the prop aimed at (none: standing there is the
// step, a zone), and the tool pressed (none: the zone alone completes it).
struct ChainStep {
    const char* stand;
    const char* prop;
    const char* tool;
};

enum class Finish { ByList, ByPliers, ByCall };

struct LevelChain {
    int level;
    std::vector<ChainStep> steps;
    Finish finish;
    double settleSeconds;  // from the last step to the open win panel
};

const std::vector<LevelChain>& LevelChains() {
    // clang-format off
    static const std::vector<LevelChain> chains = {
        {0, {{"BallStand", "BallSpot/Ball", "HandBtn"}, {"ChestStand", "ToyChest/ChestGlow", "HandBtn"}},
         Finish::ByList, 2 + 7.17 + 4},
        {1, {{"DiceStand", "Dice", "HandBtn"}, {"PotStand", "PlantPot", "HandBtn"}}, Finish::ByList, 2 + 10.09 + 4},
        {2, {{"DeskStand", "TeacherBook", "HandBtn"}, {"DeskStand", "BookStand", "HandBtn"}}, Finish::ByList, 2 + 4},
        {3, {{"OfficeEastBedroom", nullptr, nullptr}, {"ChairSpot", nullptr, "BirdNoiseBtn"}}, Finish::ByList, 2 + 4},
        {4, {{"BoxStand", "CableBox", "HandBtn"}, {"BoxStand", "Cables", "HandBtn"},
             {"DeskStand", "box with wire (1)", "PlierBtn"}},
         Finish::ByList, 2 + 9.53 + 4},
        {5, {{"TableStand", "KeyBoxLid", "HandBtn"}, {"TableStand", "KeyBox", "HandBtn"}, {"TankSpot", nullptr, nullptr}},
         Finish::ByList, 2 + 6.17 + 4},
        {6, {{"SofaStand", "Bag", "HandBtn"}, {"ShedSpot", nullptr, nullptr}, {"ShedSpot", "box with wire (1)", "PlierBtn"}},
         Finish::ByPliers, 7.21 + 5 + 4},
        {7, {{"PhoneStand", "phone", "HandBtn"}, {"DrawerStand", "DeskDrawer", "HandBtn"},
             {"DrawerStand", "DeskDrawer/Drawer/SimCard", "HandBtn"}, {"DrawerStand", "PhoneOnDesk", "HandBtn"}},
         Finish::ByCall, 4},
    };
    // clang-format on
    return chains;
}

// Before its turn a step's prop is never the hand's target and its zone reports nothing; in its
// turn it offers its tool and completes exactly one task; done again the way a player could (aim
// and press once more, step out of the zone and back in) it completes nothing more; and the
// level is won once, recorded as completed.
TEST_F(Mode2ChainTest, EveryStepIsOfferedOnlyInItsTurnAndCountsOnce) {
    for (const LevelChain& chain : LevelChains()) {
        Start(chain.level);
        const std::string at = "level " + std::to_string(chain.level);
        for (size_t i = 0; i < chain.steps.size(); ++i) {
            const ChainStep& step = chain.steps[i];
            const std::string where = at + " step " + std::to_string(i + 1);
            for (size_t j = i + 1; j < chain.steps.size(); ++j) {
                const ChainStep& later = chain.steps[j];
                StandAt(later.stand);
                if (later.prop) {
                    EXPECT_NE(Target(), Prop(later.prop))
                        << where << ": step " << j + 1 << " is offered early";
                }
                if (std::string(later.stand) != step.stand) {
                    EXPECT_EQ(Level().TaskNO, static_cast<int>(i))
                        << where << ": standing at step " << j + 1 << "'s spot";
                }
            }
            StandAt(step.stand);
            if (step.prop) {
                EXPECT_TRUE(Offers(Prop(step.prop), step.tool)) << where;
            } else if (step.tool) {
                EXPECT_TRUE(Shown(step.tool)) << where;
            }
            if (step.tool) Press(step.tool);
            ASSERT_EQ(Level().TaskNO, static_cast<int>(i + 1)) << where;
            // The same step again.
            if (chain.level == 7 && i + 1 == chain.steps.size())
                continue;  // see the desk-phone test
            Frames(3);
            if (step.prop) {
                if (Offers(Prop(step.prop), step.tool)) Press(step.tool);
            } else {
                StandAt("FrontIn");
                StandAt(step.stand);
                if (step.tool && Shown(step.tool)) Press(step.tool);
            }
            EXPECT_EQ(Level().TaskNO, static_cast<int>(i + 1))
                << where << ": a repeat completed another task";
        }
        const int tasks = static_cast<int>(Record().Tasks.size());
        switch (chain.finish) {
            case Finish::ByList: EXPECT_EQ(Level().TaskNO, tasks) << at; break;
            case Finish::ByPliers:
                EXPECT_EQ(Level().TaskNO, tasks - 1)
                    << at << ": the last task is left to the pliers' win";
                EXPECT_FALSE(Active("Countdown")) << at;
                Seconds(7.0);
                EXPECT_TRUE(Active("Player")) << at << ": the win comes 7.21 s after the cut";
                Seconds(0.4);
                EXPECT_FALSE(Active("Player")) << at;
                break;
            case Finish::ByCall:
                EXPECT_EQ(CollectableObjects::instance.Get()->TaskNo, 4) << at;
                EXPECT_EQ(Level().TaskNO, tasks - 1) << at << ": the last task is left to the call";
                Press("CallBtn");
                EXPECT_FALSE(Prop("WaitingLight")->activeSelf()) << at;
                break;
        }
        Seconds(chain.settleSeconds);
        EXPECT_EQ(WinSequences(), 1) << at << ": the win entry ran more than once";
        EXPECT_EQ(CountLogged("winnnnnnnnnnnnnnnnnnnn"), 1) << at;
        EXPECT_TRUE(Active("Panels/LevelCompletePanel")) << at;
        EXPECT_EQ(Manager().Gdata->M2LevelCompleted, chain.level + 1) << at;
        Shutdown();
        ClearLog();
    }
}

// Level 7: the call button is offered only once the card is in the phone (the call is the last
// task); pressed before, it neither completes a task nor sends the teacher off. The phone on the
// desk stays usable after the card went in, but the hand cannot tick the call's task: the level
// ends once, through the call.
TEST_F(Mode2ChainTest, LevelSevensCallIsOfferedAndActsOnlyInItsTurn) {
    Start(7);
    EXPECT_FALSE(Shown("CallBtn")) << "offered from the first frame";
    ph::GameObject* call = Find("HUD/Tools/CallBtn");
    call->SetActive(true);  // pressed even so, five times
    for (int i = 0; i < 5; ++i) call->GetComponent<ph::Button>()->Press();
    Seconds(3);
    EXPECT_EQ(Level().TaskNO, 0);
    EXPECT_TRUE(Active("Levels/Mode2/L7/Cast/Teacher")) << "an early call sent the teacher off";
    EXPECT_EQ(WinSequences(), 0);
    call->SetActive(false);
    const auto& steps = LevelChains().back().steps;
    for (size_t i = 0; i < steps.size(); ++i) {
        EXPECT_FALSE(Shown("CallBtn")) << "step " << i + 1;
        StandAt(steps[i].stand);
        AimAt(Prop(steps[i].prop));
        Press(steps[i].tool);
    }
    Frames(3);
    EXPECT_TRUE(Shown("CallBtn"));
    EXPECT_FALSE(Offers(Prop("PhoneOnDesk"), "HandBtn")) << "the hand is not the call's tool";
    Find("HUD/Tools/HandBtn")->SetActive(true);
    Press("HandBtn");
    EXPECT_EQ(Level().TaskNO, 4);
    Press("CallBtn");
    EXPECT_FALSE(Active("Countdown"));
    Seconds(6);
    EXPECT_EQ(WinSequences(), 1);
    EXPECT_EQ(Manager().Gdata->M2LevelCompleted, 8);
}

// Level 3: the bird-noise button is there only while the player stands by the bedroom chair,
// the noise ends the lesson (the teacher stops teaching), and stepping into the dining room, where
// the class is, loses at once.
TEST_F(Mode2ChainTest, LevelThreeOffersTheBirdNoiseOnlyByTheChairAndTheClassSeesIntruders) {
    Start(3);
    auto* teacher = Find("Levels/Mode2/L3/Cast/Teacher")->GetComponent<EnemyAI>();
    ASSERT_NE(teacher, nullptr);
    EXPECT_TRUE(teacher->TeachingChk);
    StandAt("OfficeEastBedroom");
    StandAt("ChairSpot");
    EXPECT_TRUE(Shown("BirdNoiseBtn"));
    StandAt("OfficeEastBedroom");
    EXPECT_FALSE(Shown("BirdNoiseBtn"));
    StandAt("ChairSpot");
    Press("BirdNoiseBtn");
    EXPECT_FALSE(teacher->TeachingChk);
    EXPECT_TRUE(Prop("Tweet")->activeSelf());
    EXPECT_TRUE(Prop("ClassLooks")->activeSelf());
    EXPECT_EQ(Level().TaskNO, 2);
    Shutdown();

    Start(3);
    StandAt("DiningDoorHall");
    EXPECT_FALSE(Ui().alreadyLost());
    StandAt("ClassDoor");
    EXPECT_TRUE(Ui().alreadyLost());
    EXPECT_EQ(Level().TaskNO, 0);
}

}  // namespace
}  // namespace test
