// TwoEnginesTests.cpp -- two engines alive in one process keep their runs apart: each one's
// clock, random draws and input reach only its own objects through the static faces, and the
// run state modules keep (enabled cameras, a singleton's instance and its "destroyed" flag,
// decoded media, the clip cache) is one per engine.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "platform/audio/AudioClipRef.h"
#include "platform/audio/AudioSystem.h"
#include "platform/core/Component.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Input.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/core/Time.h"
#include "platform/face/EngineTypes.h"
#include "platform/graphics/Camera.h"
#include "platform/present/MediaLibrary.h"
#include "services/SoundManager.h"
#include "shell/GameTypes.h"

namespace test {
namespace {

// What the static faces answered during each of its engine's ticks.
class FaceProbe : public ph::Component {
public:
    // One row per Update(), holding copies of the values so they can be compared after both
    // engines have moved on.
    struct Seen {
        uint64_t frame;
        float dt;
        float draw;
        bool jump;
    };
    std::vector<Seen> seen;
    // Ignores the step it is given and asks the static faces instead, because what is tested is
    // whether they answer for the engine that is ticking.
    void Update(float) override {
        seen.push_back({ph::Time::frameCount(), ph::Time::deltaTime(), ph::Random::Value(),
                        ph::Input::GetKey("jump")});
    }
    static void Describe(ph::TypeBuilder<FaceProbe>&) {}
};

// Builds two engines over the same small content folder. Tests reach an engine through its own
// methods, or make it current with an Engine::Scope and then call the static functions.
class TwoEnginesTest : public ::testing::Test {
protected:
    // The types and the content come first, because Make() starts each engine and the first scene
    // has to be there by then. That scene is empty, so objects found later were made by the test
    // or by the code under test.
    void SetUp() override {
        ph::RegisterEngineTypes();
        RegisterGameTypes();
        ph::RecordOf<FaceProbe>();
        m_dir = std::filesystem::temp_directory_path() /
                ("ph-two-engines-" + std::to_string(::getpid()) + "-" +
                 ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(m_dir);
        std::filesystem::create_directories(m_dir / "scenes");
        std::filesystem::create_directories(m_dir / "assets");
        std::filesystem::create_directories(m_dir / "audio");
        std::filesystem::copy_file(std::string(PH_SOURCE_DIR) + "/content/audio/BirdNoiseClip.wav",
                                   m_dir / "audio/BirdNoiseClip.wav");
        std::ofstream(m_dir / "game.json") << R"({"firstScene": "First"})";
        std::ofstream(m_dir / "scenes/First.json") << R"({"objects": []})";
        ph::Log::SetStdout(false);
        // The seeds are equal on purpose: two separate generators give the same sequence, while a
        // shared one would hand out its numbers in turn and the draws would differ.
        a = Make(1);
        b = Make(1);
    }
    // The engines go before the folder, since they were given it as their content directory. Log
    // output is a setting of the whole process, so it is switched back on for other tests.
    void TearDown() override {
        b.reset();
        a.reset();
        ph::Log::SetStdout(true);
        std::filesystem::remove_all(m_dir);
    }
    std::unique_ptr<ph::Engine> Make(uint64_t seed) {
        ph::EngineOptions o;
        o.contentDir = m_dir.string();
        // SQLite's name for a database held in memory, so the engines neither share preferences
        // nor leave a file behind.
        o.prefsPath = ":memory:";
        o.seed = seed;
        auto e = std::make_unique<ph::Engine>(o);
        ph::AudioDeviceOptions audio;
        // The audio device is simulated, so the test does not depend on sound hardware.
        audio.simulate = true;
        e->AddSystem(std::make_unique<ph::AudioSystem>(audio));
        EXPECT_TRUE(e->Start());
        return e;
    }
    FaceProbe* Probe(ph::Engine& e) { return e.CreateObject("probe")->AddComponent<FaceProbe>(); }

    std::filesystem::path m_dir;
    std::unique_ptr<ph::Engine> a;
    std::unique_ptr<ph::Engine> b;
};

TEST_F(TwoEnginesTest, EachEnginesTicksSeeItsOwnClockRandomDrawsAndInput) {
    FaceProbe* pa = Probe(*a);
    FaceProbe* pb = Probe(*b);
    // Set once and never released, so the key must read as held in every tick of A and in none of
    // B.
    a->input().SetKey("jump", true);
    // Interleaved frames of different lengths; the same seed gives both the same draws.
    for (int i = 0; i < 3; ++i) {
        a->Step(0.1);
        b->Step(0.05);
    }
    // A takes one step more than B, so their frame counts end up different and a clock shared by
    // both would be noticed.
    a->Step(0.1);
    ASSERT_EQ(pa->seen.size(), 4u);
    ASSERT_EQ(pb->seen.size(), 3u);
    for (size_t i = 0; i < pb->seen.size(); ++i) {
        SCOPED_TRACE(i);
        // Counts back from the current frame. With four rows, row 0 must be the present count
        // minus 3 and the last row the present count itself, so no start value needs to be known.
        EXPECT_EQ(pa->seen[i].frame, a->clock().frameCount - (pa->seen.size() - 1 - i));
        EXPECT_EQ(pb->seen[i].frame, b->clock().frameCount - (pb->seen.size() - 1 - i));
        EXPECT_FLOAT_EQ(pa->seen[i].dt, 0.1f);
        EXPECT_FLOAT_EQ(pb->seen[i].dt, 0.05f);
        // An exact comparison is right here, as equal generators give identical bits.
        EXPECT_EQ(pa->seen[i].draw, pb->seen[i].draw) << "a draw of one engine used the other's";
        EXPECT_TRUE(pa->seen[i].jump);
        EXPECT_FALSE(pb->seen[i].jump) << "input given to one engine reached the other";
    }
}

TEST_F(TwoEnginesTest, CamerasMediaAndClipsAreKeptPerEngine) {
    ph::GameObject* view = a->CreateObject("view");
    ph::Camera* camera = view->AddComponent<ph::Camera>();
    a->Step(0.02);
    b->Step(0.02);
    {
        // Makes B the engine that the static functions answer for until the closing brace. The
        // camera exists only in A, so B must find none.
        ph::Engine::Scope use(*b);
        EXPECT_EQ(ph::Camera::Main(), nullptr) << "the other engine's camera is listed";
        EXPECT_TRUE(ph::Camera::Enabled().empty());
    }
    // Declared outside the block so that A's results can still be compared once B is current.
    ph::MediaLibrary* mediaA = nullptr;
    ph::AudioClipRef clipA;
    {
        ph::Engine::Scope use(*a);
        EXPECT_EQ(ph::Camera::Main(), camera);
        mediaA = &ph::MediaLibrary::Shared();
        clipA = ph::FindClip("BirdNoiseClip");
        // Without this check a failed lookup in A would let the last comparison pass for the wrong
        // reason.
        ASSERT_NE(clipA, nullptr);
        EXPECT_EQ(ph::FindClip("BirdNoiseClip"), clipA) << "a run makes each clip once";
    }
    ph::Engine::Scope use(*b);
    EXPECT_NE(&ph::MediaLibrary::Shared(), mediaA);
    EXPECT_NE(ph::FindClip("BirdNoiseClip"), clipA) << "the other engine's clip cache was used";
}

TEST_F(TwoEnginesTest, ASingletonIsOnePerEngineAndItsEndEndsOnlyThatRun) {
    SoundManager* inA = nullptr;
    SoundManager* inB = nullptr;
    {
        ph::Engine::Scope use(*a);
        // The scene has no objects, so this call has to create the instance itself, inside the
        // engine that is current.
        inA = SingletonSounds<SoundManager>::instance();
    }
    {
        ph::Engine::Scope use(*b);
        inB = SingletonSounds<SoundManager>::instance();
    }
    ASSERT_NE(inA, nullptr);
    ASSERT_NE(inB, nullptr);
    EXPECT_NE(inA, inB);
    // The count catches a second component made in the same engine, which comparing the two
    // pointers would miss.
    EXPECT_EQ(a->FindComponents(ph::RecordOf<SoundManager>(), true).size(), 1u);
    EXPECT_EQ(b->FindComponents(ph::RecordOf<SoundManager>(), true).size(), 1u);

    a->QuitNow();  // A's instance is destroyed: A refuses from now on, B goes on
    {
        ph::Engine::Scope use(*a);
        // After quitting, the call must give null and not build a fresh instance in an engine that
        // has ended.
        EXPECT_EQ(SingletonSounds<SoundManager>::instance(), nullptr);
    }
    ph::Engine::Scope use(*b);
    // B must return the very object it had before, which shows that A's end neither destroyed nor
    // replaced it.
    EXPECT_EQ(SingletonSounds<SoundManager>::instance(), inB);
}

}  // namespace
}  // namespace test
