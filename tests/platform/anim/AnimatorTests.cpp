// AnimatorTests.cpp -- the animation controller: parameters drive states, states pose the rig
// with blending, and content naming unknown parameters fails to load.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "platform/anim/AnimationSystem.h"
#include "platform/anim/Animator.h"
#include "platform/anim/AnimatorPoses.h"
#include "platform/content/Content.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Scene.h"

namespace ph {
namespace {

// A character of simple shapes: body, head, arms and legs hanging from shoulder and hip pivots.
std::string Character(const std::string& animatorFields) {
    // The caller's fields are spliced in between the type and the body parts, and the text after
    // them starts with a comma. So animatorFields must hold at least one JSON member and must not
    // end with a comma itself.
    return R"({"objects": [{"name": "Kid", "components": [{"type": "Animator", )" + animatorFields +
           R"(,
        "body": "./Body", "head": "./Body/Head", "leftArm": "./Body/ArmL", "rightArm": "./Body/ArmR",
        "leftLeg": "./LegL", "rightLeg": "./LegR"}],
      "children": [
        {"name": "Body", "position": [0, 1.1, 0], "children": [
          {"name": "Head", "position": [0, 0.55, 0]},
          {"name": "ArmL", "position": [-0.3, 0.35, 0]},
          {"name": "ArmR", "position": [0.3, 0.35, 0]}]},
        {"name": "LegL", "position": [-0.12, 0.8, 0]},
        {"name": "LegR", "position": [0.12, 0.8, 0]}]}]})";
}

// Only triggers are declared here, no states or transitions, so tests using this fragment run on
// the animator's defaults: it starts in Idle and each trigger enters the state of the same name.
constexpr const char* kTriggers = R"("triggers": ["Walk", "Run", "Idle", "Call", "Caught"])";

class AnimatorTest : public ::testing::Test {
protected:
    void SetUp() override {
        AnimationSystem::RegisterTypes();
        // The process id and test name keep test processes running at the same time out of each
        // other's folders. A leftover folder from an earlier run with the same id is removed below
        // before anything is written.
        m_dir = std::filesystem::temp_directory_path() /
                ("ph-anim-" + std::to_string(::getpid()) + "-" +
                 ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(m_dir);
        std::filesystem::create_directories(m_dir / "scenes");
        std::filesystem::create_directories(m_dir / "assets");
        std::ofstream(m_dir / "game.json") << R"({"firstScene": "Kid"})";
        // The sink captures this fixture, so it has to be removed before the fixture dies. Each
        // view is copied into a string of its own, which keeps the lines readable after the
        // logging call returns.
        m_sink = Log::AddSink([this](std::string_view l) { log.emplace_back(l); });
        Log::SetStdout(false);
    }
    void TearDown() override {
        // The engine goes first, while the sink, the log vector and the content folder still
        // exist, so whatever it does on its way out still finds them.
        engine.reset();
        Log::RemoveSink(m_sink);
        Log::SetStdout(true);
        std::filesystem::remove_all(m_dir);
    }
    // Writes the scene, starts an engine on it and returns Kid's animator. The engine owns the
    // animator, so the reference is good only until the engine is reset or Boot is called again.
    Animator& Boot(const std::string& animatorFields) {
        std::ofstream(m_dir / "scenes/Kid.json") << Character(animatorFields);
        EngineOptions o;
        o.contentDir = m_dir.string();
        o.prefsPath = ":memory:";
        engine = std::make_unique<Engine>(o);
        engine->AddSystem(std::make_unique<AnimationSystem>());
        // The system and the validator must be in place before Start, because Start loads the
        // first scene and that scene has to be checked and animated by them.
        engine->content().AddValidator(&Animator::CheckScene);
        EXPECT_TRUE(engine->Start());
        return *engine->Find("Kid")->GetComponent<Animator>();
    }
    // Steps are a fixed 1/60 s, so tests count time in frames: 15 frames are 0.25 s and 30 are 0.5
    // s, however fast the machine runs.
    void Frames(int n) {
        for (int i = 0; i < n; ++i) engine->Step(1.0 / 60);
    }
    // Where a limb hanging along -Y points now, in its parent's space.
    Vec3 Hang(const std::string& path) {
        // Only the limb's own rotation is applied, so turns of its parent do not show. At rest the
        // result is (0, -1, 0); a quarter turn forward gives (0, 0, -1), and a positive y means
        // the limb points above its pivot.
        return engine->Find(path)->localRotation() * Vec3(0, -1, 0);
    }

    std::unique_ptr<Engine> engine;
    std::vector<std::string> log;
    std::filesystem::path m_dir;
    int m_sink = 0;
};

TEST_F(AnimatorTest, TriggersEnterTheStateOfTheirNameAndAreConsumed) {
    Animator& a = Boot(kTriggers);
    EXPECT_EQ(a.state, "Idle");
    struct Step {
        const char* fire;
        const char* state;
    };
    const Step steps[] = {
        {"Walk", "Walk"}, {"Run", "Run"}, {"Caught", "Caught"}, {"Idle", "Idle"}, {"Call", "Call"}};
    for (const Step& s : steps) {
        a.SetTrigger(s.fire);
        EXPECT_TRUE(a.IsTriggerSet(s.fire));
        // SetTrigger only raises the flag, as the check before this line shows. The state changes
        // and the flag drops during the next step, so one frame is enough.
        Frames(1);
        EXPECT_EQ(a.state, s.state);
        EXPECT_FALSE(a.IsTriggerSet(s.fire)) << "consumed by its transition";
    }
    // Half a second in Call gives the state a clear age. If firing Call again restarted it,
    // StateTime would fall back below this value.
    Frames(30);
    const float before = a.StateTime();
    a.SetTrigger("Call");  // the state already playing: consumed, not restarted
    Frames(1);
    EXPECT_FALSE(a.IsTriggerSet("Call"));
    EXPECT_GT(a.StateTime(), before);
    // The count covers firings, not flags still raised: Call was fired once in the loop and once
    // more above, and both were consumed.
    EXPECT_EQ(a.TriggerCount("Call"), 2);
}

TEST_F(AnimatorTest, BoolTransitionsHoldWhileTheirValueHoldsAndOnlyFromTheirState) {
    // Listed transitions replace the default rule that a trigger enters the state of its name.
    // Here Caught can only be taken from Run, and Run is only reached through the bool.
    Animator& a = Boot(R"("bools": ["Chasing"], "triggers": ["Caught"], "state": "Walk",
        "transitions": [{"from": "Walk", "to": "Run", "boolParam": "Chasing", "value": true},
                        {"from": "Run", "to": "Walk", "boolParam": "Chasing", "value": false},
                        {"from": "Run", "to": "Caught", "trigger": "Caught"}])");
    Frames(2);
    EXPECT_EQ(a.state, "Walk");
    a.SetTrigger("Caught");
    Frames(2);
    EXPECT_EQ(a.state, "Walk") << "the catch leads only from Run";
    EXPECT_TRUE(a.IsTriggerSet("Caught")) << "a trigger waits for a transition that can take it";
    a.SetBool("Chasing", true);
    // One transition is taken per frame. With Chasing true and Caught still waiting, the first
    // frame goes from Walk to Run and the second from Run to Caught.
    Frames(1);
    EXPECT_EQ(a.state, "Run");
    Frames(1);
    EXPECT_EQ(a.state, "Caught") << "the waiting trigger is taken from Run";
    a.SetBool("Nope", true);
    // Setting an undeclared bool is reported in the log instead of stopping the test. The exact
    // count also shows that nothing before it logged a line.
    EXPECT_EQ(log.size(), 1u);
    EXPECT_NE(log.back().find("no bool parameter 'Nope'"), std::string::npos);
}

TEST_F(AnimatorTest, PosesMoveTheRigAndBlendOverTheBlendTime) {
    Animator& a = Boot(std::string(kTriggers) + R"(, "blendSeconds": 0.25)");
    Frames(1);
    const Vec3 legRest = engine->Find("Kid/LegL")->localPosition();
    EXPECT_NEAR(Hang("Kid/LegL").y, -1.0f, 0.01f) << "idle legs hang straight";

    a.SetTrigger("Walk");
    // One frame is about 0.017 s of the 0.25 s blend, roughly 7% of it, so Walk must still weigh
    // little. The 14 frames that follow bring the total to 15, which is the whole blend time.
    Frames(1);
    EXPECT_LT(a.BlendWeight(), 0.2f);
    Frames(14);
    EXPECT_GT(a.BlendWeight(), 0.9f);
    // Over a stride the legs swing forward (-Z) and back, always against each other.
    float forwardMost = 0, backMost = 0;
    for (int i = 0; i < 60; ++i) {
        Frames(1);
        const float l = Hang("Kid/LegL").z, r = Hang("Kid/LegR").z;
        forwardMost = std::min(forwardMost, l);
        backMost = std::max(backMost, l);
        // Near the vertical both z values are close to zero and the sign of their product says
        // nothing. The check therefore waits until the left leg is about 6 degrees out.
        if (std::abs(l) > 0.1f) {
            EXPECT_LT(l * r, 0.0f) << "legs swing opposite";
        }
    }
    EXPECT_LT(forwardMost, -0.3f);
    EXPECT_GT(backMost, 0.3f);
    EXPECT_EQ(engine->Find("Kid/LegL")->localPosition(), legRest) << "limbs turn, they do not move";

    a.SetTrigger("Call");
    Frames(30);
    // A hanging arm has y = -1, so 0.6 means it now points at least 37 degrees above the
    // horizontal. The 30 frames before it are twice the blend time, so Walk has faded out.
    EXPECT_GT(Hang("Kid/Body/ArmR").y, 0.6f) << "the phone hand is raised to the head";
    a.SetTrigger("Caught");
    Frames(30);
    EXPECT_LT(Hang("Kid/Body/ArmL").z, -0.9f) << "both arms reach forward";
    EXPECT_LT(Hang("Kid/Body/ArmR").z, -0.9f);
}

TEST_F(AnimatorTest, PoseSamplesAreFiniteAndBlendLinearly) {
    for (std::string_view name : PoseNames()) {
        // The times cover the start, a point within a cycle, a longer run and a million seconds,
        // where neighbouring floats are already 0.0625 s apart.
        for (float t : {0.0f, 0.37f, 12.5f, 1e6f}) {
            RigPose p = SamplePose(name, t, 1.3f);
            for (const PartPose& part : p) {
                EXPECT_TRUE(std::isfinite(part.eulerDeg.x) && std::isfinite(part.offsetM.y))
                    << name << " " << t;
            }
        }
    }
    const RigPose walk = SamplePose("Walk", 0.15f), run = SamplePose("Run", 0.15f);
    const RigPose mid = BlendPoses(walk, run, 0.5f);
    for (size_t i = 0; i < kRigParts; ++i)
        EXPECT_NEAR(mid[i].eulerDeg.x, (walk[i].eulerDeg.x + run[i].eulerDeg.x) / 2, 1e-4f);
    // Sampling falls back quietly, while a scene that names the same pose is refused at load, as
    // the next test shows.
    EXPECT_EQ(SamplePose("Dance", 1.0f)[0].eulerDeg, Vec3(0)) << "an unknown pose is the rest pose";
}

TEST_F(AnimatorTest, ContentNamingUnknownParametersStatesOrPosesFailsToLoad) {
    struct Case {
        const char* what;
        const char* fields;
        const char* field;    // expected in the error
        const char* message;  // expected in the error
    };
    // Each entry breaks exactly one rule, because the loop expects exactly one error. The pair
    // Chasing and Chase shows that names must match in full, and the trigger used as a bool shows
    // that the two kinds are looked up separately.
    const Case cases[] = {
        {"a transition on an undeclared trigger",
         R"("triggers": ["Walk"], "transitions": [{"to": "Run", "trigger": "Run"}])", "transitions",
         "unknown trigger parameter 'Run'"},
        {"a transition on an undeclared bool",
         R"("bools": ["Chasing"], "transitions": [{"to": "Run", "boolParam": "Chase"}])",
         "transitions", "unknown bool parameter 'Chase'"},
        {"a trigger used as a bool",
         R"("triggers": ["Run"], "transitions": [{"to": "Run", "boolParam": "Run"}])",
         "transitions", "unknown bool parameter 'Run'"},
        {"a transition to no state",
         R"("triggers": ["Run"], "transitions": [{"to": "Sprint", "trigger": "Run"}])",
         "transitions", "leads to no state"},
        {"a state with an unknown pose", R"("states": [{"name": "Idle", "pose": "Dance"}])",
         "states", "unknown pose 'Dance'"},
        {"an initial state that does not exist", R"("state": "Sleeping")", "state",
         "no state named 'Sleeping'"},
        {"a name declared twice", R"("bools": ["Walk"], "triggers": ["Walk"])", "bools",
         "as a bool and as a trigger"},
    };
    EngineOptions o;
    o.contentDir = m_dir.string();
    o.prefsPath = ":memory:";
    // Boot is not used because it expects Start to succeed. Loading scene text needs only the
    // registered types and the validator, so this engine is never started.
    engine = std::make_unique<Engine>(o);
    engine->content().AddValidator(&Animator::CheckScene);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<ContentError> errors;
        EXPECT_FALSE(
            engine->content().LoadSceneText(Character(c.fields), "scenes/Kid.json", errors));
        // The lines below read errors[0], so a wrong count has to end the test here instead of
        // indexing an empty vector.
        ASSERT_EQ(errors.size(), 1u);
        EXPECT_EQ(errors[0].objectPath, "Kid");
        EXPECT_EQ(errors[0].field, c.field);
        EXPECT_NE(errors[0].message.find(c.message), std::string::npos) << errors[0].message;
    }
    std::vector<ContentError> errors;
    // The same character with valid fields must load, which shows that the failures above came
    // from the changed fields and not from the shared rig text.
    EXPECT_TRUE(engine->content().LoadSceneText(Character(kTriggers), "scenes/Kid.json", errors));
    EXPECT_TRUE(errors.empty());
}

}  // namespace
}  // namespace ph
