// CastPrefabTests.cpp -- the cast prefabs of content/prefabs/characters in a small level: they
// load with every content check, stand on the mesh, animate as they walk, and the
// patrol-and-chase teacher catches a player standing on its route and fails the level.
#include "CharacterFixture.h"
#include "characters/EnemyAI.h"
#include "level/UIManager.h"

namespace test {
namespace {

// Runs the cast prefabs from the content folder in the small test level. SetUp copies them into
// the temporary content folder, Instance writes a scene object that refers to one, and Boot loads
// the result with the character checks on. The first test takes each prefab through a short walk;
// the second lets the patrol teacher reach the player and waits for the loss.
class CastPrefabTest : public CharacterTest {
protected:
    void SetUp() override {
        CharacterTest::SetUp();
        // The recursive copy creates its own target folder but not the parent, so prefabs has to
        // exist first.
        std::filesystem::create_directories(m_dir / "prefabs");
        std::filesystem::copy(std::string(PH_SOURCE_DIR) + "/content/prefabs/characters",
                              m_dir / "prefabs/characters",
                              std::filesystem::copy_options::recursive);
    }
    static std::string Instance(const std::string& name, const std::string& prefab, ph::Vec3 at) {
        return "{\"name\": \"" + name + "\", \"prefab\": \"characters/" + prefab +
               "\", \"position\": " + Vec(at) + "}";
    }
};

TEST_F(CastPrefabTest, EveryCastPrefabLoadsStandsOnTheMeshAndAnimatesWhileWalking) {
    struct Case {
        const char* prefab;
        const char* walkingState;
    };
    const Case cases[] = {{"PatrolTeacher", "Walk"},
                          {"PursuerTeacher", "Walk"},
                          {"Student", "Walk"},
                          {"Patroller", "Walk"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.prefab);
        std::string cast = Instance("Cast", c.prefab, kP1);
        if (std::string(c.prefab) == "Patroller") {
            // Inserting at size() - 1 lands just before the closing brace, so the route becomes
            // one more field of the same JSON object.
            cast.insert(
                cast.size() - 1,
                R"(, "components": [{"type": "mypatrol", "_waypoints": ["Route/P0", "Route/P2"]}])");
        }
        Boot(Level({cast}), true);
        // This brings the player to about 6.3 units from kP1 on the floor, from about 99 on the
        // far island.
        if (std::string(c.prefab) == "Student") Place("Player", {10, 0.9f, 3});
        for (const auto& l : log) EXPECT_EQ(l.find("content:"), std::string::npos) << l;
        ph::NavMeshAgent* agent = Get<ph::NavMeshAgent>("Cast");
        ASSERT_TRUE(agent);
        EXPECT_TRUE(agent->isOnNavMesh());
        const ph::Vec3 start = Find("Cast")->Position();
        ph::GameObject* leg = Find("Cast/LegL");
        ASSERT_TRUE(leg);
        float swing = 0;
        // 240 frames are four seconds. The largest swing is kept, since a leg may be passing
        // through the middle on the last frame.
        for (int i = 0; i < 240; ++i) {
            Frames(1);
            // Turns the leg's downward direction by its rotation; z is then the sine of the
            // forward or backward lean, so 0.2 is about 11.5 degrees.
            swing = std::max(swing, std::abs((leg->localRotation() * ph::Vec3(0, -1, 0)).z));
        }
        EXPECT_GT(Flat(Find("Cast")->Position(), start), 0.1f) << "it walked";
        EXPECT_EQ(Get<ph::Animator>("Cast")->state, c.walkingState);
        EXPECT_GT(swing, 0.2f) << "its legs swung";
    }
}

TEST_F(CastPrefabTest, ThePatrollingTeacherCatchesAPlayerStandingInItsWayAndTheLevelFails) {
    Boot(Level({Instance("Teacher", "PatrolTeacher", kP0)}), true);
    Place("Player", {7.5f, 0.9f, 1.5f});  // in room B, on the way to the route's last point
    EnemyAI* ai = Get<EnemyAI>("Teacher");
    ASSERT_TRUE(RunUntil([&] { return ai->currentState == EnemyAI::EnemyStates::Caught; }, 30));
    EXPECT_EQ(Get<ph::Animator>("Teacher")->TriggerCount("Caught") > 0, true);
    // The loss begins two seconds after the catch, which three seconds cover.
    ASSERT_TRUE(RunUntil([&] { return UIManager::instance.Get()->alreadyLost(); }, 3));
    Frames(1);
    EXPECT_EQ(Get<ph::Animator>("Teacher")->state, "Caught");
}

}  // namespace
}  // namespace test
