// CharacterChecksTests.cpp -- the content check: parameters the controllers set must be
// declared on their animator, and route points the baked mesh cannot reach are reported.
#include "CharacterFixture.h"
#include "platform/content/Content.h"
#include "platform/face/EngineTypes.h"

namespace test {
namespace {

// Feeds scene texts to the content loader with the engine and game checks installed and compares
// what is reported. Check builds an engine without starting it, so no frame runs and the findings
// come from loading alone. The tests tell two outcomes apart: an undeclared animator parameter
// makes the load fail, while a missing agent, a solid collider or a bad route point only warns and
// the scene still loads.
class CharacterChecksTest : public CharacterTest {
protected:
    // Returns the findings, warnings included, and sets loaded to whether a scene came back. The
    // engine stays in the fixture until the next Check replaces it or TearDown resets it.
    std::vector<ph::ContentError> Check(const std::vector<std::string>& objects, bool& loaded) {
        ph::EngineOptions o;
        o.contentDir = m_dir.string();
        o.prefsPath = ":memory:";
        engine = std::make_unique<ph::Engine>(o);
        ph::AddEngineContentChecks(engine->content());
        AddGameContentChecks(engine->content());
        std::vector<ph::ContentError> errors;
        // The text is passed in directly, not written to the folder; the path given here is the
        // one that opens each expected line in the route test.
        loaded = engine->content().LoadSceneText(SceneText(objects), "scenes/Level.json", errors) !=
                 nullptr;
        return errors;
    }
};

TEST_F(CharacterChecksTest, AControllerSettingAnUndeclaredParameterFailsTheLoad) {
    struct Case {
        const char* what;
        std::string components;
        const char* message;  // empty: no error
    };
    // The kind of a parameter counts as well as its name: Chasing declared under triggers does not
    // satisfy TeacherAI, which sets it as a bool.
    const Case cases[] = {
        {"EnemyAI without the Caught trigger",
         R"({"type": "Animator", "triggers": ["Walk", "Run", "Call"]}, {"type": "EnemyAI"})",
         "EnemyAI sets the unknown triggers parameter 'Caught'"},
        {"TeacherAI with Chasing as a trigger",
         R"({"type": "Animator", "triggers": ["Chasing"]}, {"type": "TeacherAI"})",
         "TeacherAI sets the unknown bools parameter 'Chasing'"},
        {"ChildrenAI without Idle",
         R"({"type": "Animator", "triggers": ["Walk"]}, {"type": "ChildrenAI"})",
         "ChildrenAI sets the unknown triggers parameter 'Idle'"},
        {"mypatrol with everything it needs",
         R"({"type": "Animator", "triggers": ["Walk"]}, {"type": "mypatrol"})", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        bool loaded = false;
        // The shared NavMeshAgent keeps the missing-agent warning out, so the count below sees
        // only the parameter error.
        auto errors = Check({R"({"name": "Teacher", "components": [{"type": "NavMeshAgent"}, )" +
                             c.components + "]}"},
                            loaded);
        // An empty message starts with the terminating zero, which marks the case that must load.
        const bool expectError = *c.message != 0;
        EXPECT_EQ(loaded, !expectError);
        // This has to be an ASSERT: errors[0] below must not be read from an empty list.
        ASSERT_EQ(errors.size(), expectError ? 1u : 0u);
        if (expectError) {
            EXPECT_EQ(errors[0].objectPath, "Teacher");
            EXPECT_EQ(errors[0].message, c.message);
        }
    }
}

TEST_F(CharacterChecksTest, ACharacterWithoutAnAgentOrWithASolidColliderAndNoRigidBodyIsReported) {
    struct Case {
        const char* what;
        const char* parts;
        std::vector<std::string> warnings;
    };
    const std::string noAgent = "EnemyAI has no NavMeshAgent on its object; it will stand";
    const std::string baked =
        "EnemyAI carries a solid collider but no Rigidbody: the collider is baked into the "
        "navigation mesh as an obstacle where the character starts (add a kinematic Rigidbody)";
    // The parts are pasted in front of the Animator, so each non-empty one ends with a comma. The
    // last two cases show two ways to avoid the baked-collider warning: a rigid body beside the
    // solid capsule, or a collider that is a trigger.
    const Case cases[] = {
        {"no agent", "", {noAgent}},
        {"an agent and a solid capsule",
         R"({"type": "NavMeshAgent"}, {"type": "CapsuleCollider"},)",
         {baked}},
        {"an agent, a capsule and a rigid body",
         R"({"type": "NavMeshAgent"}, {"type": "CapsuleCollider"}, {"type": "Rigidbody"},)",
         {}},
        {"an agent and a catch trigger",
         R"({"type": "NavMeshAgent"}, {"type": "SphereCollider", "isTrigger": true},)",
         {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        bool loaded = false;
        auto errors = Check(
            {std::string(R"({"name": "Teacher", "components": [)") + c.parts +
             R"({"type": "Animator", "triggers": ["Walk", "Run", "Call", "Caught"]}, {"type": "EnemyAI"}]})"},
            loaded);
        EXPECT_TRUE(loaded);
        std::vector<std::string> messages;
        for (const auto& e : errors) {
            EXPECT_TRUE(e.warning);
            messages.push_back(e.message);
        }
        // Comparing whole lists also catches extra warnings, and an empty list means none may
        // appear.
        EXPECT_EQ(messages, c.warnings);
    }
}

TEST_F(CharacterChecksTest, RoutePointsOffTheMeshOrOutOfReachAreReportedAndTheSceneStillLoads) {
    // The qualified name picks the bare mesh scene; plain Level would find the fixture's method,
    // which adds the player, manager and interface.
    std::vector<std::string> objects = ph::navscene::Level();
    // Points count from 0 in this order: Far is 1 and Island is 2. InTheWall (3) and B (4) are
    // expected to pass without a line.
    objects.push_back(R"({"name": "Route", "children": [)" + Point("P0", kP0) + ", " +
                      Point("Far", {50, 0, 3}) + ", " + Point("Island", kOnIsland) + ", " +
                      Point("InTheWall", {6, 0, 1}) + ", " + Point("B", kInRoomB) + "]}");
    // childrenOf fills the route with Route's children in their order, which the indexes in the
    // messages rely on.
    objects.push_back(
        R"({"name": "Student", "components": [{"type": "NavMeshAgent"}, {"type": "Animator", "triggers": ["Walk", "Idle"]},
        {"type": "ChildrenAI", "_wayPoints": {"childrenOf": "Route"}}]})");
    bool loaded = false;
    auto errors = Check(objects, loaded);
    EXPECT_TRUE(loaded) << "a bad route is a warning";
    std::vector<std::string> lines;
    for (const auto& e : errors) lines.push_back(e.ToString());
    EXPECT_EQ(lines, (std::vector<std::string>{
                         "scenes/Level.json: Student: ChildrenAI._wayPoints: warning: route point "
                         "1 (Route/Far) is off the "
                         "navigation mesh; a character sent there stands",
                         "scenes/Level.json: Student: ChildrenAI._wayPoints: warning: route point "
                         "2 (Route/Island) cannot be "
                         "reached from the route's first point on the navigation mesh",
                     }));
}

}  // namespace
}  // namespace test
