// Mode0ChainTests.cpp -- mode 0's prank chains on the real level scene: each step is offered by
// aiming and completes its task, no used or later prop can be used out of turn, and each level
// is won exactly once.
#include <set>
#include <string>
#include <vector>

#include "LevelFixture.h"
#include "level/CollectableObjects.h"
#include "platform/physics/CharacterController.h"
#include "platform/physics/Collider.h"
#include "platform/physics/FirstPersonController.h"
#include "platform/ui/Button.h"

namespace test {
namespace {

constexpr const char* kWin = "winnnnnnnnnnnnnnnnnnnn";

enum class Tool { Hand, Pliers };

struct Step {
    const char* prop;  // under the level's props
    Tool tool;
    ph::Vec3 stand;  // where the player stands to aim at it
};

struct Chain {
    int level;
    bool anyOrder;  // the steps are independent (one hand row per prop)
    std::vector<Step> steps;
    int listLength;   // tasks in the level's list
    double winAfter;  // seconds from the last step to the win sequence
};

const std::vector<Chain>& Chains() {
    // clang-format off
    static const std::vector<Chain> chains = {
        {1, true, {{"usb", Tool::Hand, {3.5f, 0, 8.3f}}, {"glass", Tool::Hand, {-10, 0, 5}},
                   {"Salt", Tool::Hand, {9, 0, 3.6f}}}, 3, 2 + 5.46},
        {2, false, {{"Drawer", Tool::Hand, {0, 0, -5.8f}}, {"DrawerInside", Tool::Hand, {0, 0, -5.8f}}}, 2, 2 + 5.32},
        {3, false, {{"Plant", Tool::Hand, {-10, 0, 5}}, {"PlantOnSofa", Tool::Hand, {-12, 0, 7.5f}}}, 2, 2},
        {4, false, {{"CupboardDoor", Tool::Hand, {-8, 0, -8}}, {"Boxes", Tool::Hand, {-8, 0, -8}},
                    {"box with wire (1)", Tool::Pliers, {-8, 0, -8}}}, 3, 2},
        {5, false, {{"GiftLid", Tool::Hand, {9, 0, 3.6f}}, {"ConfettiCannon", Tool::Hand, {9, 0, 3.6f}},
                    {"ConfettiCannon/box with wire (1)", Tool::Pliers, {9, 0, 3.6f}}}, 3, 2},
        {6, false, {{"PanelCover", Tool::Hand, {13, 0, -1.4f}}, {"FusePanel", Tool::Hand, {13, 0, -1.4f}},
                    {"FusePanel/box with wire (1)", Tool::Pliers, {13, 0, -1.4f}}}, 4, 7.21},
        {7, false, {{"WardrobeKey", Tool::Hand, {-12, 0, -7.4f}}, {"Keyhole", Tool::Hand, {7, 0, -7.8f}}}, 2, 2},
    };
    // clang-format on
    return chains;
}

class Mode0ChainTest : public LevelFixture {
protected:
    ph::GameObject* Prop(int level, const std::string& rel) {
        return Find(("Levels/Mode0/L" + std::to_string(level) + "/Props/" + rel).c_str());
    }
    // Puts the player at `at` (feet) and turns the view to `point`; two frames let the aim run.
    void AimFrom(const ph::Vec3& at, const ph::Vec3& point) {
        ph::GameObject* player = Find("Player");
        auto* body = player->GetComponent<ph::CharacterController>();
        body->SetEnabled(false);
        player->SetPosition(at);
        body->SetEnabled(true);
        player->GetComponent<ph::FirstPersonController>()->LookAt(point);
        Frames(2);
    }
    // The centre of an object's collider, where a player aims at it.
    static ph::Vec3 AimPoint(const ph::GameObject& go) {
        for (const auto& c : go.Components())
            if (auto* col = dynamic_cast<ph::Collider*>(c.get()))
                return ph::Vec3(go.WorldMatrix() * ph::Vec4(col->center, 1));
        return go.Position();
    }
    void RunTo(double gameTime) {
        while (engine->clock().time < gameTime) engine->Step(dt);
    }
    bool Shown(const ph::Ref<ph::Button>& b) { return b.Get()->gameObject()->activeSelf(); }
    ph::GameObject* Target() {
        return Find("Player/Eyes")->GetComponent<CollectableObjects>()->PickableObject.Get();
    }
    // Every usable prop of the level in play now.
    std::vector<ph::GameObject*> Usable(int level) {
        std::vector<ph::GameObject*> out;
        std::vector<ph::GameObject*> todo{
            Find(("Levels/Mode0/L" + std::to_string(level) + "/Props").c_str())};
        while (!todo.empty()) {
            ph::GameObject* go = todo.back();
            todo.pop_back();
            if (!go->activeInHierarchy()) continue;
            if (go->tag == "Collectable" || go->tag == "Interactables") out.push_back(go);
            for (size_t i = 0; i < go->ChildCount(); ++i) todo.push_back(go->GetChild(i));
        }
        return out;
    }
};

TEST_F(Mode0ChainTest, EachStepIsOfferedByAimingAndNothingCanBeUsedOutOfTurn) {
    for (const Chain& c : Chains()) {
        Play(0, c.level);
        ClearLog();
        ASSERT_EQ(Record().Tasks.size(), static_cast<size_t>(c.listLength)) << "level " << c.level;
        double lastPress = 0;
        for (size_t i = 0; i < c.steps.size(); ++i) {
            const Step& s = c.steps[i];
            std::string at = "level " + std::to_string(c.level) + " step " + std::to_string(i + 1) +
                             " (" + s.prop + ")";
            ph::GameObject* prop = Prop(c.level, s.prop);
            ASSERT_NE(prop, nullptr) << at;
            AimFrom(s.stand, AimPoint(*prop));
            ASSERT_EQ(Target(), prop) << at;
            const auto& tool = s.tool == Tool::Hand ? Ui().HandBtn : Ui().PlierBtn;
            const auto& other = s.tool == Tool::Hand ? Ui().PlierBtn : Ui().HandBtn;
            ASSERT_TRUE(Shown(tool)) << at;
            EXPECT_FALSE(Shown(other)) << at;
            ASSERT_TRUE(tool.Get()->Press()) << at;
            lastPress = engine->clock().time;
            Frames(1);
            EXPECT_EQ(Level().TaskNO, static_cast<int>(i + 1)) << at;

            // What the aim may offer now: the next step's prop (or any unused one where the
            // steps are independent); nothing once the chain is done.
            std::set<ph::GameObject*> allowed;
            for (size_t j = i + 1; j < c.steps.size() && (j == i + 1 || c.anyOrder); ++j)
                allowed.insert(Prop(c.level, c.steps[j].prop));
            for (const Step& from : c.steps) {
                for (ph::GameObject* u : Usable(c.level)) {
                    AimFrom(from.stand,
                            from.stand + ph::Vec3(0.01f, -1, 0));  // the floor: buttons off
                    AimFrom(from.stand, AimPoint(*u));
                    if (!Shown(Ui().HandBtn) && !Shown(Ui().PlierBtn)) continue;
                    EXPECT_TRUE(allowed.count(Target()))
                        << at << ": aiming at " << u->Path() << " offers "
                        << (Target() ? Target()->Path() : "nothing");
                }
            }
        }
        EXPECT_EQ(Level().TaskNO, static_cast<int>(c.steps.size())) << "level " << c.level;
        ASSERT_LT(engine->clock().time, lastPress + c.winAfter - 0.2)
            << "level " << c.level << ": checks too slow";
        RunTo(lastPress + c.winAfter - 0.1);
        EXPECT_FALSE(Logged(kWin)) << "level " << c.level << " won early";
        RunTo(lastPress + c.winAfter + 0.1);
        EXPECT_EQ(CountLogged(kWin), 1) << "level " << c.level;
        Seconds(8);
        EXPECT_EQ(CountLogged(kWin), 1) << "level " << c.level << " won twice";
        EXPECT_FALSE(Ui().alreadyLost()) << "level " << c.level;
        Shutdown();
    }
}

}  // namespace
}  // namespace test
