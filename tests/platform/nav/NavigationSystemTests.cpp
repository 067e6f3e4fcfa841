// NavigationSystemTests.cpp -- scenes baked into navigation meshes (islands, what counts as
// level geometry, the cache, background loads) and agents walking them.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "NavSceneText.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Scene.h"
#include "platform/nav/NavMeshAgent.h"
#include "platform/nav/NavigationSystem.h"
#include "platform/nav/bake/NavSceneBaker.h"
#include "platform/physics/PhysicsSystem.h"

namespace ph {
namespace {

using namespace navscene;

// Ignores height, so an agent's base offset or the small gap between mesh and floor does not count
// as distance.
float Flat(glm::vec3 a, glm::vec3 b) {
    return std::hypot(a.x - b.x, a.z - b.z);
}

// Each test works in a temporary content folder with its own engine and a captured log. Boot
// writes a scene and starts an engine on it, RunUntil advances simulated time, and Count searches
// the log for what the navigation system reported.
class NavigationSystemTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The scene files name components by type string, so the types are registered before an
        // engine reads one.
        PhysicsSystem::RegisterTypes();
        NavigationSystem::RegisterTypes();
        // The process id and the test name keep tests that run in parallel out of each other's
        // folders.
        m_dir = std::filesystem::temp_directory_path() /
                ("ph-navsys-" + std::to_string(::getpid()) + "-" +
                 ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(m_dir);
        std::filesystem::create_directories(m_dir / "scenes");
        std::filesystem::create_directories(m_dir / "assets");
        Write("game.json", R"({"firstScene": "Level"})");
        Write("scenes/Empty.json", R"({"objects": [{"name": "Canvas"}]})");
        m_sink = Log::AddSink([this](std::string_view l) { log.emplace_back(l); });
        Log::SetStdout(false);
    }
    void TearDown() override {
        // The engine goes first, while its log sink and its folders still exist.
        engine.reset();
        Log::RemoveSink(m_sink);
        Log::SetStdout(true);
        std::filesystem::remove_all(m_dir);
        std::filesystem::remove_all(CacheDir());
    }
    // The user's cache folder the engines get: outside the content folder.
    std::filesystem::path CacheDir() const { return m_dir.string() + "-cache"; }
    // Creates no folders: the directory part of rel must already exist under the content folder.
    void Write(const std::string& rel, const std::string& text) {
        std::ofstream(m_dir / rel) << text;
    }

    // Writes the scene and starts an engine on it with a navigation system.
    Engine& Boot(const std::vector<std::string>& objects, NavigationSettings settings = {}) {
        // Boot may be called several times in a test. It overwrites the scene and destroys the old
        // engine before making the next, but leaves the cache folder and the log alone; the cache
        // tests rely on the first and clear the second themselves.
        Write("scenes/Level.json", SceneText(objects));
        engine.reset();
        EngineOptions o;
        o.contentDir = m_dir.string();
        o.prefsPath = ":memory:";
        o.cacheDir = CacheDir().string();
        engine = std::make_unique<Engine>(o);
        // The engine owns the system and nav only borrows it, so the pointer is good until the
        // next Boot or TearDown. The system is added before Start so that it is there when the
        // first scene loads.
        nav = static_cast<NavigationSystem*>(
            &engine->AddSystem(std::make_unique<NavigationSystem>(settings)));
        // Not an ASSERT, because gtest's fatal assertions need a function that returns void.
        EXPECT_TRUE(engine->Start());
        return *engine;
    }
    NavMeshAgent* Agent(const std::string& path) {
        GameObject* go = engine->Find(path);
        // Null when either the object or its agent is missing; most tests dereference the result
        // directly.
        return go ? go->GetComponent<NavMeshAgent>() : nullptr;
    }
    // Runs frames until done() or the time runs out; each() after every frame.
    template <class Done, class Each>
    bool RunUntil(Done done, float seconds, Each each) {
        // Time is counted in frames of 1/60 s, so 0.1 seconds means 6 frames however long they
        // really take. done is first asked after one frame has run; a done that always returns
        // false simply runs the whole time.
        for (int i = 0; i < int(seconds * 60); ++i) {
            engine->Step(1.0 / 60);
            each();
            if (done()) return true;
        }
        return false;
    }
    template <class Done>
    bool RunUntil(Done done, float seconds) {
        return RunUntil(done, seconds, [] {});
    }
    int Count(std::string_view text) const {
        int n = 0;
        // Counts log lines that contain the text, not occurrences within a line.
        for (const auto& l : log) n += l.find(text) != std::string::npos;
        return n;
    }

    std::unique_ptr<Engine> engine;
    NavigationSystem* nav = nullptr;
    std::vector<std::string> log;
    std::filesystem::path m_dir;
    int m_sink = 0;
};

TEST_F(NavigationSystemTest, EachFarApartGroupOfStaticCollidersIsItsOwnIslandAndMenusGetNone) {
    Boot(Level());
    // The rooms span x 0 to 12 and the island x 100 to 106. The count is asserted before the
    // meshes are indexed, and the checks below also fix the order: rooms first, island second.
    ASSERT_EQ(nav->Meshes().size(), 2u);
    EXPECT_LT(nav->Meshes()[0].boundsMaxM.x, 20.0f);
    EXPECT_GT(nav->Meshes()[1].boundsMinM.x, 90.0f);
    EXPECT_TRUE(nav->NearestPoint(kInRoomA));
    EXPECT_TRUE(nav->NearestPoint(kOnIsland));
    EXPECT_FALSE(nav->NearestPoint({50, 0, 3})) << "nothing lies between the islands";
    // An end on another mesh counts as no end. This differs from an unreachable island inside one
    // and the same mesh, which gives a partial path.
    EXPECT_EQ(nav->FindPath(kInRoomA, kOnIsland).status, NavPathStatus::NoEnd);

    engine->LoadScene("Empty");
    // The new scene has no colliders, and one frame is enough for the old meshes to be gone.
    engine->Step(1.0 / 60);
    EXPECT_TRUE(nav->Meshes().empty());
}

TEST_F(NavigationSystemTest, OnlyEnabledSolidCollidersOfStaticObjectsAreBaked) {
    // A box filling the door; the path from room A to room B tells whether it was baked.
    const glm::vec3 lo(5.8f, 0, 2.4f), hi(6.2f, 2.5f, 3.6f);
    struct Case {
        const char* what;
        std::string door;
        bool blocks;
    };
    // The box spans z 2.4 to 3.6 and the door z 2.5 to 3.5, so a baked box overlaps the wall on
    // both sides and leaves no gap to slip through.
    const Case cases[] = {
        {"a static box closes the door", Box("Door", lo, hi), true},
        {"so does one under an inactive parent (another mode's environment)",
         R"({"name": "Env", "active": false, "children": [)" + Box("Door", lo, hi) + "]}", true},
        {"a trigger does not",
         Box("Door", lo, hi, "", R"({"type": "BoxCollider", "isTrigger": true})"), false},
        {"a disabled collider does not",
         Box("Door", lo, hi, "", R"({"type": "BoxCollider", "enabled": false})"), false},
        {"a box with a rigid body moves, so it is not geometry",
         Box("Door", lo, hi, "", R"({"type": "BoxCollider"}, {"type": "Rigidbody"})"), false},
        {"nor is a box under a moving parent",
         R"({"name": "Cart", "components": [{"type": "Rigidbody"}], "children": [)" +
             Box("Door", lo, hi) + "]}",
         false},
        {"an ignored tag leaves it out (doors swing open)",
         Box("Door", lo, hi, R"("tag": "Doors")"), false},
    };
    NavigationSettings settings;
    // Set for all cases, but only the last one has a tagged box.
    settings.geometry.ignoredTags = {"Doors"};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<std::string> objects = Level();
        objects.push_back(c.door);
        Boot(objects, settings);
        const NavPath path = nav->FindPath(kInRoomA, kInRoomB);
        // Closing the door still leaves room B in the same mesh, so the goal is found but cannot
        // be reached: Partial, not NoEnd.
        EXPECT_EQ(path.status, c.blocks ? NavPathStatus::Partial : NavPathStatus::Complete);
    }
}

TEST_F(NavigationSystemTest, AnUnchangedSceneIsLoadedFromTheCacheAndAChangedOneIsBakedAgain) {
    Boot(Level());
    // Two, because each island is baked and cached as a mesh of its own.
    EXPECT_EQ(Count("baked ("), 2);
    EXPECT_EQ(Count("has no up-to-date baked mesh"), 2) << "each run-time bake is logged";
    EXPECT_TRUE(std::filesystem::exists(CacheDir() / "nav"))
        << "the cache sits in the user's cache folder";
    EXPECT_FALSE(std::filesystem::exists(m_dir / ".navcache")) << "never inside content";
    // Without clearing, the lines of the first start would be counted again.
    log.clear();
    Boot(Level());
    EXPECT_EQ(Count("baked ("), 0);
    EXPECT_EQ(Count("loaded from the cache"), 2);
    log.clear();
    std::vector<std::string> moved = Level();
    moved.push_back(Box("Crate", {100, 0, 0}, {101, 1, 1}));  // only the island changes
    Boot(moved);
    // The crate stands on the floor at x 100 to 101, so the rooms keep their cached mesh and the
    // island alone is baked.
    EXPECT_EQ(Count("baked ("), 1);
    EXPECT_EQ(Count("loaded from the cache"), 1);

    NavigationSettings uncached;
    uncached.useCache = false;
    log.clear();
    Boot(Level(), uncached);
    // The cache still holds both meshes of this scene from the first start, so two bakes show that
    // it was not consulted.
    EXPECT_EQ(Count("baked ("), 2);
}

TEST_F(NavigationSystemTest, CommittedMeshesAreLoadedAndAStaleOrDamagedOneIsBakedAtRunTime) {
    namespace fs = std::filesystem;
    // Starts an engine just to have a loaded scene to bake from. The resulting files are kept and
    // written out again for each case, although Boot replaces the engine in between.
    Boot(Level());
    NavigationSettings settings;
    const NavSceneBake bake =
        NavBakeSceneFiles(*engine->ActiveScene(), settings.bake, settings.geometry);
    ASSERT_EQ(bake.files.size(), 3u) << "a description and two tiles";
    EXPECT_TRUE(bake.problems.empty());
    const auto commit = [&] {
        // Wiping the folder undoes the damage done by the previous case.
        fs::remove_all(m_dir / "nav");
        fs::create_directories(m_dir / "nav");
        for (const NavBakedFile& f : bake.files)
            std::ofstream(m_dir / "nav" / f.name, std::ios::binary)
                .write(reinterpret_cast<const char*>(f.bytes.data()),
                       std::streamsize(f.bytes.size()));
    };
    const auto flipByte = [&](const char* file) {
        // Opening for both reading and writing keeps the file's contents, so a single byte is
        // overwritten and the size stays the same; the damage shows in the checksum, not in the
        // length.
        std::fstream f(m_dir / "nav" / file, std::ios::in | std::ios::out | std::ios::binary);
        f.seekp(200);
        f.put('\x5a');
    };
    std::vector<std::string> moved = Level();
    moved.push_back(Box("Crate", {100, 0, 0}, {101, 1, 1}));  // only island 1 changes
    struct Case {
        const char* what;
        std::vector<std::string> objects;
        std::function<void()> damage;
        // How many of the two islands must be baked at run time; the others must come from the
        // committed files.
        int rebaked;
        const char* why;
    };
    // A bad or missing tile costs its own island one bake, while a missing description costs both,
    // since neither tile can then be matched to the scene.
    const Case cases[] = {
        {"an unchanged scene loads its committed meshes", Level(), [] {}, 0, ""},
        {"a changed island is baked again", moved, [] {}, 1, "made from other geometry"},
        {"a torn tile is not trusted", Level(), [&] { flipByte("Level-0.navtile"); }, 1,
         "does not match its checksum"},
        {"a missing tile", Level(), [&] { fs::remove(m_dir / "nav" / "Level-1.navtile"); }, 1,
         "missing or unreadable"},
        {"a missing description", Level(), [&] { fs::remove(m_dir / "nav" / "Level.json"); }, 2,
         "Level.json is missing"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        commit();
        c.damage();
        // Removed after the damage and before the start: a mesh cached by an earlier case would
        // otherwise be loaded and the bake count would be too low.
        fs::remove_all(CacheDir());
        log.clear();
        Boot(c.objects);
        EXPECT_EQ(nav->Meshes().size(), 2u);
        // Loaded and baked meshes add up to two: a changed island gives one of each, a missing
        // description none loaded and two baked.
        EXPECT_EQ(Count(" loaded ("), 2 - c.rebaked);
        EXPECT_EQ(Count("baked ("), c.rebaked);
        EXPECT_EQ(Count("has no up-to-date baked mesh"), c.rebaked);
        if (c.rebaked) {
            // The reason is logged once for each island that is baked again, so the missing
            // description appears twice.
            EXPECT_EQ(Count(c.why), c.rebaked);
        }
        EXPECT_TRUE(nav->FindPath(kInRoomA, kInRoomB).status == NavPathStatus::Complete);
    }
}

TEST_F(NavigationSystemTest, ABackgroundLoadBakesOnTheLoaderThreadAndTheAgentsWalkOnArrival) {
    // The first scene is empty, so the rooms and the walker arrive only through the asynchronous
    // load below. Boot would load them as the first scene, which is why the engine is set up by
    // hand here.
    Write("scenes/Level.json", SceneText({}));
    Write("scenes/Rooms.json", SceneText([] {
              auto o = Level();
              o.push_back(Character("Walker", kInRoomA));
              return o;
          }()));
    EngineOptions o;
    o.contentDir = m_dir.string();
    o.prefsPath = ":memory:";
    engine = std::make_unique<Engine>(o);
    nav = static_cast<NavigationSystem*>(&engine->AddSystem(std::make_unique<NavigationSystem>()));
    ASSERT_TRUE(engine->Start());
    auto load = engine->LoadSceneAsync("Rooms");
    ASSERT_TRUE(RunUntil([&] { return load->isDone(); }, 2));
    // No further frame is run: once the load reports done, the meshes must be in place and the
    // walker already standing on one.
    ASSERT_EQ(nav->Meshes().size(), 2u);
    NavMeshAgent* walker = Agent("Walker");
    ASSERT_TRUE(walker && walker->isOnNavMesh());
    EXPECT_TRUE(walker->SetDestination(kInRoomB));
    EXPECT_TRUE(
        RunUntil([&] { return Flat(walker->gameObject()->Position(), kInRoomB) < 0.2f; }, 10));
}

TEST_F(NavigationSystemTest, AnAgentWalksThroughTheDoorNeverLeavingTheMeshAndArrives) {
    auto objects = Level();
    objects.push_back(Character("Walker", kInRoomA, R"("speed": 2.5, "stoppingDistance": 0.1)"));
    Boot(objects);
    NavMeshAgent* a = Agent("Walker");
    ASSERT_TRUE(a);
    ASSERT_TRUE(a->SetDestination(kInRoomB));
    // A new destination may wait for the next crowd step, so either state is right at this moment.
    EXPECT_TRUE(a->pathPending() || a->hasPath());
    ASSERT_TRUE(RunUntil([&] { return a->hasPath(); }, 0.1f)) << "found at the next crowd step";
    // The route cannot be shorter than the straight line from (2, 3) to (10, 2), about 8.06 m; the
    // 0.1 allows for the stopping distance and snapping.
    EXPECT_GT(a->remainingDistance(), Flat(kInRoomA, kInRoomB) - 0.1f);
    EXPECT_NEAR(a->steeringTarget().x, kDividerX, 0.6f) << "first steers for the door";
    GameObject* go = a->gameObject();
    glm::vec3 last = go->Position();
    float lastRemaining = a->remainingDistance();
    int crossings = 0;
    const bool arrived =
        RunUntil([&] { return !a->hasPath() && Flat(go->Position(), kInRoomB) < 0.3f; }, 15,
                 [&] {
                     const glm::vec3 p = go->Position();
                     ASSERT_TRUE(std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z));
                     ASSERT_TRUE(nav->NearestPoint(p)) << "left the mesh";
                     if ((last.x - kDividerX) * (p.x - kDividerX) < 0) {
                         EXPECT_GT(p.z, kDoorZ0);
                         EXPECT_LT(p.z, kDoorZ1);
                         ++crossings;
                     }
                     // Without a path the remaining distance reads 0, so it is compared only while
                     // one exists. The 5 cm of slack is per frame, as lastRemaining follows the
                     // latest value.
                     if (a->hasPath()) {
                         EXPECT_LE(a->remainingDistance(), lastRemaining + 0.05f);
                         lastRemaining = a->remainingDistance();
                     }
                     last = p;
                 });
    EXPECT_TRUE(arrived);
    EXPECT_EQ(crossings, 1);
    EXPECT_NEAR(go->Position().y, 0.0f, 0.1f);
    EXPECT_EQ(a->remainingDistance(), 0.0f);
    // The last leg runs from the door towards +x and -z; a positive dot product means the object
    // faces within 90 degrees of that diagonal.
    EXPECT_GT(glm::dot(go->Forward(), glm::normalize(glm::vec3(1, 0, -1))), 0.0f)
        << "faces where it walked";
}

TEST_F(NavigationSystemTest,
       DestinationsOffTheMeshSnapOrAreRefusedAndUnreachableOnesGivePartialPaths) {
    struct Case {
        const char* what;
        glm::vec3 target;
        bool accepted;
        bool partial;
        glm::vec3 endsNear;  // where the walker ends up (flat distance within 0.5 m)
    };
    // A target inside the divider may snap to either side, x 5.6 or x 6.4. Both are 0.4 m from the
    // wall's centre and so within the 0.5 m allowed.
    const Case cases[] = {
        {"a point inside the divider wall snaps beside it",
         {6.0f, 0, 1.0f},
         true,
         false,
         {6.0f, 0, 1.0f}},
        {"a point a metre beyond the floor's edge snaps onto the edge",
         {13.0f, 0, 2.0f},
         true,
         false,
         {11.7f, 0, 2.0f}},
        {"a point high above the floor snaps down",
         {10.0f, 2.5f, 2.0f},
         true,
         false,
         {10.0f, 0, 2.0f}},
        {"the top of the high platform cannot be reached",
         kOnPlatform,
         true,
         true,
         {7.7f, 0, 5.3f}},
        {"a point far from every mesh is refused and the walker stands",
         {50, 0, 3},
         false,
         false,
         kInRoomA},
        {"so is a point on another island", kOnIsland, false, false, kInRoomA},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto objects = Level();
        objects.push_back(Character("Walker", kInRoomA, R"("speed": 3)"));
        Boot(objects);
        NavMeshAgent* a = Agent("Walker");
        // An unreachable target on the walker's own mesh is still accepted and gives a partial
        // path; a target on another island is refused outright.
        EXPECT_EQ(a->SetDestination(c.target), c.accepted);
        RunUntil([&] { return !a->pathPending(); }, 0.1f);
        EXPECT_EQ(a->isPathPartial(), c.partial);
        // Eight seconds at 3 m/s are far more than these walks need, so the position checked is
        // where the walker came to rest.
        RunUntil([] { return false; }, 8);
        EXPECT_LT(Flat(a->gameObject()->Position(), c.endsNear), 0.5f)
            << Vec(a->gameObject()->Position());
        EXPECT_TRUE(nav->NearestPoint(a->gameObject()->Position()));
    }
}

TEST_F(NavigationSystemTest, PlacingTheObjectByHandTeleportsTheAgentAlsoOntoAnotherIsland) {
    auto objects = Level();
    objects.push_back(Character("Walker", kInRoomA, R"("baseOffset": 0.9)"));
    Boot(objects);
    NavMeshAgent* a = Agent("Walker");
    GameObject* go = a->gameObject();
    engine->Step(1.0 / 60);
    EXPECT_NEAR(go->Position().y, 0.9f, 0.1f) << "the origin sits baseOffset above the mesh";
    a->SetDestination(kInRoomB);
    engine->Step(1.0 / 60);

    // Writing the position directly is noticed at the next step. The height includes the base
    // offset, because the object's origin stands 0.9 m above the mesh.
    go->SetPosition(kOnIsland + glm::vec3(0, 0.9f, 0));  // the level controller placing its cast
    engine->Step(1.0 / 60);
    EXPECT_LT(Flat(go->Position(), kOnIsland), 0.05f);
    EXPECT_FALSE(a->hasPath()) << "a teleport drops the path";
    // That this is accepted shows the agent now belongs to the island's mesh; from the rooms the
    // same target would be refused.
    ASSERT_TRUE(a->SetDestination(kOnIsland + glm::vec3(2, 0, 2)));
    EXPECT_TRUE(
        RunUntil([&] { return Flat(go->Position(), kOnIsland + glm::vec3(2, 0, 2)) < 0.2f; }, 5));

    // No frame runs between the warp and the check, unlike after SetPosition.
    EXPECT_TRUE(a->Warp(kInRoomB));
    EXPECT_LT(Flat(go->Position(), kInRoomB), 0.05f) << "Warp moves the object at once";
    // x 50 lies in the empty stretch between the two islands.
    EXPECT_FALSE(a->Warp({50, 0, 0}));
    EXPECT_LT(Flat(go->Position(), kInRoomB), 0.05f) << "a refused warp changes nothing";

    go->SetPosition({50, 0.9f, 0});  // placed off every mesh: it stands there
    engine->Step(1.0 / 60);
    EXPECT_FALSE(a->isOnNavMesh());
    EXPECT_FALSE(a->SetDestination(kInRoomB));
    RunUntil([] { return false; }, 1);
    // An exact comparison: an agent off the mesh must not write to its object's position, not even
    // to correct the height.
    EXPECT_EQ(go->Position(), glm::vec3(50, 0.9f, 0));
}

TEST_F(NavigationSystemTest, StoppedOrZeroSpeedAgentsHoldTheirPlaceAndTwoWalkersPassEachOther) {
    auto objects = Level();
    objects.push_back(Character("Held", {1, 0, 1}, R"("isStopped": true)"));
    objects.push_back(Character("Still", {1, 0, 5}, R"("speed": 0)"));
    objects.push_back(Character("East", {7, 0, 3}, R"("speed": 2, "radius": 0.3)"));
    objects.push_back(Character("West", {11.5f, 0, 3}, R"("speed": 2, "radius": 0.3)"));
    Boot(objects);
    // The destination is set although the agent is stopped, so the path is there when the flag is
    // cleared further down.
    Agent("Held")->SetDestination({4, 0, 1});
    Agent("Still")->SetDestination({4, 0, 5});
    NavMeshAgent* east = Agent("East");
    NavMeshAgent* west = Agent("West");
    // Each walker heads for the other's starting point along z 3, so the two must meet head on.
    east->SetDestination({11.5f, 0, 3});
    west->SetDestination({7, 0, 3});
    // Starts above any distance possible in these rooms, so the first frame sets it.
    float closest = 100;
    RunUntil([] { return false; }, 6,
             [&] {
                 closest = std::min(
                     closest, Flat(east->gameObject()->Position(), west->gameObject()->Position()));
             });
    EXPECT_LT(Flat(Agent("Held")->gameObject()->Position(), {1, 0, 1}), 0.05f);
    EXPECT_LT(Flat(Agent("Still")->gameObject()->Position(), {1, 0, 5}), 0.05f);
    EXPECT_TRUE(Agent("Held")->hasPath()) << "a stopped agent keeps its path";
    // The radii add up to 0.6 m; the limit lets them overlap by 0.15 m in passing, while walking
    // straight through each other would bring this close to 0.
    EXPECT_GT(closest, 0.45f) << "they stepped round each other";
    EXPECT_LT(Flat(east->gameObject()->Position(), {11.5f, 0, 3}), 0.5f);
    EXPECT_LT(Flat(west->gameObject()->Position(), {7, 0, 3}), 0.5f);

    // Clearing the flag is enough to resume on the kept path; no new destination is given.
    Agent("Held")->isStopped = false;
    EXPECT_TRUE(RunUntil(
        [&] {
            return Flat(Agent("Held")->gameObject()->Position(), {4, 0, 1}) < 0.3f;
        },
        5));
}

TEST_F(NavigationSystemTest, BetweenCrowdStepsObjectsGlideSoTheyMoveEveryFrameWithoutJumps) {
    // At 60 frames a second a crowd step of 1/30 covers two frames and one of 1/20 covers three,
    // so most frames in the last case have no crowd step of their own.
    for (float step : {0.0f, 1.0f / 30, 1.0f / 20}) {
        SCOPED_TRACE(step);
        NavigationSettings settings;
        settings.crowdStepSeconds = step;
        auto objects = Level();
        objects.push_back(Character("Walker", {7, 0, 1}, R"("speed": 2, "acceleration": 100)"));
        Boot(objects, settings);
        NavMeshAgent* a = Agent("Walker");
        a->SetDestination({11.5f, 0, 1});
        // With an acceleration of 100 the walker reaches 2 m/s almost at once. After both half
        // seconds it has covered about 2 m of the 4.5 m, so it is measured before it slows down to
        // arrive.
        RunUntil([] { return false; }, 0.5f);  // up to speed
        float least = 1, most = 0;
        glm::vec3 last = a->gameObject()->Position();
        RunUntil([] { return false; }, 0.5f,
                 [&] {
                     const float moved = Flat(a->gameObject()->Position(), last);
                     last = a->gameObject()->Position();
                     least = std::min(least, moved);
                     most = std::max(most, moved);
                 });
        // At 2 m/s a frame covers about 0.033 m, and the limits are 0.017 and 0.05. An object
        // moved only on crowd steps of 1/20 would show frames of 0 and jumps of 0.1.
        EXPECT_GT(least, 0.5f * 2.0f / 60) << "moved every frame";
        EXPECT_LT(most, 1.5f * 2.0f / 60) << "without jumps";
    }
}

TEST_F(NavigationSystemTest, WithoutAMeshOrASystemAnAgentStandsAndReportsNothing) {
    // A scene without colliders bakes no mesh, so the agent has nothing to stand on.
    Boot({Character("Walker", {1, 0, 1})});  // no geometry at all
    NavMeshAgent* a = Agent("Walker");
    EXPECT_FALSE(a->isOnNavMesh());
    EXPECT_FALSE(a->SetDestination({2, 0, 2}));
    EXPECT_EQ(Count("is not on a navigation mesh"), 1);
    RunUntil([] { return false; }, 1);
    // A second of frames must leave the position exactly as the scene file gave it.
    EXPECT_EQ(a->gameObject()->Position(), glm::vec3(1, 0, 1));
    EXPECT_FALSE(a->hasPath());
    // Without a path the distance is 0, so a caller must check hasPath or isOnNavMesh before
    // taking 0 to mean arrival.
    EXPECT_EQ(a->remainingDistance(), 0.0f);
    EXPECT_EQ(a->velocity(), glm::vec3(0));
}

}  // namespace
}  // namespace ph
