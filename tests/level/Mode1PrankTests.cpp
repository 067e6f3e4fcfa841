// Mode1PrankTests.cpp -- mode 1's prank chains on the real cottage content: the zones report once
// from any approach, a used prop leaves nothing the hand can use twice, and the wins that do not
// come through the task list come once.
#include <cmath>

#include "LevelFixture.h"
#include "level/CollectableObjects.h"
#include "platform/physics/Collider.h"
#include "platform/physics/FirstPersonController.h"
#include "platform/ui/Button.h"

namespace test {
namespace {

struct Spot {
    float x, z;
};

class Mode1PrankTest : public LevelFixture {
protected:
    ph::GameObject* Prop(const std::string& path) {
        ph::GameObject* go =
            Find(("Levels/Mode1/L" + std::to_string(Manager().LevelSelected) + "/Props/" + path)
                     .c_str());
        EXPECT_NE(go, nullptr) << path;
        return go;
    }
    ph::GameObject* Player() { return Find("Player"); }
    // Puts the player on the floor at a spot (a teleport) and lets physics see it.
    void StandAt(Spot s) {
        Player()->SetPosition(ph::Vec3(s.x, 0, s.z));
        Frames(2);
    }
    // Walks in a straight line at walking speed (3.5 m/s), one frame per step, so every trigger
    // on the way is entered in its own order.
    void WalkTo(Spot s) {
        const float step = 3.5f * static_cast<float>(dt);
        for (int i = 0; i < 2000; ++i) {
            ph::Vec3 p = Player()->Position();
            ph::Vec3 to(s.x - p.x, 0, s.z - p.z);
            float d = std::sqrt(to.x * to.x + to.z * to.z);
            if (d < 0.01f) break;
            Player()->SetPosition(p + to * (std::min(step, d) / d));
            Frames(1);
            OnStep();
        }
        Frames(1);
    }
    virtual void OnStep() {}
    // Turns the player's eyes to a point of the prop's collider box (`corner` -1..1 per axis
    // from its centre; the centre by default) and runs the aiming tick.
    void AimAt(ph::GameObject* prop, ph::Vec3 corner = ph::Vec3(0)) {
        ph::Vec3 at = prop->Position();
        if (auto* c = prop->GetComponent<ph::BoxCollider>())
            at = ph::Vec3(prop->WorldMatrix() * ph::Vec4(c->center + 0.5f * c->size * corner, 1));
        Player()->GetComponent<ph::FirstPersonController>()->LookAt(at);
        Frames(2);
    }
    bool Shown(const char* button) { return Active((std::string("HUD/Tools/") + button).c_str()); }
    void Press(const char* button) {
        ASSERT_TRUE(Shown(button)) << button << " is hidden";
        Find((std::string("HUD/Tools/") + button).c_str())->GetComponent<ph::Button>()->Press();
        Frames(1);
    }
    void Use(const char* prop, Spot from) {
        StandAt(from);
        AimAt(Prop(prop));
        Press("HandBtn");
    }
    ph::GameObject* Target() { return CollectableObjects::instance.Get()->PickableObject.Get(); }
};

// Level 0: the remote's RemoteMarker reaches a metre further than its Pushpin, so walking up to
// the remote from any side finds it (a task, the songs button) before picking it up (a task,
// both zones gone). Walking back and forth afterwards reports nothing more.
class RemoteApproach : public Mode1PrankTest {
protected:
    void OnStep() override {
        int n = Level().TaskNO;
        if (n == 1 && firstAt < 0)
            firstAt = stepNo, pushpinWhenFound = Prop("RemoteSpot/Pushpin")->activeSelf();
        ++stepNo;
    }
    int stepNo = 0, firstAt = -1;
    bool pushpinWhenFound = false;
};

TEST_F(RemoteApproach, TheRemoteIsFoundBeforeItIsPickedUpFromEverySide) {
    const struct {
        const char* side;
        Spot from;
    } cases[] = {
        {"front", {100.8f, -2.5f}},     {"west", {97.6f, -5.6f}},        {"east", {103.5f, -5.6f}},
        {"front-west", {98.2f, -3.4f}}, {"front-east", {103.4f, -3.2f}},
    };
    for (const auto& c : cases) {
        Play(1, 0);
        stepNo = 0, firstAt = -1, pushpinWhenFound = false;
        StandAt(c.from);
        WalkTo({100.8f, -5.5f});
        EXPECT_GE(firstAt, 0) << c.side;
        EXPECT_TRUE(pushpinWhenFound)
            << c.side << ": the remote was found with its Pushpin still there";
        EXPECT_EQ(Level().TaskNO, 2) << c.side;
        EXPECT_FALSE(Prop("RemoteSpot/Pushpin")->activeSelf()) << c.side;
        Seconds(1.2);
        EXPECT_GT(Find("Panels/RemotePanel")->localScale().x, 0.9f)
            << c.side << ": the remote panel is up";
        WalkTo(c.from);
        WalkTo({100.8f, -5.5f});
        EXPECT_EQ(Level().TaskNO, 2) << c.side << ": the remote spot reported again";
        Shutdown();
    }
}

TEST_F(Mode1PrankTest, TheSpeakerSpotReportsOnceAndLeavesTheSpeaker) {
    Play(1, 0);
    StandAt({98.3f, 6.5f});
    WalkTo({98.3f, 4.4f});
    EXPECT_EQ(Level().TaskNO, 1);
    EXPECT_FALSE(Prop("SpeakerSpot/Pushpin")->activeSelf());
    ph::Vec3 speaker = Prop("Speaker")->Position();
    EXPECT_NEAR(speaker.x, 98.3f, 1e-4);
    EXPECT_NEAR(speaker.y, 0.0f, 1e-4) << "the speaker stands on the spot";
    WalkTo({98.3f, 6.5f});
    WalkTo({98.3f, 4.4f});
    EXPECT_EQ(Level().TaskNO, 1);
}

// The songs button is offered, and ends level 0, only once the remote is picked up (its task is
// the list's last, one longer than the three completions before it, so the list never starts a
// second win); found but not yet picked up, or with the speaker not set up, it does nothing.
TEST_F(Mode1PrankTest, SongsWinsLevelZeroOnceOnlyInItsTurn) {
    const struct {
        const char* done;
        bool speaker;
        bool wins;
    } cases[] = {{"the remote only", false, false}, {"speaker and remote", true, true}};
    ph::GameObject* songs = nullptr;
    for (const auto& c : cases) {
        Play(1, 0);
        songs = Find("HUD/Tools/PlaySongsBtn");
        EXPECT_FALSE(songs->activeSelf()) << c.done << ": offered before its turn";
        if (c.speaker) {
            StandAt({98.3f, 6.5f});
            WalkTo({98.3f, 4.4f});
        }
        StandAt({100.8f, -2.5f});
        WalkTo({100.8f, -5.5f});
        EXPECT_EQ(Level().TaskNO, c.speaker ? 3 : 2) << c.done;
        EXPECT_LT(Level().TaskNO, static_cast<int>(Record().Tasks.size())) << c.done;
        Seconds(1.5);
        EXPECT_EQ(songs->activeSelf(), c.wins) << c.done;
        songs->SetActive(true);  // pressed even so
        songs->GetComponent<ph::Button>()->Press();
        Seconds(8);
        EXPECT_EQ(CountLogged("winnnnnnnnnnnnnnnnnnnn"), c.wins ? 1 : 0) << c.done;
        EXPECT_EQ(CountLogged("win"), c.wins ? 2 : 0)
            << c.done << ": one win entry (\"win\" and \"winnn...\")";
        EXPECT_EQ(Manager().Gdata->M1LevelCompleted, c.wins ? 1 : 0) << c.done;
        Shutdown();
        ClearLog();
    }
}

// Levels 5 and 6: the wire box sits right behind what the second hand use hides, so wherever the
// player stood, the next aiming tick holds the box: pliers shown, hand hidden (no hand use can
// slip in before the cut).
TEST_F(Mode1PrankTest, TheWireBoxTakesTheAimWhereTheHiddenPropWas) {
    // clang-format off
    const struct {
        int level;
        const char *first, *second;
        Spot spots[4];
    } cases[] = {
        {5, "FuseBoxCover", "Fuse", {{106.5f, -6.6f}, {105.8f, -6.7f}, {107.3f, -6.7f}, {106.4f, -5.6f}}},
        {6, "CabinetDoor", "CableCover", {{89.5f, -2.2f}, {89.4f, -1.5f}, {89.4f, -2.9f}, {90.3f, -2.2f}}},
    };
    // clang-format on
    for (const auto& c : cases) {
        for (Spot s : c.spots) {
            Play(1, c.level);
            Use(c.first, s);
            Use(c.second, s);
            EXPECT_EQ(Level().TaskNO, 2);
            Frames(1);
            ph::GameObject* target = Target();
            ASSERT_NE(target, nullptr);
            EXPECT_EQ(target->name, "box with wire (1)") << c.level << " at " << s.x << "," << s.z;
            EXPECT_TRUE(Shown("PlierBtn")) << c.level << " at " << s.x << "," << s.z;
            EXPECT_FALSE(Shown("HandBtn")) << c.level << " at " << s.x << "," << s.z;
            Shutdown();
        }
    }
}

// After the cut nothing in levels 5 and 6 gives the pliers back, and in level 6 nothing gives
// the hand either: the cut is the last thing the player does before the delayed win.
TEST_F(Mode1PrankTest, AfterTheCutTheWireBoxIsSpent) {
    for (int level : {5, 6}) {
        Play(1, level);
        Spot at = level == 5 ? Spot{106.5f, -6.6f} : Spot{89.5f, -2.2f};
        Use(level == 5 ? "FuseBoxCover" : "CabinetDoor", at);
        Use(level == 5 ? "Fuse" : "CableCover", at);
        Frames(1);
        Press("PlierBtn");
        EXPECT_EQ(Level().TaskNO, 3) << level;
        AimAt(Prop("box with wire (1)"));
        EXPECT_FALSE(Shown("PlierBtn")) << level;
        EXPECT_FALSE(Shown("HandBtn")) << level;
        if (level == 6) {
            ph::GameObject* props = Record().PropContainer.Get();
            for (size_t k = 0; k < props->ChildCount(); ++k) {
                ph::GameObject* p = props->GetChild(k);
                if (!p->activeSelf()) continue;
                AimAt(p);
                EXPECT_FALSE(Shown("HandBtn"))
                    << "level 6 prop " << k << " (" << p->name << ") takes the hand";
            }
        }
        Shutdown();
    }
}

TEST_F(Mode1PrankTest, LevelSixWinsOnceSevenSecondsAfterTheCut) {
    Play(1, 6);
    Use("CabinetDoor", {89.5f, -2.2f});
    Use("CableCover", {89.5f, -2.2f});
    Frames(1);
    Press("PlierBtn");
    EXPECT_FALSE(Active("Countdown"));
    EXPECT_EQ(Level().TaskNO, 3);
    EXPECT_EQ(Ui().TaskText.Get()->text, "Get away");
    Seconds(7.0);
    EXPECT_FALSE(Logged("winnnnnnnnnnnnnnnnnnnn"));
    Seconds(6.0);
    EXPECT_EQ(CountLogged("winnnnnnnnnnnnnnnnnnnn"), 1);
    EXPECT_EQ(CountLogged("win"), 2);
    EXPECT_EQ(Level().TaskNO, 3);
}

// Level 7: the alarm lid closes over the bin's opening, so from anywhere round the bin the aim
// lands on the lid (pliers) and the lit firecracker cannot be dropped twice.
TEST_F(Mode1PrankTest, TheAlarmLidCoversTheBinFromEverySide) {
    Play(1, 7);
    Use("Firecracker", {90.2f, 6.5f});
    Use("matchbox", {90.2f, 6.5f});
    EXPECT_TRUE(Active("Player/Eyes/HeldItem"));
    Frames(1);
    EXPECT_FALSE(Shown("PlierBtn")) << "the stove top takes the aim once the matchbox is gone";
    Use("BinOpening", {97.5f, -6.5f});
    EXPECT_EQ(Level().TaskNO, 3);
    EXPECT_FALSE(Active("Player/Eyes/HeldItem"));
    for (Spot s :
         {Spot{97.5f, -6.5f}, Spot{96.7f, -6.1f}, Spot{97.6f, -7.4f}, Spot{97.3f, -5.5f}}) {
        StandAt(s);
        for (ph::Vec3 corner :
             {ph::Vec3(0), ph::Vec3(0.95f, 0.95f, 0.95f), ph::Vec3(-0.95f, 0.95f, 0.95f),
              ph::Vec3(0.95f, 0.95f, -0.95f), ph::Vec3(-0.95f, 0.95f, -0.95f),
              ph::Vec3(0.95f, -0.95f, 0.95f), ph::Vec3(-0.95f, -0.95f, 0.95f)}) {
            AimAt(Prop("BinOpening"), corner);
            ph::GameObject* target = Target();
            ASSERT_NE(target, nullptr);
            EXPECT_EQ(target->name, "box with wire (1)")
                << s.x << "," << s.z << " corner " << corner.x << "," << corner.z;
            EXPECT_FALSE(Shown("HandBtn")) << s.x << "," << s.z;
            EXPECT_TRUE(Shown("PlierBtn")) << s.x << "," << s.z;
        }
    }
    Press("PlierBtn");
    EXPECT_EQ(Level().TaskNO, 4);
    EXPECT_FALSE(Active("Countdown"));
}

}  // namespace
}  // namespace test
