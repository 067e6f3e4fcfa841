// AdEventDeliveryTests.cpp -- the primary network's two event backends (its own thread, in place
// during Pump) give the same events, in the same order, at the same Pump.
#include "platform/ads/AdNetworks.h"

#include "AdEventRecorder.h"
#include "platform/core/Log.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace ph {
namespace {

using Events = std::vector<std::string>;

AdSettings MixedSettings() {
    AdSettings s;
    s.primary.initLatencySeconds = 0.2;
    for (AdFormatSettings* f : {&s.primary.interstitial, &s.primary.rewarded, &s.primary.banner}) {
        f->latencySeconds = 0.5;
        f->fillRate = 0.6;  // some loads fail: the seed decides which, the same for both
        f->durationSeconds = 2.0;
        f->closeDelaySeconds = 1.0;
        f->retrySeconds = 1.5;
    }
    return s;
}

// A session on one network: initialisation, interstitial and rewarded requests renewed when they
// fail or close (the way the game's adapters do, through the main-thread queue), a banner that
// retries, rewarded videos watched to the end and an interstitial closed early. Each event is
// recorded with the Pump that delivered it.
Events Session(bool threads) {
    AdNetworks ads(MixedSettings(), 99, threads);
    test::AdEventRecorder events;
    int pump = 0;
    auto mark = [&](std::string what) { events.Add(std::to_string(pump) + " " + what); };
    PrimaryAdNetwork& primary = ads.Primary();
    std::unique_ptr<PrimaryInterstitialAd> interstitial;
    std::unique_ptr<PrimaryRewardedAd> rewarded;
    std::function<void()> requestInterstitial = [&] {
        interstitial = primary.CreateInterstitial("int");
        interstitial->SetHandlers({[&] { mark("int loaded"); },
                                   [&](const AdError& e) {
                                       mark("int failed " + std::string(ToString(e.code)));
                                       primary.RunOnMainThread([&] { requestInterstitial(); });
                                   },
                                   [&] { mark("int opening"); },
                                   [&] {
                                       mark("int closed");
                                       primary.RunOnMainThread([&] { requestInterstitial(); });
                                   }});
        interstitial->Load();
    };
    std::function<void()> requestRewarded = [&] {
        rewarded = primary.CreateRewarded("rew");
        rewarded->SetHandlers(
            {[&] { mark("rew loaded"); },
             [&](const AdError& e) {
                 mark("rew failed " + std::string(ToString(e.code)));
                 primary.RunOnMainThread([&] { requestRewarded(); });
             },
             [&] { mark("rew opening"); }, [&](const AdError&) { mark("rew failed-to-show"); },
             [&](const AdReward&) {
                 mark("rew reward");
                 primary.RunOnMainThread([&] { mark("reward granted on the main thread"); });
             },
             [&] {
                 mark("rew closed");
                 primary.RunOnMainThread([&] { requestRewarded(); });
             }});
        rewarded->Load();
    };
    primary.Initialize(false, [&] { mark("initialized"); });
    requestInterstitial();
    requestRewarded();
    auto banner = primary.CreateBanner("ban", 320, 50, PrimaryBannerPosition::Bottom);
    banner->SetHandlers(
        {[&] { mark("banner loaded"); }, [&](const AdError&) { mark("banner failed"); }, {}, {}});
    banner->Load();

    for (pump = 1; pump <= 600; ++pump) {
        ads.Pump(pump / 60.0);
        if (pump % 90 == 0 && rewarded->IsLoaded() && rewarded->Show()) mark("rew shown");
        if (pump % 90 == 45 && interstitial->IsLoaded() && interstitial->Show()) mark("int shown");
        if (ads.Overlay().showing && pump % 90 == 80) {
            if (ads.Overlay().format == AdFormat::Rewarded)
                ads.Complete();
            else
                ads.Close();
        }
    }
    return events.Take();
}

TEST(AdEventDelivery, BothBackendsDeliverTheSameEventsAtTheSamePumps) {
    const Events threaded = Session(true);
    const Events inPlace = Session(false);
    EXPECT_EQ(inPlace, threaded);
    // The session is worth comparing: it saw failures, shows, rewards and re-requests.
    auto count = [&](const std::string& part) {
        int n = 0;
        for (const std::string& e : threaded) n += e.find(part) != std::string::npos ? 1 : 0;
        return n;
    };
    EXPECT_GT(count("failed no-fill"), 0);
    EXPECT_GT(count("rew reward"), 0);
    EXPECT_GT(count("reward granted on the main thread"), 0);
    EXPECT_GT(count("int closed"), 0);
    EXPECT_GT(count("banner loaded"), 0);
}

struct Backend {
    const char* name;
    bool threads;
    bool eventsOnThisThread;
};
constexpr Backend kBackends[] = {{"event thread", true, false}, {"in place", false, true}};

TEST(AdEventDelivery, EventsArriveOnTheBackendsThreadAndAPumpFromAHandlerIsRefused) {
    for (const Backend& b : kBackends) {
        SCOPED_TRACE(b.name);
        std::vector<std::string> log;
        const int sink = Log::AddSink([&](std::string_view l) { log.emplace_back(l); });
        {
            AdNetworks ads(MixedSettings(), 1, b.threads);
            std::thread::id calledOn;
            ads.Primary().Initialize(false, [&] {
                calledOn = std::this_thread::get_id();
                ads.Pump(5.0);  // a handler must not drive the network
            });
            ads.Pump(0.2);
            EXPECT_TRUE(ads.Primary().IsInitialized());
            EXPECT_EQ(calledOn == std::this_thread::get_id(), b.eventsOnThisThread);
            EXPECT_EQ(calledOn, ads.Primary().EventThreadId());
            EXPECT_DOUBLE_EQ(ads.State().nowSeconds, 0.2) << "the inner Pump changed nothing";
        }
        Log::RemoveSink(sink);
        int refused = 0;
        for (const std::string& l : log)
            refused += l.find("Pump called from an ad event handler; ignored") != std::string::npos;
        EXPECT_EQ(refused, 1);
    }
}

}  // namespace
}  // namespace ph
