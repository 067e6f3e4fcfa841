// StealthTests.cpp -- the Stealth teachers: sight in a cone that walls, closed doors and tall
// furniture block, hearing by the player's pace, alertness that rises and decays through
// suspicion and chase, the teacher's behaviour in each state, the setting itself, and the marks,
// vignette and banner the player sees.
#include "CharacterFixture.h"
#include "characters/CharacterSteps.h"
#include "characters/CharacterWay.h"
#include "characters/EnemyAI.h"
#include "characters/TeacherAI.h"
#include "characters/TeacherSenses.h"
#include "level/StealthHud.h"
#include "platform/prefs/Prefs.h"
#include "platform/ui/Text.h"

namespace test {
namespace {

using Senses = characters::TeacherSenses;
using Alert = Senses::Alert;
constexpr float kRun = 3.5f;  // the player's full pace

// Rooms A and B of the fixture with a door in the doorway (opening turns it out of the way), a
// 2 m wardrobe and a 0.9 m sofa in room A, and the player with eyes 1.6 m above its feet.
std::vector<std::string> StealthLevel(const std::vector<std::string>& cast, bool hud = false) {
    std::vector<std::string> o = ph::navscene::Level();
    o.push_back(R"({"name": "Door", "tag": "Doors", "position": [6, 0, 2.5], "components": [
        {"type": "BoxCollider", "center": [0, 1.1, 0.5], "size": [0.1, 2.2, 1.0]},
        {"type": "Marker_PropHandler", "DoorAxis": [0, 90, 0]}]})");
    o.push_back(Box("Wardrobe", {3.5f, 0, 0.3f}, {4.0f, 2.0f, 1.7f}));
    o.push_back(Box("Sofa", {3.5f, 0, 4.2f}, {4.0f, 0.9f, 5.2f}));
    o.push_back(R"({"name": "Manager", "components": [{"type": "GameManager"}]})");
    o.push_back(R"({"name": "Route", "children": [)" + Point("P0", {1, 0, 2}) + ", " +
                Point("P1", {1, 0, 5.5f}) + "]}");
    o.push_back(R"({"name": "Player", "tag": "Player", "position": [103, 0, 3],
        "components": [{"type": "CharacterController", "radius": 0.3, "height": 1.8, "center": [0, 0.9, 0]},
        {"type": "FirstPersonController", "head": "Player/Eyes"}],
        "children": [{"name": "Eyes", "position": [0, 1.6, 0], "components": [{"type": "Camera", "depth": 1}]}]})");
    o.push_back(R"({"name": "UI", "components": [{"type": "UIManager", "enabled": false}]})");
    bool teacher = false;
    for (const std::string& c : cast)
        teacher = teacher || c.find("\"name\": \"Teacher\"") != std::string::npos;
    o.push_back(
        R"({"name": "Controller", "components": [{"type": "GamePlayHandler", "enabled": false,
        "Player": "Player", "Modes": [{"Levels": [{"TeacherPos": ["Route/P0", "Route/P1"], "Teacher": )" +
        std::string(teacher ? R"(["Teacher"])" : "[]") + "}]}]}]}");
    if (hud)
        o.push_back(
            R"({"name": "HUD", "components": [{"type": "Canvas"}, {"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]}],
            "children": [
              {"name": "Vignette", "active": false, "components": [{"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]}, {"type": "Image"}]},
              {"name": "Banner", "active": true, "components": [{"type": "RectTransform"}, {"type": "Text", "text": "A teacher is about!"}]},
              {"name": "Marks", "components": [{"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]},
                {"type": "StealthHud", "Marks": ["HUD/Marks/Mark 0"], "Vignette": "HUD/Vignette", "Banner": "HUD/Banner"}],
               "children": [{"name": "Mark 0", "active": false, "components": [{"type": "RectTransform"}, {"type": "Text", "text": "?"}]}]}]})");
    o.insert(o.end(), cast.begin(), cast.end());
    return o;
}

std::string Watcher(ph::Vec3 at) {
    return "{\"name\": \"Watcher\", \"position\": " + Vec(at) + "}";
}

// Facing +z (north), up her route.
std::string StealthTeacher(ph::Vec3 at) {
    return Character(
        "Teacher", at, R"("speed": 1.2, "stoppingDistance": 0.1)",
        std::string(
            R"({"type": "Rigidbody"}, {"type": "SphereCollider", "isTrigger": true, "radius": 0.6, "center": [0, 0.9, 0]}, )") +
            kAnimator + R"(, {"type": "EnemyAI"})",
        R"("tag": "Enemy", "rotation": [0, 180, 0])");
}

class StealthTest : public CharacterTest {
protected:
    // Starts the level with the teachers setting stored as `setting` (none: nothing stored).
    void BootWith(const std::vector<std::string>& objects, const char* setting = "Stealth") {
        Boot(objects, false, [setting](ph::Engine& e) {
            if (setting) e.prefs().SetString(characters::kTeacherModeKey, setting);
        });
    }
    // The watcher at `at`, facing `toward`.
    ph::GameObject& Look(ph::Vec3 at, ph::Vec3 toward) {
        ph::GameObject* w = Find("Watcher");
        w->SetPosition(at);
        characters::FaceTowards(*w, toward);
        return *w;
    }
    bool Sees(ph::Vec3 watcher, ph::Vec3 toward, ph::Vec3 player) {
        ph::GameObject& w = Look(watcher, toward);
        Place("Player", player);
        return Senses::Sees(w, *Find("Player"));
    }
};

TEST_F(StealthTest, SheSeesInACone12MetresDeepButNotThroughWallsClosedDoorsOrTallFurniture) {
    BootWith(StealthLevel({Watcher({1, 0, 3})}));
    const float r49 = glm::radians(49.0f), r51 = glm::radians(51.0f);
    struct Case {
        const char* what;
        ph::Vec3 watcher, toward, player;
        bool seen;
    };
    const Case cases[] = {
        {"straight ahead, 3 m", {1, 0, 3}, {2, 0, 3}, {4, 0, 3}, true},
        {"49 degrees off, inside the cone",
         {1, 0, 3},
         {2, 0, 3},
         {1 + 2.5f * std::cos(r49), 0, 3 + 2.5f * std::sin(r49)},
         true},
        {"51 degrees off, outside it",
         {1, 0, 3},
         {2, 0, 3},
         {1 + 2.5f * std::cos(r51), 0, 3 + 2.5f * std::sin(r51)},
         false},
        {"behind her, 1 m", {3, 0, 3}, {4, 0, 3}, {2, 0, 3}, false},
        {"behind the wall", {3, 0, 1}, {4, 0, 1}, {8, 0, 1}, false},
        {"behind the closed door", {3, 0, 3}, {4, 0, 3}, {8, 0, 3}, false},
        {"behind the 2 m wardrobe", {2, 0, 1}, {3, 0, 1}, {5, 0, 1}, false},
        {"over the 0.9 m sofa", {2, 0, 4.7f}, {3, 0, 4.7f}, {5, 0, 4.7f}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(Sees(c.watcher, c.toward, c.player), c.seen);
    }
    ASSERT_TRUE(characters::OpenDoor(*Find("Door"), nullptr));
    Seconds(1.1);
    EXPECT_TRUE(Sees({3, 0, 3}, {4, 0, 3}, {8, 0, 3})) << "through the door once it is open";
    EXPECT_TRUE(Sees({0.2f, 0, 3.3f}, {1, 0, 3.3f}, {12.1f, 0, 3.3f})) << "11.9 m away";
    EXPECT_FALSE(Sees({0.2f, 0, 3.3f}, {1, 0, 3.3f}, {12.3f, 0, 3.3f})) << "12.1 m away";
}

TEST_F(StealthTest, SheHearsStepsWithinARadiusThatGrowsWithThePace) {
    struct Radius {
        float pace, radius;
    };
    const Radius radii[] = {{0, 0}, {0.05f, 0}, {kRun / 2, 3}, {kRun, 6}, {2 * kRun, 6}};
    for (const Radius& r : radii) EXPECT_FLOAT_EQ(Senses::HearingRadius(r.pace, kRun), r.radius);

    BootWith(StealthLevel({Watcher({1, 0, 3})}));
    struct Case {
        const char* what;
        float pace, behind;
        bool heard;
    };
    const Case cases[] = {
        {"standing still right behind her", 0, 0.8f, false},
        {"walking 2.9 m behind", kRun / 2, 2.9f, true},
        {"walking 3.2 m behind", kRun / 2, 3.2f, false},
        {"running 5.9 m behind", kRun, 5.9f, true},
        {"running 6.2 m behind", kRun, 6.2f, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ph::GameObject& w = Look({7.5f, 0, 1}, {6.5f, 0, 1});  // in room B, facing the wall
        Senses senses;
        const float dt = 0.1f;
        // Steps across her back, at the same distance behind her.
        Place("Player", {7.5f + c.behind, 0, 0.9f});
        senses.Sense(w, *Find("Player"), kRun, dt);
        Place("Player", {7.5f + c.behind, 0, 0.9f + c.pace * dt});
        senses.Sense(w, *Find("Player"), kRun, dt);
        EXPECT_FALSE(senses.sawThisTick());
        EXPECT_EQ(senses.heardThisTick(), c.heard);
    }
}

TEST_F(StealthTest, AlertnessRisesToSuspicionAndChaseAndDecaysBackToCalm) {
    BootWith(StealthLevel({Watcher({1, 0, 3})}));
    ph::GameObject& w = Look({1, 0, 3}, {2, 0, 3});
    Senses senses;
    const float dt = 1.0f / 60;
    Place("Player", {7, 0, 3.5f});  // 6 m ahead, seen through the doorway once the door is open
    ASSERT_TRUE(characters::OpenDoor(*Find("Door"), nullptr));
    Seconds(1.1);
    std::vector<std::pair<float, Alert>> rising;
    Alert last = Alert::Calm;
    for (int i = 1; i <= 120; ++i) {
        const Alert a = senses.Sense(w, *Find("Player"), kRun, dt);
        if (a != last) rising.push_back({i * dt, a});
        last = a;
    }
    // Seen at 6 m the alertness climbs 1.8 a second: suspicious after 0.17 s, chasing after 0.56 s.
    ASSERT_EQ(rising.size(), 2u);
    EXPECT_EQ(rising[0].second, Alert::Suspicious);
    EXPECT_NEAR(rising[0].first, 0.3f / 1.8f, 0.03f);
    EXPECT_EQ(rising[1].second, Alert::Chasing);
    EXPECT_NEAR(rising[1].first, 1.0f / 1.8f, 0.03f);
    EXPECT_NEAR(senses.lastNoticed().x, 7, 1e-4);

    // Out of sight behind the wall, standing still: it decays 0.2 a second, and she stays
    // suspicious 8 s after she last noticed the player.
    Place("Player", {8, 0, 1});
    struct Step {
        float at;  // seconds after she lost the player
        Alert alert;
    };
    const Step steps[] = {{1.9f, Alert::Chasing},
                          {2.1f, Alert::Suspicious},
                          {7.9f, Alert::Suspicious},
                          {8.1f, Alert::Calm}};
    float t = 0;
    for (const Step& s : steps) {
        while (t < s.at) {
            senses.Sense(w, *Find("Player"), kRun, dt);
            t += dt;
        }
        EXPECT_EQ(senses.alert(), s.alert) << "at " << s.at << " s";
    }
    EXPECT_NEAR(senses.lastNoticed().x, 7, 1e-4)
        << "she remembers where she last noticed the player";
}

TEST_F(StealthTest, ACalmTeacherIgnoresAPlayerAtHerBackThenLooksWhereSheNoticedItAndChases) {
    BootWith(StealthLevel({StealthTeacher({1, 0, 2})}));
    EnemyAI& ai = *Get<EnemyAI>("Teacher");
    EXPECT_EQ(ai.mode(), characters::TeacherMode::Stealth);
    // Patrolling from P0 to P1 (north, +z); the player stands still 1.7 m behind her.
    Place("Player", {1, 0, 0.3f});
    Seconds(0.5);
    EXPECT_EQ(ai.currentState, EnemyAI::EnemyStates::Patrolling)
        << "Classic would chase at 2 to 8 m";
    EXPECT_EQ(ai.senses().alert(), Alert::Calm);

    // Now in front of her, up her way: she becomes suspicious and heads for that spot.
    Place("Player", {2.5f, 0, 5.5f});
    ASSERT_TRUE(RunUntil([&] { return ai.currentState == EnemyAI::EnemyStates::Suspicious; }, 1));
    const ph::Vec3 spot = ai.senses().lastNoticed();
    Frames(2);
    EXPECT_LT(Flat(ai.agent.Get()->destination(), spot), 0.3f);
    // Still in view: the chase, and the catch once she is within 2 m.
    ASSERT_TRUE(RunUntil([&] { return ai.currentState == EnemyAI::EnemyStates::Chasing; }, 2));
    EXPECT_TRUE(RunUntil([&] { return ai.currentState == EnemyAI::EnemyStates::Caught; }, 5));
}

TEST_F(StealthTest, ASuspiciousTeacherWalksToTheSpotAndLooksRoundThereUntilSheCalmsDown) {
    BootWith(StealthLevel({StealthTeacher({1, 0, 2})}));
    EnemyAI& ai = *Get<EnemyAI>("Teacher");
    // A glimpse: the player shows itself ahead of her, then hides behind the wall in room B.
    Place("Player", {2.5f, 0, 5.5f});
    ASSERT_TRUE(RunUntil([&] { return ai.currentState == EnemyAI::EnemyStates::Suspicious; }, 1));
    Place("Player", {8, 0, 1});
    const ph::Vec3 spot = ai.senses().lastNoticed();
    ASSERT_TRUE(RunUntil([&] { return Flat(Find("Teacher")->Position(), spot) <= 0.8f; }, 6))
        << "she never got to where she saw the player";
    EXPECT_EQ(ai.currentState, EnemyAI::EnemyStates::Suspicious);
    float least = 1, most = -1;  // how far round she turns, as the cosine to her first heading
    const ph::Vec3 first = Find("Teacher")->Forward();
    for (int i = 0; i < 120; ++i) {
        Frames(1);
        const float c = glm::dot(Find("Teacher")->Forward(), first);
        least = std::min(least, c), most = std::max(most, c);
    }
    EXPECT_LT(least, std::cos(glm::radians(45.0f))) << "she does not look round";
    EXPECT_LT(Flat(Find("Teacher")->Position(), spot), 0.9f) << "she stays on the spot";
    EXPECT_TRUE(RunUntil([&] { return ai.currentState == EnemyAI::EnemyStates::Patrolling; }, 8))
        << "her suspicion never passed";
}

TEST_F(StealthTest, ATeachingTeacherNoticesNothingAndTheBirdNoiseHandsHerBackToHerSenses) {
    struct Case {
        const char* what;
        ph::Vec3 player;
        EnemyAI::EnemyStates after;  // the state the tick after the bird noise leads to
    };
    const Case cases[] = {
        {"the player out of sight: she patrols", {103, 0, 3}, EnemyAI::EnemyStates::Patrolling},
        {"the player in front of her: she notices", {1, 0, 4.5f}, EnemyAI::EnemyStates::Suspicious},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<std::string> objects = StealthLevel({StealthTeacher({1, 0, 2})});
        BootWith(objects);
        EnemyAI& ai = *Get<EnemyAI>("Teacher");
        ai.TeachingChk = true;
        Place("Player", c.player);
        Seconds(1);
        EXPECT_EQ(ai.currentState, EnemyAI::EnemyStates::Teaching);
        EXPECT_EQ(ai.senses().alertness(), 0.0f);
        // What the bird-noise action writes.
        ai.TeachingChk = false;
        ai.currentState = EnemyAI::EnemyStates::Chasing;
        EXPECT_TRUE(RunUntil([&] { return ai.currentState == c.after; }, 0.5));
    }
}

TEST_F(StealthTest, ThePursuerPursuesByDistanceInClassicAndOnlyWhatSheNoticesInStealth) {
    struct Case {
        const char* what;
        const char* setting;
        ph::Vec3 player;  // she stands at (1, 0, 2) facing north, up her route
        TeacherAI::EnemyStates state;
    };
    using S = TeacherAI::EnemyStates;
    const Case cases[] = {
        {"Classic, 1.7 m behind her", "Classic", {1, 0, 0.3f}, S::Chasing},
        {"Stealth, 1.7 m behind her, standing still", "Stealth", {1, 0, 0.3f}, S::Patrolling},
        {"Stealth, 3.5 m in front of her", "Stealth", {1.5f, 0, 5.5f}, S::Chasing},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        BootWith(StealthLevel({Character(
                     "Pursuer", {1, 0, 2}, R"("speed": 0.2, "acceleration": 4)",
                     std::string(kAnimator) +
                         R"(, {"type": "TeacherAI", "_objectToChase": "Player", "Distance": 20})",
                     R"("rotation": [0, 180, 0])")}),
                 c.setting);
        TeacherAI& ai = *Get<TeacherAI>("Pursuer");
        Place("Player", c.player);
        Seconds(0.6);
        EXPECT_EQ(ai._currentState, c.state);
    }
}

TEST_F(StealthTest, TheSettingIsClassicByDefaultAndADamagedValueFallsBackToClassicWithOneLine) {
    struct Case {
        const char* stored;  // nullptr: nothing stored
        characters::TeacherMode mode;
        int lines;
    };
    const Case cases[] = {{nullptr, characters::TeacherMode::Classic, 0},
                          {"Classic", characters::TeacherMode::Classic, 0},
                          {"Stealth", characters::TeacherMode::Stealth, 0},
                          {"stealthy\x01", characters::TeacherMode::Classic, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored ? c.stored : "(none)");
        // Two teachers read the setting.
        std::vector<std::string> cast = {StealthTeacher({1, 0, 1})};
        cast.push_back(Character(
            "Teacher2", {2, 0, 1}, "",
            std::string(R"({"type": "Rigidbody"}, )") + kAnimator + R"(, {"type": "EnemyAI"})"));
        BootWith(StealthLevel(cast), c.stored);
        EXPECT_EQ(Get<EnemyAI>("Teacher")->mode(), c.mode);
        EXPECT_EQ(Get<EnemyAI>("Teacher2")->mode(), c.mode);
        EXPECT_EQ(Count("is neither Classic nor Stealth; teachers play Classic"), c.lines);
    }
}

TEST_F(StealthTest, TheMarkShowsAQuestionWhileSuspiciousAndABangWithVignetteAndBannerWhileChasing) {
    BootWith(StealthLevel({StealthTeacher({1, 0, 3})}, true));
    EnemyAI& ai = *Get<EnemyAI>("Teacher");
    ph::GameObject* mark = Find("HUD/Marks/Mark 0");
    ph::GameObject* vignette = Find("HUD/Vignette");
    ph::GameObject* banner = Find("HUD/Banner");
    // Far away on the island: calm, nothing shown, and the banner goes.
    Place("Player", {103, 0, 3});
    Frames(3);
    EXPECT_FALSE(mark->activeSelf());
    EXPECT_FALSE(vignette->activeSelf());
    EXPECT_FALSE(banner->activeSelf()) << "the banner shows only while a teacher is alert";

    // In view (the player looks at her from beyond the doorway): "?" first, then "!".
    ph::NavMeshAgent* agent = ai.agent.Get();
    agent->isStopped = true;  // she stands where she is, looking east
    agent->updateRotation = false;
    Find("Teacher")->SetPosition({1, 0, 3});
    characters::FaceTowards(*Find("Teacher"), {7, 0, 3});
    ASSERT_TRUE(characters::OpenDoor(*Find("Door"), nullptr));
    Seconds(1.1);
    Place("Player", {8, 0, 3.3f});
    Find("Player")->SetRotation(
        glm::angleAxis(glm::radians(90.0f), ph::Vec3(0, 1, 0)));  // faces -x
    ASSERT_TRUE(RunUntil([&] { return ai.senses().alert() == Alert::Suspicious; }, 1));
    Frames(1);
    EXPECT_TRUE(mark->activeSelf());
    EXPECT_EQ(mark->GetComponent<ph::Text>()->text, "?");
    EXPECT_TRUE(banner->activeSelf());
    EXPECT_FALSE(vignette->activeSelf());
    ASSERT_TRUE(RunUntil([&] { return ai.senses().alert() == Alert::Chasing; }, 2));
    Frames(1);
    EXPECT_EQ(mark->GetComponent<ph::Text>()->text, "!");
    EXPECT_TRUE(vignette->activeSelf());
    EXPECT_TRUE(banner->activeSelf());
}

}  // namespace
}  // namespace test
