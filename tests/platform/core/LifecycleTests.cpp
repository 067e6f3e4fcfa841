// LifecycleTests.cpp -- hook order, activation, removal, scene changes, quit and focus.
#include "CoreFixture.h"

namespace ph::test {
namespace {

// Covers four starting states: A and its child B are active, C is an inactive object, and D is an
// active object with a disabled component. After Boot, A and B have run Awake and OnEnable, D just
// Awake, and C nothing.
const char* kTwoLevelScene = R"({"objects": [
  {"name": "A", "components": [{"type": "Recorder", "label": "A"}],
   "children": [{"name": "B", "components": [{"type": "Recorder", "label": "B"}]}]},
  {"name": "C", "active": false, "components": [{"type": "Recorder", "label": "C"}]},
  {"name": "D", "components": [{"type": "Recorder", "label": "D", "enabled": false}]}
]})";

using Hooks = std::vector<std::string>;

class LifecycleTest : public CoreTest {};

TEST_F(LifecycleTest, EveryCreationHookOfASceneRunsBeforeAnyStartAndStartBeforeTheFirstTick) {
    Write("scenes/First.json", kTwoLevelScene);
    Boot();
    // Awake and OnEnable run as a pair for each component, parent before child, not as one pass of
    // Awake followed by one of OnEnable.
    EXPECT_EQ(Journal(), (Hooks{"A.Awake", "A.OnEnable", "B.Awake", "B.OnEnable", "D.Awake"}));
    Journal().clear();
    auto* a = engine->Find("A")->GetComponent<Recorder>();
    a->logTicks = true;
    Frames(1);
    // B ticks in this frame too, but logTicks is set on A alone, so one Update shows after both
    // Starts.
    EXPECT_EQ(Journal(), (Hooks{"A.Start", "B.Start", "A.Update"}));
}

TEST_F(LifecycleTest, AnObjectThatStartsInactiveIsCreatedAtItsFirstActivation) {
    Write("scenes/First.json", kTwoLevelScene);
    Boot();
    Frames(2);
    Journal().clear();
    GameObject* c = engine->Find("C");
    // Find reaches an inactive object, and the two frames that have passed left it without a tick.
    EXPECT_EQ(c->GetComponent<Recorder>()->ticks, 0);
    c->SetActive(true);
    EXPECT_EQ(Journal(), (Hooks{"C.Awake", "C.OnEnable"}));
    Frames(1);
    // Start and the first Update fall in the same frame. Start is still the last entry because
    // this Recorder counts its ticks without journaling them.
    EXPECT_EQ(Journal().back(), "C.Start");
    EXPECT_EQ(c->GetComponent<Recorder>()->ticks, 1);
    // A second activation does not create it again, and Start runs once only.
    c->SetActive(false);
    c->SetActive(true);
    Frames(1);
    EXPECT_EQ(Journal(), (Hooks{"C.Awake", "C.OnEnable", "C.Start", "C.OnDisable", "C.OnEnable"}));
}

TEST_F(LifecycleTest, DeactivatingAParentStopsTheHooksOfItsSubtree) {
    Write("scenes/First.json", kTwoLevelScene);
    Boot();
    Frames(1);
    GameObject* a = engine->Find("A");
    auto* b = engine->Find("A/B")->GetComponent<Recorder>();
    Journal().clear();
    a->SetActive(false);
    // B gets OnDisable because its parent went inactive. Its own flag stays set, which is why
    // activeSelf and activeInHierarchy differ below.
    EXPECT_EQ(Journal(), (Hooks{"A.OnDisable", "B.OnDisable"}));
    EXPECT_FALSE(engine->Find("A/B")->activeInHierarchy());
    EXPECT_TRUE(engine->Find("A/B")->activeSelf());
    int before = b->ticks;
    Frames(3);
    EXPECT_EQ(b->ticks, before);
    a->SetActive(true);
    Frames(1);
    EXPECT_EQ(b->ticks, before + 1);
}

TEST_F(LifecycleTest, ADisabledComponentIsCreatedButNotStartedUntilEnabled) {
    Write("scenes/First.json", kTwoLevelScene);
    Boot();
    Frames(2);
    auto* d = engine->Find("D")->GetComponent<Recorder>();
    EXPECT_EQ(d->ticks, 0);
    Journal().clear();
    // Awake already ran at Boot, so enabling adds just OnEnable, and Start waits for the next
    // frame, where the first tick follows it.
    d->SetEnabled(true);
    Frames(1);
    EXPECT_EQ(Journal(), (Hooks{"D.OnEnable", "D.Start"}));
    EXPECT_EQ(d->ticks, 1);
}

TEST_F(LifecycleTest, RemovalHappensAtTheFramesRemovalPointAndEmptiesEveryHandle) {
    Write("scenes/First.json", kTwoLevelScene);
    Boot();
    Frames(1);
    // Handles and not raw pointers, since both objects die during the test and a handle can still
    // be asked afterwards.
    Ref<GameObject> a = engine->Find("A");
    Ref<Recorder> b = engine->Find("A/B")->GetComponent<Recorder>();
    Journal().clear();
    engine->Destroy(*a.Get());
    EXPECT_TRUE(a.Get());  // still there until the removal point
    // Find stops returning the object as soon as its removal is requested, although the handle
    // still reaches it.
    EXPECT_EQ(engine->Find("A"), nullptr);
    Frames(1);
    EXPECT_FALSE(a.Get());
    EXPECT_FALSE(b.Get());
    // Disabling goes from parent to child and destruction from child to parent, so B's OnDestroy
    // runs before that of A, the object that holds it.
    EXPECT_EQ(Journal(), (Hooks{"A.OnDisable", "B.OnDisable", "B.OnDestroy", "A.OnDestroy"}));
}

TEST_F(LifecycleTest, AnObjectRemovedAtItsCreationRunsNoFurtherHooksButItsRemovalOnes) {
    // R removes its own object in Awake, as a kept manager's duplicate does; S sits on the same
    // object after it, T on a child, U elsewhere in the scene.
    Write("scenes/Second.json", R"({"objects": [
      {"name": "R", "components": [{"type": "Recorder", "label": "R", "removeAtCreation": true},
                                   {"type": "Recorder", "label": "S"}],
       "children": [{"name": "T", "components": [{"type": "Recorder", "label": "T"}]}]},
      {"name": "U", "components": [{"type": "Recorder", "label": "U"}]}]})");
    Boot();
    engine->LoadScene("Second");
    Journal().clear();
    // The scene change waits for a frame, so clearing the journal after LoadScene loses no hook of
    // the new scene. Three frames leave room for the switch, U's Start and R's removal.
    Frames(3);
    EXPECT_EQ(Journal(), (Hooks{"R.Awake", "U.Awake", "U.OnEnable", "U.Start", "R.OnDestroy"}))
        << "R was never enabled or started, and S and T were never created";
    EXPECT_EQ(engine->Find("R"), nullptr);
}

TEST_F(LifecycleTest, ASceneChangeEndsTheOldSceneButKeepsObjectsKeptAcrossScenes) {
    Write("scenes/First.json", kTwoLevelScene);
    Write("scenes/Second.json",
          R"({"objects": [{"name": "E", "components": [{"type": "Recorder", "label": "E"}]}]})");
    Boot();
    Frames(1);
    Ref<Recorder> a = engine->Find("A")->GetComponent<Recorder>();
    Ref<Recorder> b = engine->Find("A/B")->GetComponent<Recorder>();
    engine->DontDestroyOnLoad(*engine->Find("A/B"));  // moves its root, A, with it
    Ref<Recorder> d = engine->Find("D")->GetComponent<Recorder>();
    // The lower-case name finds Second.json, and the active scene then reports the name as the
    // file spells it.
    engine->LoadScene("second");
    Frames(1);
    EXPECT_TRUE(a.Get());
    EXPECT_TRUE(b.Get());
    // D was not kept, so it ends with the first scene, while A and B live on beside E.
    EXPECT_FALSE(d.Get());
    EXPECT_EQ(engine->ActiveScene()->name(), "Second");
    EXPECT_NE(engine->Find("E"), nullptr);
    EXPECT_NE(engine->Find("A/B"), nullptr);
}

TEST_F(LifecycleTest, AnUnknownSceneNameLogsAndLeavesTheActiveSceneAsItWas) {
    Boot();
    engine->LoadScene("NoSuchScene");
    Frames(1);
    EXPECT_EQ(engine->ActiveScene()->name(), "First");
    EXPECT_TRUE(Logged("NoSuchScene"));
}

TEST_F(LifecycleTest, QuitRunsQuitHooksThenUnloadsEverything) {
    Write("scenes/First.json",
          R"({"objects": [{"name": "A", "components": [{"type": "Recorder", "label": "A"}]}]})");
    Boot();
    Frames(1);
    Journal().clear();
    engine->RequestQuit();
    Frames(1);
    EXPECT_TRUE(engine->HasQuit());
    // The quit hook runs while the component is still enabled. The disabling and destruction that
    // follow belong to the same frame.
    EXPECT_EQ(Journal(), (Hooks{"A.Quit", "A.OnDisable", "A.OnDestroy"}));
}

TEST_F(LifecycleTest, FocusChangesReachActiveComponentsOnly) {
    Write("scenes/First.json", kTwoLevelScene);
    Boot();
    Frames(1);
    Journal().clear();
    engine->SetFocus(false);
    // C is inactive and D's component is disabled, so neither hears of the change. The hooks run
    // inside SetFocus, with no frame needed.
    EXPECT_EQ(Journal(), (Hooks{"A.Blur", "B.Blur"}));
}

TEST_F(LifecycleTest, AHandleToADeadInstanceLogsOneLineNamingWhatWasSkipped) {
    // A handle that was never assigned acts as one whose instance has died, so the test needs no
    // engine.
    Ref<Recorder> none;
    EXPECT_EQ(none.Live("Recorder.Fire"), nullptr);
    EXPECT_TRUE(Logged("no live Recorder instance; skipped Recorder.Fire"));
}

TEST_F(LifecycleTest, InstantiateCopiesReflectedFieldsAndRunsCreationHooks) {
    Write("scenes/First.json", R"({"objects": [{"name": "T", "position": [1,2,3],
        "components": [{"type": "Recorder", "label": "copy"}], "children": [{"name": "Kid"}]}]})");
    Boot();
    Journal().clear();
    GameObject* copy = engine->Instantiate(*engine->Find("T"), Vec3(5, 0, 0));
    EXPECT_EQ(copy->GetComponent<Recorder>()->label, "copy");
    // The position passed in replaces the [1,2,3] of the source object.
    EXPECT_EQ(copy->Position(), Vec3(5, 0, 0));
    EXPECT_EQ(copy->ChildCount(), 1u);
    // The entries carry the label "copy", so the fields are filled before Awake runs. Had Awake
    // come first, the label would still be empty and the entry would read ".Awake".
    EXPECT_EQ(Journal(), (Hooks{"copy.Awake", "copy.OnEnable"}));
}

}  // namespace
}  // namespace ph::test
