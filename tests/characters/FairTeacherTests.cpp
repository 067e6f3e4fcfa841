// FairTeacherTests.cpp -- teachers that play fair in every mode: a catch needs a clear reach, a
// closed door is opened rather than walked through, a pursuer brakes on a player who stands
// still, characters who meet in a doorway get past each other, and the content check names
// routes that cross closed doors or squeeze through narrow gaps.
#include "CharacterFixture.h"
#include "characters/CharacterWay.h"
#include "characters/EnemyAI.h"
#include "characters/TeacherAI.h"
#include "platform/content/Content.h"

namespace test {
namespace {

// A door in the fixture's doorway (x 6, z 2.5..3.5): its origin is the hinge at z 2.5, the
// panel runs along its local z, and opening turns it 90 degrees into room B.
std::string Door() {
    return R"({"name": "Door", "tag": "Doors", "position": [6, 0, 2.5], "components": [
        {"type": "BoxCollider", "center": [0, 1.1, 0.5], "size": [0.1, 2.2, 1.0]},
        {"type": "Marker_PropHandler", "DoorAxis": [0, 90, 0]}]})";
}

std::string ChasingTeacher(ph::Vec3 at) {
    return Character(
        "Teacher", at, R"("speed": 1.5, "stoppingDistance": 0.1)",
        std::string(R"({"type": "Rigidbody"}, )") + kAnimator + R"(, {"type": "EnemyAI"})",
        R"("tag": "Enemy")");
}

class FairTeacherTest : public CharacterTest {};

TEST_F(FairTeacherTest, ACatchNeedsTheTeacherToReachThePlayer) {
    struct Case {
        const char* what;
        ph::Vec3 teacher, player;
        bool openTheDoor;
        EnemyAI::EnemyStates state;
    };
    using S = EnemyAI::EnemyStates;
    const Case cases[] = {
        {"1.4 m apart on open floor", {7, 0, 1}, {8.4f, 0.9f, 1}, false, S::Caught},
        {"1.4 m apart with a wall between", {5.3f, 0, 1}, {6.7f, 0.9f, 1}, false, S::Chasing},
        {"1.4 m apart with the closed door between",
         {5.3f, 0, 3},
         {6.7f, 0.9f, 3},
         false,
         S::Chasing},
        {"1.4 m apart through the open door", {5.3f, 0, 3}, {6.7f, 0.9f, 3}, true, S::Caught},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CharacterTest::Boot(Level({Door(), ChasingTeacher(kP0)}));
        EnemyAI& ai = *Get<EnemyAI>("Teacher");
        if (c.openTheDoor) {
            ASSERT_TRUE(characters::OpenDoor(*Find("Door"), nullptr));
            Seconds(1.1);  // it swings
            EXPECT_EQ(Find("Door")->tag, "Untagged");
        }
        Place("Teacher", c.teacher);
        Place("Player", c.player);
        ai.Update(1.0f / 60);
        EXPECT_EQ(ai.currentState, c.state);
    }
}

TEST_F(FairTeacherTest, AChasingTeacherOpensAClosedDoorInsteadOfWalkingThroughIt) {
    CharacterTest::Boot(Level({Door(), ChasingTeacher({3, 0, 3})}));
    EnemyAI& ai = *Get<EnemyAI>("Teacher");
    Place("Player", {10, 0.9f, 3});  // 7 m away in room B, behind the door: chased
    bool throughTheClosedDoor = false;
    ASSERT_TRUE(RunUntil(
        [&] {
            const ph::Vec3 p = Find("Teacher")->Position();
            throughTheClosedDoor =
                throughTheClosedDoor || (p.x > 5.85f && Find("Door")->tag == "Doors");
            return p.x > 6.6f;
        },
        10))
        << "the teacher never got into room B";
    EXPECT_FALSE(throughTheClosedDoor);
    EXPECT_EQ(Find("Door")->tag, "Untagged");
    EXPECT_EQ(Count("Teacher opens Door"), 1);
    EXPECT_TRUE(RunUntil([&] { return ai.currentState == EnemyAI::EnemyStates::Caught; }, 5));
}

TEST_F(FairTeacherTest, APursuerThatReachesAStillPlayerBrakesAndStaysOnIt) {
    // The pursuer as the level prefab has it: slow, and the turn rule for its acceleration.
    const std::string teacher = Character(
        "Teacher", {7, 0, 1.5f},
        R"("speed": 0.2, "acceleration": 4, "angularSpeed": 240, "stoppingDistance": 0.2)",
        std::string(kAnimator) +
            R"(, {"type": "TeacherAI", "_objectToChase": "Player", "Distance": 20, "CatchDistance": 1.2})");
    CharacterTest::Boot(Level({teacher}));
    const ph::Vec3 player(10, 0.9f, 1.5f);
    Place("Player", player);
    ASSERT_TRUE(RunUntil([&] { return Flat(Find("Teacher")->Position(), player) < 0.5f; }, 30))
        << "the pursuer never reached the player";
    // It may come to rest a little short or past, but then it stays: no gliding on, no swinging
    // back and forth over the player.
    float farthest = 0;
    for (int i = 0; i < 2 * 60; ++i) {
        Frames(1);
        farthest = std::max(farthest, Flat(Find("Teacher")->Position(), player));
    }
    const ph::Vec3 rest = Find("Teacher")->Position();
    float wandered = 0;
    for (int i = 0; i < 8 * 60; ++i) {
        Frames(1);
        farthest = std::max(farthest, Flat(Find("Teacher")->Position(), player));
        wandered = std::max(wandered, Flat(Find("Teacher")->Position(), rest));
    }
    EXPECT_LE(farthest, 0.5f) << "it overshot the player";
    EXPECT_LT(wandered, 0.05f) << "it kept moving over a player who stands still";
    // The player steps away: arrived as she was, she sets off again and stops on it again.
    const ph::Vec3 moved(10, 0.9f, 3.0f);
    Place("Player", moved);
    EXPECT_TRUE(RunUntil([&] { return Flat(Find("Teacher")->Position(), moved) < 0.5f; }, 15))
        << "she did not follow the player's step";
    Seconds(2);
    EXPECT_LE(Flat(Find("Teacher")->Position(), moved), 0.5f);
    EXPECT_EQ(Get<TeacherAI>("Teacher")->_currentState, TeacherAI::EnemyStates::Chasing);
}

// Two rooms split by a wall at x 6 with a 1.2 m doorway (z 2.4..3.6), as in the houses.
std::vector<std::string> DoorwayLevel(const std::vector<std::string>& cast) {
    std::vector<std::string> o = {
        Box("Floor", {0, -0.2f, 0}, {12, 0, 6}),
        Box("WallSouth", {5.9f, 0, 0}, {6.1f, 3, 2.4f}),
        Box("WallNorth", {5.9f, 0, 3.6f}, {6.1f, 3, 6}),
        R"({"name": "Points", "children": [)" + Point("W", {1.5f, 0, 3}) + ", " +
            Point("W2", {1.0f, 0, 2.6f}) + ", " + Point("E", {10.5f, 0, 3}) + ", " +
            Point("E2", {11.3f, 0, 3.4f}) + "]}",
    };
    o.insert(o.end(), cast.begin(), cast.end());
    return o;
}

// A student walking back and forth between two points, starting on the first.
std::string Student(const std::string& name, ph::Vec3 at, const char* from, const char* to) {
    return Character(name, at, R"("speed": 1.1, "stoppingDistance": 0.2)",
                     std::string(kAnimator) +
                         R"(, {"type": "ChildrenAI", "_wayPoints": ["Points/)" + from +
                         R"(", "Points/)" + to + R"("]})");
}

std::string Patroller(const std::string& name, ph::Vec3 at, const char* from, const char* to) {
    return Character(name, at, R"("speed": 1.0, "stoppingDistance": 0.3)",
                     std::string(kAnimator) + R"(, {"type": "mypatrol", "_waypoints": ["Points/)" +
                         from + R"(", "Points/)" + to + R"("]})");
}

TEST_F(FairTeacherTest, CharactersMeetingHeadOnInADoorwayGetPastEachOther) {
    struct Walker {
        const char* name;
        bool eastward;  // where it is going: 2 m past the doorway, east or west
    };
    struct Case {
        const char* what;
        std::vector<std::string> cast;
        std::vector<Walker> walkers;
    };
    const Case cases[] = {
        {"a student and a patroller",
         {Student("Student", {1.5f, 0, 3}, "W", "E"),
          Patroller("Patroller", {10.5f, 0, 3}, "E", "W")},
         {{"Student", true}, {"Patroller", false}}},
        {"two students and a patroller, three at once",
         {Student("Student", {1.5f, 0, 3}, "W", "E"),
          Patroller("Patroller", {10.5f, 0, 3}, "E", "W"),
          Student("Student2", {11.3f, 0, 3.4f}, "E2", "W2")},
         {{"Student", true}, {"Patroller", false}, {"Student2", false}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Write("scenes/Level.json", SceneText(DoorwayLevel(c.cast)));
        CharacterTest::Boot(DoorwayLevel(c.cast));
        std::vector<bool> through(c.walkers.size(), false);
        const bool all = RunUntil(
            [&] {
                bool done = true;
                for (size_t i = 0; i < c.walkers.size(); ++i) {
                    const float x = Find(c.walkers[i].name)->Position().x;
                    through[i] = through[i] || (c.walkers[i].eastward ? x > 8 : x < 4);
                    done = done && through[i];
                }
                return done;
            },
            20);
        for (size_t i = 0; i < c.walkers.size(); ++i)
            EXPECT_TRUE(through[i]) << c.walkers[i].name << " never got through the doorway";
        EXPECT_TRUE(all);
    }
}

class RouteWayCheckTest : public CharacterTest {
protected:
    std::vector<std::string> Warnings(const std::vector<std::string>& objects) {
        ph::EngineOptions o;
        o.contentDir = m_dir.string();
        o.prefsPath = ":memory:";
        engine = std::make_unique<ph::Engine>(o);
        AddCharacterContentChecks(engine->content());
        std::vector<ph::ContentError> errors;
        EXPECT_TRUE(
            engine->content().LoadSceneText(SceneText(objects), "scenes/Level.json", errors));
        std::vector<std::string> lines;
        for (const auto& e : errors) lines.push_back(e.ToString());
        return lines;
    }
};

TEST_F(RouteWayCheckTest, ARouteThroughAClosedDoorOrANarrowGapIsNamedWithItsLevelAndPoint) {
    const std::string route = R"({"name": "Route", "children": [)" + Point("A", {2, 0, 3}) + ", " +
                              Point("B", {10, 0, 3}) + "]}";
    const std::string controller =
        R"({"name": "Controller", "components": [{"type": "GamePlayHandler", "enabled": false,
        "Modes": [{"Levels": [{"TeacherPos": ["Route/A", "Route/B"]}]}]}]})";
    struct Case {
        const char* what;
        std::vector<std::string> extra;
        std::vector<std::string> expected;
    };
    const std::string prefix =
        "scenes/Level.json: Controller: Modes.0.Levels.0.TeacherPos: warning: route point ";
    const Case cases[] = {
        {"a 1.2 m doorway, open: nothing to say", {}, {}},
        {"a closed door in it",
         {Door()},
         {prefix + "0 (Route/A) on the way from route point 1 crosses the closed door Door; a "
                   "character walking there stops to open it",
          prefix + "1 (Route/B) on the way from route point 0 crosses the closed door Door; a "
                   "character walking there stops to open it"}},
        {"a cupboard narrowing it to 0.8 m",
         {Box("Cupboard", {5.6f, 0, 3.2f}, {6.4f, 1.8f, 3.9f})},
         {prefix + "0 (Route/A) on the way from route point 1 passes a gap 0.80 m wide, narrower "
                   "than two characters side by side (1.20 m): two who meet there must wait for "
                   "each other",
          prefix + "1 (Route/B) on the way from route point 0 passes a gap 0.80 m wide, narrower "
                   "than two characters side by side (1.20 m): two who meet there must wait for "
                   "each other"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<std::string> objects = DoorwayLevel({});
        objects.push_back(route);
        objects.push_back(controller);
        objects.insert(objects.end(), c.extra.begin(), c.extra.end());
        EXPECT_EQ(Warnings(objects), c.expected);
    }
}

}  // namespace
}  // namespace test
