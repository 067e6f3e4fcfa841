// AdSystemTests.cpp -- the ad networks as an engine system: the frame pump on the unscaled clock,
// the main-thread queue at the start of a frame, and the settings of a run.
#include "platform/ads/AdSystem.h"
#include "platform/core/Log.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <thread>

namespace ph {
namespace {

// Runs the ad networks inside a real Engine, stepped by hand at 0.1 s a frame, so ad timing can be
// checked to the frame without waiting. The fixture's settings give initialisation 0.5 s and an
// interstitial load 1.0 s. Tests make requests through the AdSystem, then call Frames to let them
// progress. The settings test at the end needs no engine and works on a temporary content
// directory.
class AdSystemTest : public ::testing::Test {
protected:
    AdSystemTest() {
        EngineOptions o;
        o.prefsPath = ":memory:";
        engine = std::make_unique<Engine>(o);
        AdSettings s;
        s.primary.initLatencySeconds = 0.5;
        s.primary.interstitial.latencySeconds = 1.0;
        // The engine takes ownership and returns a reference to the system. The cast is valid
        // because the object was created as an AdSystem on this line.
        ads = static_cast<AdSystem*>(&engine->AddSystem(std::make_unique<AdSystem>(s, 3)));
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) engine->Step(0.1);
    }
    std::unique_ptr<Engine> engine;
    // Not owned; valid while engine lives.
    AdSystem* ads = nullptr;
};

TEST_F(AdSystemTest, TheGameReachesItThroughTheEngine) {
    EXPECT_EQ(engine->GetSystem<AdSystem>(), ads);
    EXPECT_FALSE(ads->ConfigUrlOverride());
    ads->SetConfigUrlOverride("http://127.0.0.1:8080/ads.json");
    EXPECT_EQ(ads->ConfigUrlOverride().value_or(""), "http://127.0.0.1:8080/ads.json");
}

// At this time scale eleven frames are about 0.00011 s of scaled time, far too little for either
// latency to pass.
TEST_F(AdSystemTest, AdsAdvanceOnTheUnscaledClockEvenWhileTheGameIsPaused) {
    engine->SetTimeScale(0.0001f);
    bool initialized = false;
    ads->networks().Primary().Initialize(false, [&] { initialized = true; });
    auto ad = ads->networks().Primary().CreateInterstitial("unit");
    ad->Load();
    Frames(4);  // 0.4 s of unscaled time
    EXPECT_FALSE(initialized);
    EXPECT_FALSE(ad->IsLoaded());
    // The load counts from its own call, not from the end of initialisation, or it would need 1.5
    // s.
    Frames(7);  // 1.1 s
    EXPECT_TRUE(initialized);
    EXPECT_TRUE(ad->IsLoaded());
    EXPECT_NEAR(ads->networks().State().nowSeconds, 1.1, 1e-9);
}

TEST_F(AdSystemTest, WorkQueuedForTheMainThreadRunsInTheNextFrameOnTheMainThread) {
    std::thread::id ranOn;
    // 0 means not run yet, since the first Step is frame 1.
    uint64_t ranInFrame = 0;
    ads->networks().Primary().RunOnMainThread([&] {
        ranOn = std::this_thread::get_id();
        ranInFrame = engine->frame();
    });
    EXPECT_EQ(ranInFrame, 0u) << "not inside the call";
    Frames(1);
    EXPECT_EQ(ranInFrame, 1u);
    EXPECT_EQ(ranOn, std::this_thread::get_id());
}

TEST(AdSystemSettings, TheContentFileAndOverridesMakeTheRunsSettings) {
    // The process id keeps test runs at the same time out of each other's directory.
    const std::filesystem::path dir =
        std::filesystem::temp_directory_path() / ("ph-adsystem-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir / "ads");
    {
        std::ofstream f(dir / "ads" / "networks.json");
        f << R"({"primary": {"interstitial": {"fill": 0.5}}})";
    }
    Log::SetStdout(false);
    // Starts at a value no count can have, which shows that LoadSettings wrote it.
    int bad = -1;
    // The unknown key is counted and skipped; the override after it still applies, and the file's
    // fill of 0.5 survives.
    AdSettings s = AdSystem::LoadSettings(
        dir.string(),
        {"primary.interstitial.latency=2", "primary.nonsense=1", "secondary.rewarded.fill=0"}, bad);
    EXPECT_EQ(bad, 1);
    EXPECT_DOUBLE_EQ(s.primary.interstitial.fillRate, 0.5);
    EXPECT_DOUBLE_EQ(s.primary.interstitial.latencySeconds, 2.0);
    EXPECT_DOUBLE_EQ(s.secondary.rewarded.fillRate, 0.0);
    // bad still holds 1 here, so the 0 below shows that each call sets the count afresh.
    AdSettings defaults = AdSystem::LoadSettings((dir / "missing").string(), {}, bad);
    EXPECT_EQ(bad, 0);
    EXPECT_EQ(defaults, AdSettings());
    Log::SetStdout(true);
    std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace ph
