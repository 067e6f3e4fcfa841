// SlicedLoadTests.cpp -- background loads without threads: the stepwise scene build, slices at the
// frames' scene-switch points, and the same activation frame as the worker thread's load.
#include <functional>
#include <thread>

#include "CoreFixture.h"

namespace ph::test {
namespace {

// Counts PrepareScene calls and notes the thread they ran on.
class PreparingSystem : public EngineSystem {
public:
    // The thread id is kept so that a test can compare it with its own.
    void PrepareScene(Scene&) override {
        ++prepared;
        thread = std::this_thread::get_id();
    }
    int prepared = 0;
    std::thread::id thread;
};

// Starts a background load from inside a frame (its late phase), the way the loading screen's
// routine does, when armed with a scene name.
class LoadStarter : public EngineSystem {
public:
    // The name doubles as the switch: empty means idle. Clearing it after the call gives one load
    // for each arming, where otherwise every later frame would start another.
    void LateUpdate(float) override {
        if (scene.empty()) return;
        load = Engine::Get().LoadSceneAsync(scene);
        // Read in the same late phase as the call, so it is the zero point from which the
        // activation frame is counted.
        startedAt = Engine::Get().frame();
        scene.clear();
    }
    std::string scene;
    std::shared_ptr<AsyncSceneLoad> load;
    uint64_t startedAt = 0;
};

// The object paths of a scene in build order, with each object's component count.
std::vector<std::string> Shape(const Scene& scene) {
    // Walks parent before children. A child B of A with one component becomes "A/B x1", so two
    // scenes compare equal when their names, nesting, order and component counts agree. Field
    // values are not part of it.
    std::vector<std::string> out;
    // A std::function because the lambda calls itself by name, which a variable declared with auto
    // does not allow in its own initializer.
    std::function<void(const GameObject&, const std::string&)> walk = [&](const GameObject& g,
                                                                          const std::string& at) {
        const std::string path = at.empty() ? g.name : at + "/" + g.name;
        out.push_back(path + " x" + std::to_string(g.Components().size()));
        for (const GameObject* c : g.Children()) walk(*c, path);
    };
    for (const GameObject* r : scene.Roots()) walk(*r, "");
    return out;
}

// Keeps the order of the errors, so the same errors reported in another order count as a
// difference.
std::vector<std::string> Texts(const std::vector<ContentError>& errors) {
    std::vector<std::string> out;
    for (const ContentError& e : errors) out.push_back(e.ToString());
    return out;
}

// Each entry adds two objects and one component, so 60 entries make 120 objects and 60 components.
// The numbered names keep siblings distinct, while "Child" can repeat because each one has its own
// parent.
std::string BigScene(int objects) {
    std::string list;
    for (int i = 0; i < objects; ++i) {
        if (i) list += ",";
        list += R"({"name": "O)" + std::to_string(i) +
                R"(", "components": [{"type": "Recorder", "label": "o"}],
                    "children": [{"name": "Child"}]})";
    }
    return "{\"objects\": [" + list + "]}";
}

class SlicedLoadTest : public CoreTest {
protected:
    void SetUp() override {
        CoreTest::SetUp();
        Write("prefabs/Lamp.json", R"({"name": "Lamp", "components": [{"type": "Recorder"}],
                                       "children": [{"name": "Bulb"}]})");
        Write("parts/kids.json",
              R"([{"name": "K0"}, {"name": "K1", "children": [{"name": "K2"}]}])");
    }
    static EngineOptions Threadless(bool fixedStep) {
        EngineOptions o;
        o.threads = false;
        o.deterministicLoads = fixedStep;
        o.loadSliceSeconds = 0.0;  // one step a frame: the slowest possible pace
        o.loadSliceSteps = 3;
        return o;
    }
};

TEST_F(SlicedLoadTest, AStepwiseBuildGivesTheSameSceneAndErrorsAsALoadAtOnce) {
    const struct {
        const char* behaviour;
        const char* text;
    } cases[] = {
        {"a scene with prefabs, includes and nested children",
         R"({"objects": [{"name": "A", "children": [{"name": "B", "children": [{"name": "C"}]},
                                                   {"name": "D"}]},
                         {"name": "L", "prefab": "Lamp"},
                         {"name": "Kids", "children": {"$include": "parts/kids.json"}},
                         {"name": "R", "components": [{"type": "Recorder", "label": "r"}]}]})"},
        {"text that is not JSON", R"({"objects": [)"},
        {"an unknown component and an unknown field in one scene",
         R"({"objects": [{"name": "A", "components": [{"type": "Nope"}]},
                         {"name": "B", "components": [{"type": "Recorder", "nope": 1}]}]})"},
        {"a missing include", R"({"objects": [{"$include": "parts/none.json"}]})"},
        {"duplicate siblings below a good object",
         R"({"objects": [{"name": "A", "children": [{"name": "X"}, {"name": "X"}]}]})"},
    };
    Content content(m_dir.string());
    for (const auto& c : cases) {
        SCOPED_TRACE(c.behaviour);
        std::vector<ContentError> onceErrors, stepErrors;
        // Both loads take the same text and path through the same Content, so a difference can
        // come just from the stepping. The path also gives the scene its name, "T".
        std::unique_ptr<Scene> once = content.LoadSceneText(c.text, "scenes/T.json", onceErrors);
        std::unique_ptr<SceneBuild> build =
            content.BeginLoadText(c.text, "scenes/T.json", stepErrors);
        // Starts at 1 to count the final Advance, which returns true and ends the loop without an
        // increment. Three calls, the last of them true, leave steps at 3.
        int steps = 1;
        while (!build->Advance()) ++steps;
        EXPECT_TRUE(build->done());
        std::unique_ptr<Scene> stepped = build->TakeScene();
        // Compared after the last Advance, because errors can be added while the build is still
        // advancing. The vector was passed by reference and has to outlive those steps.
        EXPECT_EQ(Texts(stepErrors), Texts(onceErrors));
        // The two loads have to agree on success. ASSERT stops the test on a mismatch, since the
        // shape comparison below dereferences both scenes.
        ASSERT_EQ(stepped != nullptr, once != nullptr);
        // A text that fails both ways has no scene to compare, so its matching errors are the
        // whole result.
        if (!once) continue;
        EXPECT_EQ(Shape(*stepped), Shape(*once));
        EXPECT_EQ(stepped->name(), "T");
        EXPECT_GT(steps, 10) << "one step per object and per component, not one for all";
    }
}

TEST_F(SlicedLoadTest, WithoutThreadsALoadAdvancesInSlicesAndActivatesOnceDone) {
    Write("scenes/Big.json", BigScene(60));
    Boot("", Threadless(false));
    // The engine takes ownership of the system. The pointer is borrowed and stays good until the
    // engine goes.
    auto* prep =
        static_cast<PreparingSystem*>(&engine->AddSystem(std::make_unique<PreparingSystem>()));
    auto load = engine->LoadSceneAsync("big");
    std::vector<float> seen;
    int frames = 0;
    // The cap turns a load that never finishes into a failed assertion below instead of a test
    // that hangs.
    while (!load->isDone() && frames < 2000) {
        EXPECT_EQ(engine->ActiveScene()->name(), "First") << "nothing replaced before done";
        // Read before the frame runs, so the list holds values of the unfinished load. The full
        // 1.0 is checked separately afterwards.
        seen.push_back(load->progress());
        Frames(1);
        ++frames;
    }
    ASSERT_TRUE(load->isDone());
    EXPECT_FALSE(load->failed());
    EXPECT_GT(frames, 100) << "one step a frame: 60 objects, 60 children, 60 components...";
    for (size_t i = 1; i < seen.size(); ++i) EXPECT_GE(seen[i], seen[i - 1]);
    int distinct = 0;
    // Adds 1 for each rise: readings of 0, 0.1, 0.1 and 0.2 would give 2. The loop above rules out
    // falls, so each rise is a new value.
    for (size_t i = 1; i < seen.size(); ++i) distinct += seen[i] > seen[i - 1];
    EXPECT_GT(distinct, 50) << "the progress moves with the work, frame by frame";
    EXPECT_FLOAT_EQ(load->progress(), 1.0f);
    EXPECT_EQ(engine->ActiveScene()->name(), "Big");
    // 60 named objects and one Child below each.
    EXPECT_EQ(engine->ActiveScene()->ObjectCount(), 120u);
    // The system joined after Boot had loaded the first scene, so the one call belongs to the new
    // scene, however many frames its load took.
    EXPECT_EQ(prep->prepared, 1);
    EXPECT_EQ(prep->thread, std::this_thread::get_id()) << "prepared on the main thread";
}

// A fixed-step run activates the load at the frame after it started, with or without threads,
// and without threads the progress it reads on the way is the same on every run.
TEST_F(SlicedLoadTest,
       AFixedStepLoadShowsTheSameProgressAndActivatesTheSameFrameWithOrWithoutThreads) {
    Write("scenes/Big.json", BigScene(60));
    struct Run {
        uint64_t activatedAt = 0;
        std::vector<float> progress;  // as shown at each frame until the scene is active
    };
    auto run = [&](EngineOptions o) -> Run {
        Boot("", o);
        auto* starter =
            static_cast<LoadStarter*>(&engine->AddSystem(std::make_unique<LoadStarter>()));
        Frames(3);
        // Arms the starter, and the late phase of the next frame makes the call.
        starter->scene = "Big";
        Frames(1);  // starts the load; its scene-switch point does part of the work
        Run r;
        // An ASSERT macro returns nothing and so can't be used in a lambda that returns a Run. The
        // failure is added by hand, and the return keeps the null handle from being used below.
        if (!starter->load) {
            ADD_FAILURE() << "the load did not start";
            return r;
        }
        EXPECT_EQ(engine->ActiveScene()->name(), "First");
        // The frame number counts from this engine's start, so the cap of 100 includes the frames
        // run before the load.
        while (!starter->load->isDone() && engine->frame() < 100) {
            // The first entry is read after the frame that started the load, the second one frame
            // later. That second reading is the one checked against 0 and 0.9 at the end.
            r.progress.push_back(starter->load->progress());
            Frames(1);
        }
        EXPECT_EQ(engine->ActiveScene()->name(), "Big");
        // Has to come before the reset, because the engine owns the starter and destroys it.
        r.activatedAt = engine->frame() - starter->startedAt;
        engine.reset();
        return r;
    };
    EngineOptions threaded;
    EngineOptions threadless = Threadless(true);
    threadless.loadSliceSteps = 150;  // past the parse and the prefabs, into the objects
    const Run withThread = run(threaded);
    const Run sliced = run(threadless);
    // An identical second run shows up progress that depends on the clock or on scheduling.
    const Run slicedAgain = run(threadless);
    EXPECT_EQ(sliced.activatedAt, withThread.activatedAt);
    EXPECT_GT(sliced.activatedAt, 1u) << "the bar is seen moving and then full";
    EXPECT_EQ(sliced.progress, withThread.progress);
    EXPECT_EQ(sliced.progress, slicedAgain.progress);
    // Guards the index 1 used below, and asks for at least three readings before the scene becomes
    // active.
    ASSERT_GE(sliced.progress.size(), 3u);
    EXPECT_GT(sliced.progress[1], 0.0f);
    EXPECT_LT(sliced.progress[1], 0.9f);
}

TEST_F(SlicedLoadTest, WithoutThreadsAFailedLoadIsReportedAndTheSceneStays) {
    Write("scenes/Broken.json",
          R"({"objects": [{"name": "A", "components": [{"type": "Nope"}]}]})");
    // One file parses but names an unknown component type, and the other does not exist. Both have
    // to end in the same reported failure.
    for (const char* name : {"Broken", "NoSuchScene"}) {
        SCOPED_TRACE(name);
        Boot("", Threadless(false));
        auto load = engine->LoadSceneAsync(name);
        for (int i = 0; i < 200 && !load->isDone(); ++i) Frames(1);
        // A failed load counts as done too, so a loop that waits on isDone ends, and failed tells
        // the two outcomes apart.
        EXPECT_TRUE(load->isDone());
        EXPECT_TRUE(load->failed());
        EXPECT_EQ(engine->ActiveScene()->name(), "First");
        EXPECT_TRUE(Logged("could not be loaded"));
        engine.reset();
    }
}

TEST_F(SlicedLoadTest, WithoutThreadsASecondLoadOrASceneChangeDropsTheFirst) {
    Write("scenes/Big.json", BigScene(40));
    Write("scenes/Small.json", R"({"objects": [{"name": "S"}]})");
    Boot("", Threadless(false));
    auto first = engine->LoadSceneAsync("Big");
    // 40 entries make 80 objects and 40 components. At one step a frame, five frames leave most of
    // that work undone when the second load arrives.
    Frames(5);
    auto second = engine->LoadSceneAsync("Small");
    for (int i = 0; i < 200 && !second->isDone(); ++i) Frames(1);
    EXPECT_EQ(engine->ActiveScene()->name(), "Small");
    // The shared handle outlives the dropped load, so its owner can still ask it but can't wait
    // for it to finish.
    EXPECT_FALSE(first->isDone()) << "the dropped load never completes";

    auto third = engine->LoadSceneAsync("Big");
    Frames(2);
    // Naming the scene that is already active still counts as a scene change and drops the load.
    engine->LoadScene("First");
    // Well beyond the 120 or so steps the big scene takes, so a load that was still advancing
    // would have finished and replaced the scene by now.
    Frames(300);
    EXPECT_EQ(engine->ActiveScene()->name(), "First");
    EXPECT_FALSE(third->isDone());
}

}  // namespace
}  // namespace ph::test
