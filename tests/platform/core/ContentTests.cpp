// ContentTests.cpp -- scene files by name, background loading and load errors.
#include <algorithm>
#include <thread>

#include "CoreFixture.h"
#include "platform/ui/Button.h"

namespace ph::test {
namespace {

// Fields of every kind, to exercise reference and value binding.
class Holder : public Component {
public:
    // Fields a scene leaves out keep these zeros, so a non-zero value in a test must have come
    // from content.
    int32_t count = 0;
    float speed = 0;
    // Filled in one go by a {"childrenOf": path} value.
    std::vector<Ref<GameObject>> marks;
    Ref<Recorder> partner;
    Ref<GameObject> self;
    // The strings are the keys a component's JSON uses, and load errors repeat them after the type
    // name, as in "Holder.count".
    static void Describe(TypeBuilder<Holder>& t) {
        t.Field("count", &Holder::count);
        t.Field("speed", &Holder::speed);
        t.Field("marks", &Holder::marks);
        t.Field("partner", &Holder::partner);
        t.Field("self", &Holder::self);
    }
};

class ContentTest : public CoreTest {
protected:
    void SetUp() override {
        CoreTest::SetUp();
        // Scene text names component types only as strings, so both types are touched here in C++
        // before any content that mentions them is loaded.
        RecordOf<Holder>();
        RecordOf<Button>();
    }
    // Loads text that is never written to disk; the path is just the file name the errors should
    // carry. Each call makes its own Content, so nothing carries over between cases, and the
    // loaded scene itself is dropped. Includes still resolve under m_dir.
    std::vector<ContentError> LoadText(const std::string& text) {
        Content content(m_dir.string());
        std::vector<ContentError> errors;
        content.LoadSceneText(text, "scenes/Test.json", errors);
        return errors;
    }
};

TEST_F(ContentTest, ScenesOpenByNameIgnoringLetterCase) {
    Write("scenes/GamePlay.json", R"({"objects": [{"name": "Here"}]})");
    Boot();
    for (const char* name : {"Gameplay", "GamePlay", "gameplay"}) {
        engine->LoadScene(name);
        // The frame lets the requested scene take over before it is checked.
        Frames(1);
        // The scene takes the spelling of its file, not of the request, so all three requests give
        // "GamePlay".
        EXPECT_EQ(engine->ActiveScene()->name(), "GamePlay") << name;
        EXPECT_NE(engine->Find("Here"), nullptr);
    }
}

TEST_F(ContentTest, ReferencesBindByPathRelativePathAndChildList) {
    // Three ways to refer: "childrenOf" collects the children of an object, "P" is a path from the
    // scene's root, and "." is the object that holds the component.
    Write("scenes/First.json", R"({"objects": [
      {"name": "Marks", "children": [{"name": "M0"}, {"name": "M1"}, {"name": "M2"}]},
      {"name": "P", "components": [{"type": "Recorder", "label": "p"}]},
      {"name": "H", "components": [{"type": "Holder", "count": 7, "speed": 2.5,
         "marks": {"childrenOf": "Marks"}, "partner": "P", "self": "."}]}]})");
    Boot();
    auto* h = engine->Find("H")->GetComponent<Holder>();
    EXPECT_EQ(h->count, 7);
    EXPECT_FLOAT_EQ(h->speed, 2.5f);
    ASSERT_EQ(h->marks.size(), 3u);
    // The list keeps the order of the children, so index 2 is M2; the size is asserted first
    // because of this index.
    EXPECT_EQ(h->marks[2].Get()->name, "M2");
    // The scene names only the object P, and the field's type, Ref<Recorder>, makes it bind to
    // that component on it.
    EXPECT_EQ(h->partner.Get()->label, "p");
    EXPECT_EQ(h->self.Get(), engine->Find("H"));
}

TEST_F(ContentTest, EveryKindOfMistakeIsALoadErrorNamingObjectAndField) {
    struct Case {
        const char* what;
        const char* scene;
        const char* path;
        const char* field;
    };
    // The expected field depends on where the mistake sits: the type name for an unknown type,
    // Type.field for a value, an index for an entry of an event list, and the bare key for the
    // object itself. 9999999999 is a valid JSON number but beyond the int32 limit of 2147483647.
    // The duplicate is reported at the clashing path, X/K.
    const Case cases[] = {
        {"unknown type", R"({"objects": [{"name": "X", "components": [{"type": "Nope"}]}]})", "X",
         "Nope"},
        {"unknown field",
         R"({"objects": [{"name": "X", "components": [{"type": "Holder", "cuont": 1}]}]})", "X",
         "Holder.cuont"},
        {"wrong value type",
         R"({"objects": [{"name": "X", "components": [{"type": "Holder", "count": "many"}]}]})",
         "X", "Holder.count"},
        {"integer out of range",
         R"({"objects": [{"name": "X", "components": [{"type": "Holder", "count": 9999999999}]}]})",
         "X", "Holder.count"},
        {"dangling reference",
         R"({"objects": [{"name": "X", "components": [{"type": "Holder", "partner": "Gone"}]}]})",
         "X", "Holder.partner"},
        {"reference to the wrong kind",
         R"({"objects": [{"name": "Y"}, {"name": "X", "components": [{"type": "Holder", "partner": "Y"}]}]})",
         "X", "Holder.partner"},
        {"duplicate object path",
         R"({"objects": [{"name": "X", "children": [{"name": "K"}, {"name": "K"}]}]})", "X/K",
         "name"},
        {"unknown operation",
         R"({"objects": [{"name": "X", "components": [{"type": "Recorder"}, {"type": "Button", "onClick": [{"target": "X", "call": "Recorder.Fyre"}]}]}]})",
         "X", "Button.onClick[0]"},
        {"wrong argument count",
         R"({"objects": [{"name": "X", "components": [{"type": "Recorder"}, {"type": "Button", "onClick": [{"target": "X", "call": "Recorder.Fire", "args": [1]}]}]}]})",
         "X", "Button.onClick[0]"},
        {"unknown object key", R"({"objects": [{"name": "X", "positon": [0,0,0]}]})", "X",
         "positon"},
    };
    for (const Case& c : cases) {
        auto errors = LoadText(c.scene);
        // Asserted because the checks below read errors[0]; a failure here also skips the
        // remaining cases.
        ASSERT_FALSE(errors.empty()) << c.what;
        EXPECT_EQ(errors[0].file, "scenes/Test.json") << c.what;
        EXPECT_EQ(errors[0].objectPath, c.path) << c.what;
        EXPECT_EQ(errors[0].field, c.field) << c.what << ": " << errors[0].ToString();
    }
}

TEST_F(ContentTest, MalformedOrHostileFilesAreErrorsNotCrashes) {
    // Brackets nested 100000 deep would exhaust the stack of a parser that recurses without a
    // depth limit.
    std::string deep(100000, '[');
    // The texts fail at different stages: "{" and the deep nesting as JSON, "[]" and the number 3
    // by having the wrong shape, and the last one in the entries of an otherwise proper list.
    for (const std::string& text :
         {std::string("{"), std::string("[]"), std::string("{\"objects\": 3}"), deep,
          std::string("{\"objects\": [17, null, {\"name\": 5}]}")}) {
        // Only the first 40 characters go into the message, or the deep case would print all
        // 100000.
        EXPECT_FALSE(LoadText(text).empty()) << text.substr(0, 40);
    }
}

TEST_F(ContentTest, APrefabIsMergedWithTheObjectThatUsesIt) {
    std::filesystem::create_directories(m_dir / "prefabs");
    Write("prefabs/Thing.json", R"({"name": "Thing", "tag": "Props",
        "components": [{"type": "Holder", "count": 1, "speed": 3}],
        "children": [{"name": "Part", "active": false}]})");
    // Components are matched by type and children by name. Count 2 replaces 1 while speed 3 stays,
    // and "Part" is switched on rather than added again, so with "Extra" there are two children
    // and not three.
    Write("scenes/First.json", R"({"objects": [{"name": "Mine", "prefab": "Thing",
        "components": [{"type": "Holder", "count": 2}],
        "children": [{"name": "Part", "active": true}, {"name": "Extra"}]}]})");
    Boot();
    GameObject* go = engine->Find("Mine");
    ASSERT_NE(go, nullptr);
    // The scene object sets no tag, so the prefab's applies, while the name "Mine" wins over
    // "Thing".
    EXPECT_EQ(go->tag, "Props");
    EXPECT_EQ(go->GetComponent<Holder>()->count, 2);
    EXPECT_FLOAT_EQ(go->GetComponent<Holder>()->speed, 3);
    EXPECT_EQ(go->ChildCount(), 2u);
    EXPECT_TRUE(engine->Find("Mine/Part")->activeSelf());
}

TEST_F(ContentTest, AnIncludedFileStandsInForTheValueThatNamesIt) {
    std::filesystem::create_directories(m_dir / "parts");
    // A whole file can be a list, standing for all of "children", or a single object, standing for
    // one entry of "components" as the next one does.
    Write("parts/marks.json", R"([{"name": "M0"}, {"name": "M1"}])");
    Write("parts/holder.json",
          R"({"type": "Holder", "count": 3, "marks": {"childrenOf": "Marks"}})");
    Write("scenes/First.json", R"({"objects": [
        {"name": "Marks", "children": {"$include": "parts/marks.json"}},
        {"name": "H", "components": [{"$include": "parts/holder.json"}]}]})");
    Boot();
    auto* h = engine->Find("H")->GetComponent<Holder>();
    ASSERT_NE(h, nullptr);
    EXPECT_EQ(h->count, 3);
    // The "childrenOf" path came from an included file but is looked up in the scene that includes
    // it, whose children are themselves included.
    EXPECT_EQ(h->marks.size(), 2u);
    // A file that does not exist and a path that climbs out of the content directory are both
    // reported against the "$include" key.
    for (const char* bad : {R"({"objects": [{"$include": "parts/none.json"}]})",
                            R"({"objects": [{"$include": "../../etc/passwd"}]})"}) {
        auto errors = LoadText(bad);
        ASSERT_FALSE(errors.empty()) << bad;
        EXPECT_EQ(errors[0].field, "$include") << bad;
    }
}

// A scene opened again is built from the definition kept from its first read: the objects are
// new ones each time, and a change to any file it came from (the scene, an include, a prefab)
// is seen at the next load, even one of the same length; a broken file fails every load.
TEST_F(ContentTest, ASceneOpenedAgainIsBuiltAfreshAndSeesEveryChangedFile) {
    std::filesystem::create_directories(m_dir / "prefabs");
    std::filesystem::create_directories(m_dir / "parts");
    Write("prefabs/Thing.json",
          R"({"name": "Thing", "components": [{"type": "Holder", "count": 1}]})");
    Write("parts/marks.json", R"([{"name": "M0"}, {"name": "M1"}])");
    const std::string scene = R"({"objects": [
        {"name": "Marks", "children": {"$include": "parts/marks.json"}},
        {"name": "Mine", "prefab": "Thing", "components": [{"type": "Holder", "speed": 2}]}]})";
    Write("scenes/Level.json", scene);
    // One Content serves all loads in this test, unlike LoadText, so later loads can meet what
    // earlier ones kept.
    Content content(m_dir.string());
    auto load = [&](std::vector<ContentError>& errors) {
        return content.LoadScene("Level", errors);
    };
    // Looks at root objects only, which is enough as "Mine" is one; null means the object or its
    // component is missing.
    auto holder = [](Scene& s) -> Holder* {
        for (GameObject* r : s.Roots())
            if (r->name == "Mine") return r->GetComponent<Holder>();
        return nullptr;
    };
    // Joins the names in child order with a space after each, so "M0 M1 " checks names, count and
    // order at once.
    auto marks = [](Scene& s) -> std::string {
        std::string names;
        for (GameObject* r : s.Roots())
            if (r->name == "Marks")
                for (GameObject* c : r->Children()) names += c->name + " ";
        return names;
    };
    std::vector<ContentError> errors;
    auto first = load(errors);
    auto second = load(errors);
    ASSERT_TRUE(first && second) << (errors.empty() ? "" : errors[0].ToString());
    // Both scenes are still alive, so different addresses prove different objects; a freed one's
    // address could have been reused.
    EXPECT_NE(holder(*first), holder(*second));
    // Count comes from the prefab and speed from the scene, so both files took part in the second
    // build.
    EXPECT_EQ(holder(*second)->count, 1);
    EXPECT_FLOAT_EQ(holder(*second)->speed, 2);
    EXPECT_EQ(marks(*second), "M0 M1 ");

    // The changes are not undone between rows, so each row expects the sum of those so far: count
    // 7 from the prefab row still holds in the other two.
    struct Change {
        const char* what;
        const char* file;
        std::string text;
        int count;
        float speed;
        const char* marks;
    };
    std::string sceneSpeed3 = scene;
    // Ten characters replace ten, so the length stays the same, as it does with 1 to 7 in the
    // prefab and M1 to M9 in the include.
    sceneSpeed3.replace(sceneSpeed3.find("\"speed\": 2"), 10, "\"speed\": 3");
    const Change changes[] = {
        {"prefab", "prefabs/Thing.json",
         R"({"name": "Thing", "components": [{"type": "Holder", "count": 7}]})", 7, 2, "M0 M1 "},
        {"include", "parts/marks.json", R"([{"name": "M0"}, {"name": "M9"}])", 7, 2, "M0 M9 "},
        {"scene", "scenes/Level.json", sceneSpeed3, 7, 3, "M0 M9 "},
    };
    for (const Change& c : changes) {
        Write(c.file, c.text);
        std::vector<ContentError> again;
        auto changed = load(again);
        ASSERT_TRUE(changed) << c.what;
        EXPECT_EQ(holder(*changed)->count, c.count) << c.what;
        EXPECT_FLOAT_EQ(holder(*changed)->speed, c.speed) << c.what;
        EXPECT_EQ(marks(*changed), c.marks) << c.what;
    }

    // The first text is valid JSON but gives two siblings the same path; the second breaks off in
    // the middle of the list.
    for (const char* broken : {R"([{"name": "M0"}, {"name": "M0"}])", R"([{"name": "M0"}, )"}) {
        Write("parts/marks.json", broken);
        // The second try shows that a failed load leaves nothing behind that would let the next
        // one succeed, neither a half-read definition nor the last good one.
        for (int i = 0; i < 2; ++i) {
            std::vector<ContentError> failed;
            EXPECT_FALSE(load(failed)) << broken << " load " << i;
            EXPECT_FALSE(failed.empty()) << broken << " load " << i;
        }
    }
    // M2 appears in no earlier text, so it can only come from reading the repaired file.
    Write("parts/marks.json", R"([{"name": "M0"}, {"name": "M2"}])");
    std::vector<ContentError> fixed;
    auto repaired = load(fixed);
    ASSERT_TRUE(repaired) << (fixed.empty() ? "" : fixed[0].ToString());
    EXPECT_EQ(marks(*repaired), "M0 M2 ");
}

TEST_F(ContentTest, BackgroundLoadingReportsRisingProgressAndActivatesOnTheMainThread) {
    std::string objects;
    for (int i = 0; i < 400; ++i) {
        // The comma goes before every object but the first, since JSON allows none after the last.
        if (i) objects += ",";
        objects += R"({"name": "O)" + std::to_string(i) +
                   R"(", "components": [{"type": "Recorder", "label": "o"}]})";
    }
    Write("scenes/Big.json", "{\"objects\": [" + objects + "]}");
    Boot();
    auto load = engine->LoadSceneAsync("big");
    float last = 0;
    int frames = 0;
    // The frame limit turns a load that never finishes into a failure at the assertion below
    // instead of a hang.
    while (!load->isDone() && frames < 10000) {
        // Equal is allowed, as the loader may get nothing done between two frames.
        EXPECT_GE(load->progress(), last);
        last = load->progress();
        EXPECT_EQ(engine->ActiveScene()->name(), "First");  // nothing replaced before done
        Frames(1);
        ++frames;
        // Gives the loading thread a chance to run, so this loop does not burn through its frames
        // before the work is done.
        if (!load->isDone()) std::this_thread::yield();
    }
    ASSERT_TRUE(load->isDone());
    EXPECT_FALSE(load->failed());
    EXPECT_FLOAT_EQ(load->progress(), 1.0f);
    EXPECT_EQ(engine->ActiveScene()->name(), "Big");
    EXPECT_EQ(engine->ActiveScene()->ObjectCount(), 400u);
}

TEST_F(ContentTest, ABackgroundLoadIsSeenAtFullProgressForAWholeFrameBeforeItReplacesTheScene) {
    std::string objects;
    for (int i = 0; i < 400; ++i) {
        if (i) objects += ",";
        objects += R"({"name": "O)" + std::to_string(i) + R"("})";
    }
    Write("scenes/Big.json", "{\"objects\": [" + objects + "]}");
    // The same promises are checked for loads that advance in fixed steps and for loads that run
    // at the loader's own pace.
    for (bool deterministic : {true, false}) {
        EngineOptions o;
        o.contentDir = m_dir.string();
        o.prefsPath = ":memory:";
        o.deterministicLoads = deterministic;
        // The engine is built here by hand because deterministicLoads differs between the two
        // passes.
        engine = std::make_unique<Engine>(o);
        ASSERT_TRUE(engine->Start());
        auto load = engine->LoadSceneAsync("Big");
        // What each frame ends with: the progress a bar would show, and the scene drawn.
        std::vector<float> shown;
        int fullFramesOfTheOldScene = 0;
        for (int frames = 0; !load->isDone() && frames < 100000; ++frames) {
            Frames(1);
            // The frame that completes the load has already switched scenes, so the checks below
            // on the old one no longer apply to it.
            if (load->isDone()) break;
            EXPECT_EQ(engine->ActiveScene()->name(), "First");
            // Records a value only when it changes, so frames without progress add nothing and the
            // fixed steps can be compared one to one.
            if (shown.empty() || shown.back() != load->progress())
                shown.push_back(load->progress());
            // 0.9 is as far as progress gets while the old scene is still active; it reads 1 only
            // once the load is done.
            if (load->progress() >= 0.9f) ++fullFramesOfTheOldScene;
            if (!deterministic) std::this_thread::yield();
        }
        ASSERT_TRUE(load->isDone()) << deterministic;
        EXPECT_EQ(engine->ActiveScene()->name(), "Big") << deterministic;
        EXPECT_TRUE(std::is_sorted(shown.begin(), shown.end())) << deterministic;
        EXPECT_GE(fullFramesOfTheOldScene, 2)
            << deterministic
            << ": full at the end of the frame that found it ready and of the "
               "next, whose ticks and drawing see it full";
        if (deterministic) {
            // Fixed steps of the real progress, one a frame, the same in every run.
            const std::vector<float> marks{0.225f, 0.45f, 0.675f, 0.9f};
            // Four equal steps of 0.225 lead to 0.9. The first frame must already end on the first
            // step, because a recorded 0 would make five values.
            ASSERT_EQ(shown.size(), marks.size());
            for (size_t i = 0; i < marks.size(); ++i) EXPECT_NEAR(shown[i], marks[i], 1e-6f) << i;
        }
        // Ends this engine before the next pass; assigning over it would construct the new one
        // while the old still existed.
        engine.reset();
    }
}

}  // namespace
}  // namespace ph::test
