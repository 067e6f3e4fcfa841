// ThreadlessRunTests.cpp -- the whole game with threads off (as in the browser build): from boot
// through the loading screen into a level with both ad networks and analytics uploading to a
// local collector, and not one thread started on the way.
#include <dirent.h>

#include <chrono>
#include <thread>

#include "AdsFixture.h"
#include "LocalHttpServer.h"
#include "platform/core/Scene.h"
#include "shell/LoadingHandler.h"

namespace test {
namespace {

using namespace std::chrono_literals;

// Threads of this process right now (entries of /proc/self/task).
int ThreadCount() {
    DIR* d = ::opendir("/proc/self/task");
    if (!d) return -1;
    int n = 0;
    while (dirent* e = ::readdir(d)) n += e->d_name[0] != '.';
    ::closedir(d);
    return n;
}

// The count once it has stayed the same for 100 ms: the local collector's server starts its
// worker threads in the background after it begins listening.
int SettledThreadCount() {
    int last = ThreadCount();
    for (int stable = 0, i = 0; stable < 10 && i < 300; ++i) {
        std::this_thread::sleep_for(10ms);
        const int now = ThreadCount();
        stable = now == last ? stable + 1 : 0;
        last = now;
    }
    return last;
}

class ThreadlessRunTest : public AdsFixture {
protected:
    ph::test::LocalHttpServer collector{[this](httplib::Server& s, ph::test::LocalHttpServer&) {
        s.Post("/collect", [this](const httplib::Request&, httplib::Response& r) {
            ++uploads;
            r.set_content("{}", "application/json");
        });
    }};
    std::atomic<int> uploads{0};
    int most = 0;  // the most threads seen at any frame of the run

    void SetUp() override {
        AdsFixture::SetUp();
        analyticsSettings.gameKey = "threadless";
        analyticsSettings.collectorUrl = collector.Url("/collect");
        analyticsSettings.flushIntervalSeconds = 0.5;
    }
    void Frame() {
        engine->Step(dt);
        most = std::max(most, ThreadCount());
    }
    bool RunUntil(const std::function<bool()>& pred, double seconds) {
        const double until = engine->clock().unscaledTime + seconds;
        while (!pred()) {
            if (engine->clock().unscaledTime > until) return false;
            Frame();
        }
        return true;
    }
    bool InScene(const char* name) const {
        return engine->ActiveScene() && engine->ActiveScene()->name() == name;
    }
    // Boot screen, main menu, the loading screen from level selection, the level; then frames
    // until the collector has taken every queued event (a polled upload needs wall time).
    void PlayIntoALevel() {
        Boot();
        ASSERT_TRUE(RunUntil([&] { return InScene("MainMenu"); }, 12));
        Game().Mode = 0;
        Game().LevelSelected = 0;
        Game().ChangeScene("Loading", false);
        ASSERT_TRUE(RunUntil([&] { return InScene("GamePlay"); }, 10));
        for (int i = 0; i < 3000 && (uploads == 0 || Analytics().QueuedCount() > 0); ++i) {
            Frame();
            std::this_thread::sleep_for(1ms);
        }
    }
};

TEST_F(ThreadlessRunTest, WithThreadsOffTheGamePlaysIntoALevelWithoutStartingAThread) {
    struct Case {
        const char* behaviour;
        bool threads;
    };
    const Case cases[] = {{"threads off: not one more thread at any frame", false},
                          {"threads on: the count does see the platform's threads", true}};
    ASSERT_TRUE(collector.Running());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.behaviour);
        uploads = 0;
        const int before = SettledThreadCount();
        ASSERT_GT(before, 0);
        most = before;
        engineOptions.threads = c.threads;
        PlayIntoALevel();
        EXPECT_TRUE(InScene("GamePlay"));
        EXPECT_TRUE(Networks().State().primaryInitialized) << "its events were delivered";
        int loaded = 0;
        for (const ph::PrimaryAdState& ad : Networks().State().primaryAds)
            loaded += ad.status == ph::AdLoadStatus::Loaded;
        EXPECT_GT(loaded, 0) << "primary ads loaded: their events arrived";
        EXPECT_GT(uploads.load(), 0) << "analytics reached the collector";
        EXPECT_EQ(Analytics().QueuedCount(), 0);
        if (c.threads)
            EXPECT_GT(most, before);
        else
            EXPECT_EQ(most, before);
        Shutdown();
    }
}

// Not a fixed-step run: the load advances for a wall-time budget per frame, so on the loading
// screen the bar follows the work over several frames before the level opens.
TEST_F(ThreadlessRunTest, TheLoadingBarFollowsASlicedLoadOverSeveralFrames) {
    engineOptions.threads = false;
    engineOptions.deterministicLoads = false;
    engineOptions.loadSliceSeconds = 0;  // one step a frame, whatever the machine's load
    Boot();
    ASSERT_TRUE(RunUntil([&] { return InScene("MainMenu"); }, 12));
    Game().ChangeScene("Loading", false);
    ASSERT_TRUE(RunUntil([&] { return InScene("Loading"); }, 1));
    Frame();
    auto* handler = static_cast<LoadingHandler*>(
        engine->FindComponents(ph::RecordOf<LoadingHandler>(), false).at(0));
    ph::Image* bar = handler->FillImg.Get();
    ASSERT_NE(bar, nullptr);
    std::vector<float> fills;
    while (!InScene("GamePlay") && engine->clock().unscaledTime < 300) {
        Frame();
        if (InScene("Loading") && handler->FillImg.Get()) fills.push_back(bar->fillAmount);
    }
    ASSERT_TRUE(InScene("GamePlay"));
    int rises = 0;
    for (size_t i = 1; i < fills.size(); ++i) {
        EXPECT_GE(fills[i], fills[i - 1]);
        rises += fills[i] > fills[i - 1];
    }
    EXPECT_GT(rises, 20) << "the bar moved with the load, frame after frame";
}

}  // namespace
}  // namespace test
