// AnalyticsSystemTests.cpp -- the analytics client as an engine system: its queue file beside
// the preference store, the service start, and uploads driven by the frame's end.
#include "platform/analytics/AnalyticsSystem.h"
#include "platform/core/Log.h"
#include "platform/prefs/Prefs.h"

#include "LocalHttpServer.h"
#include "TempDir.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

namespace ph {
namespace {

// Runs AnalyticsSystem the way the engine does: constructed with a queue path and settings,
// started by Initialize and then driven by EndFrame. Events may be added through its client before
// the start and wait in the queue until uploads begin. The last test posts to a local HTTP server
// and moves the clock by hand, so upload timing does not depend on the frame rate.
TEST(AnalyticsSystem, TheQueueFileSitsBesideThePreferenceStore) {
    test::TempDir dir;
    Log::SetStdout(false);
    // The marker goes before the extension, or at the end if there is none; an in-memory store
    // gets an in-memory queue.
    const std::pair<std::string, std::string> cases[] = {
        {dir.File("prefs.sqlite3"), dir.File("prefs.analytics.sqlite3")},
        {dir.File("store"), dir.File("store.analytics.sqlite3")},
        {":memory:", ":memory:"},
    };
    for (const auto& [store, queue] : cases) {
        Prefs prefs(store);
        EXPECT_EQ(AnalyticsSystem::QueuePathBeside(prefs), queue) << store;
    }
    Log::SetStdout(true);
}

TEST(AnalyticsSystem, EventsAreQueuedBeforeTheStartAndKeptInMemoryForAStoreWithoutAFile) {
    Log::SetStdout(false);
    AnalyticsSystem memory(":memory:", AnalyticsSettings{});
    EXPECT_TRUE(memory.client().AddDesignEvent("Main Menu"));
    EXPECT_FALSE(memory.client().IsInitialized());
    memory.Initialize();
    EXPECT_TRUE(memory.client().IsInitialized());
    EXPECT_EQ(memory.client().Dump(), std::vector<std::string>{R"(design "Main Menu")"});

    // An empty path gives no queue at all, unlike ":memory:", so the event is refused by returning
    // false.
    AnalyticsSystem none("", AnalyticsSettings{});
    EXPECT_FALSE(none.client().AddDesignEvent("Main Menu")) << "no queue: dropped";
    Log::SetStdout(true);
}

TEST(AnalyticsSystem, TheFramesEndDrivesUploadsOnceTheServiceIsStarted) {
    // Atomic because the server's handler counts on another thread while the test reads.
    std::atomic<int> posts{0};
    test::LocalHttpServer collector{[&](httplib::Server& s, test::LocalHttpServer&) {
        s.Post("/collect", [&](const httplib::Request&, httplib::Response& r) {
            ++posts;
            r.set_content("{}", "application/json");
        });
    }};
    ASSERT_TRUE(collector.Running());
    test::TempDir dir;
    Log::SetStdout(false);
    AnalyticsSettings settings;
    settings.collectorUrl = collector.Url("/collect");
    // With no interval to wait for, an upload is due as soon as the service runs.
    settings.flushIntervalSeconds = 0;
    AnalyticsSystem analytics(dir.File("queue.sqlite3"), settings);
    analytics.client().AddProgressionEvent(ProgressionStatus::Start, "Main Menu");
    Clock clock;
    for (int i = 0; i < 10; ++i) {
        clock.unscaledTime += 0.1;
        analytics.EndFrame(clock);
    }
    EXPECT_EQ(posts.load(), 0) << "nothing is sent before the service starts";
    analytics.Initialize();
    // Answers arrive in real time, so each frame sleeps 5 ms. The loop ends when the queue is
    // empty, or after 500 frames, about 2.5 seconds, so a lost upload fails the test instead of
    // hanging it.
    for (int i = 0; i < 500 && analytics.client().QueuedCount() > 0; ++i) {
        clock.unscaledTime += 0.1;
        analytics.EndFrame(clock);
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    EXPECT_EQ(analytics.client().QueuedCount(), 0);
    // One event makes one post; a second would mean it was sent twice.
    EXPECT_EQ(posts.load(), 1);
    Log::SetStdout(true);
}

}  // namespace
}  // namespace ph
