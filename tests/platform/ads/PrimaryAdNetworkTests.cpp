// PrimaryAdNetworkTests.cpp -- primary network: loads, events on its thread, overlay, banners.
#include "platform/ads/AdNetworks.h"

#include "AdEventRecorder.h"

#include <gtest/gtest.h>

#include <thread>

namespace ph {
namespace {

using Events = std::vector<std::string>;

// Drives a simulated primary ad network by hand-fed frame times and checks what it reports. A test
// creates an ad, attaches handlers that write to the recorder, calls Load, and then moves time on
// with Pump. Handlers run on the network's own event thread, yet the tests read the recorder
// straight after Pump, so they rely on events being delivered before it returns. Overlay and State
// give the view across ads, while the ad objects give their own status. Fixture tests share one
// AdNetworks and one recorder, and the table-driven tests build fresh ones for each row.
AdSettings TestSettings() {
    AdSettings s;
    s.primary.initLatencySeconds = 0.2;
    // A load requested at 0 ends at 1.0. If the ad is shown then, its close control appears at 3.0
    // and it ends by itself at 6.0.
    s.primary.interstitial.latencySeconds = 1.0;
    s.primary.interstitial.durationSeconds = 5.0;
    s.primary.interstitial.closeDelaySeconds = 2.0;
    s.primary.rewarded.latencySeconds = 1.0;
    s.primary.rewarded.durationSeconds = 10.0;
    // The banner's latency is shorter than that of the full-screen ads, and the event order test
    // depends on this. A banner that fails at 0.5 is requested again at 3.5 and is due at 4.0.
    s.primary.banner.latencySeconds = 0.5;
    s.primary.banner.retrySeconds = 3.0;
    return s;
}

// The order of the list is the order of the handler struct: loaded, failed, opening, closed. The
// failure handler keeps a reference to the recorder, so the recorder has to exist for as long as
// events can arrive.
PrimaryInterstitialHandlers InterstitialHandlers(test::AdEventRecorder& r) {
    return {r.Recorder("loaded"),
            [&r](const AdError& e) { r.Add("failed " + std::string(ToString(e.code))); },
            r.Recorder("opening"), r.Recorder("closed")};
}

// The order is loaded, failed, opening, failed to show, reward, closed. Load errors and show
// errors get different prefixes because both carry an error code, and the tests compare the whole
// text, such as "failed-to-show not-ready".
PrimaryRewardedHandlers RewardedHandlers(test::AdEventRecorder& r) {
    return {r.Recorder("loaded"),
            [&r](const AdError& e) { r.Add("failed " + std::string(ToString(e.code))); },
            r.Recorder("opening"),
            [&r](const AdError& e) { r.Add("failed-to-show " + std::string(ToString(e.code))); },
            r.Recorder("reward"),
            r.Recorder("closed")};
}

class PrimaryAdNetworkTest : public ::testing::Test {
protected:
    // The test framework creates fixtures without arguments, so the settings need a default. The
    // fixed seed makes random draws repeat from run to run.
    explicit PrimaryAdNetworkTest(const AdSettings& s = TestSettings()) : ads(s, 42) {}

    AdNetworks ads;
    test::AdEventRecorder events;

    // Returns an interstitial that is ready to show and moves the caller's clock on by the 1.0 s
    // load latency. On entry, now must be the time of the last Pump, because a load is timed from
    // there. The check inside is non-fatal, so an ad that did not load is still returned.
    std::unique_ptr<PrimaryInterstitialAd> LoadedInterstitial(double& now) {
        auto ad = ads.Primary().CreateInterstitial("unit-interstitial");
        ad->SetHandlers(InterstitialHandlers(events));
        ad->Load();
        now += 1.0;
        ads.Pump(now);
        EXPECT_TRUE(ad->IsLoaded());
        // Throws away the "loaded" event, so the caller's next Take holds just what happens after
        // loading.
        events.Take();
        return ad;
    }
    // Does the same for a rewarded ad. It can follow LoadedInterstitial on the same clock: now
    // goes from 0 to 1.0 and then to 2.0, and the first ad stays loaded.
    std::unique_ptr<PrimaryRewardedAd> LoadedRewarded(double& now) {
        auto ad = ads.Primary().CreateRewarded("unit-rewarded");
        ad->SetHandlers(RewardedHandlers(events));
        ad->Load();
        now += 1.0;
        ads.Pump(now);
        EXPECT_TRUE(ad->IsLoaded());
        events.Take();
        return ad;
    }
};

TEST_F(PrimaryAdNetworkTest, LoadEndsAfterItsLatencyWithTheEventOnTheNetworkThread) {
    auto ad = ads.Primary().CreateInterstitial("unit-a");
    ad->SetHandlers(InterstitialHandlers(events));
    ad->Load();
    EXPECT_EQ(ad->Status(), AdLoadStatus::Loading);
    ads.Pump(0.5);
    // Stops just short of the 1.0 s latency, so a load that ended a frame early would be caught
    // here.
    ads.Pump(0.999);
    EXPECT_FALSE(ad->IsLoaded());
    EXPECT_TRUE(events.Events().empty());

    ads.Pump(1.0);
    EXPECT_TRUE(ad->IsLoaded());
    // This has to be a fatal check, because the next lines read the first thread entry, which
    // exists only if an event was recorded.
    ASSERT_EQ(events.Events(), Events{"loaded"});
    EXPECT_NE(events.Threads()[0], std::this_thread::get_id());
    EXPECT_EQ(events.Threads()[0], ads.Primary().EventThreadId());
}

// One row of rates, from 0 to 1, and the event text they must lead to. The text also decides
// whether the ad should count as loaded.
struct OutcomeCase {
    const char* behaviour;
    double fill;
    double error;
    const char* event;
};

TEST(PrimaryAdNetworkOutcome, LoadOutcomeFollowsFillAndErrorRates) {
    const OutcomeCase cases[] = {
        {"a fill rate of one always loads", 1.0, 0.0, "loaded"},
        {"a fill rate of zero is no fill", 0.0, 0.0, "failed no-fill"},
        {"an error rate of one is a load error", 1.0, 1.0, "failed load-error"},
        {"a load error comes before the fill draw", 0.0, 1.0, "failed load-error"},
    };
    for (const OutcomeCase& c : cases) {
        SCOPED_TRACE(c.behaviour);
        AdSettings s = TestSettings();
        // Both formats get the same rates, so one expected text serves the interstitial and the
        // rewarded ad alike.
        s.primary.interstitial.fillRate = s.primary.rewarded.fillRate = c.fill;
        s.primary.interstitial.loadErrorRate = s.primary.rewarded.loadErrorRate = c.error;
        AdNetworks ads(s, 7);
        test::AdEventRecorder events;
        auto interstitial = ads.Primary().CreateInterstitial("i");
        interstitial->SetHandlers(InterstitialHandlers(events));
        auto rewarded = ads.Primary().CreateRewarded("r");
        rewarded->SetHandlers(RewardedHandlers(events));
        interstitial->Load();
        rewarded->Load();
        ads.Pump(1.0);
        // Both loads are due at 1.0 and give the same text, so this checks the count and the
        // outcome but not which ad came first.
        EXPECT_EQ(events.Events(), (Events{c.event, c.event}));
        const bool loaded = std::string(c.event) == "loaded";
        EXPECT_EQ(interstitial->IsLoaded(), loaded);
        EXPECT_EQ(rewarded->IsLoaded(), loaded);
        // Asks the network-wide snapshot as well, which must agree with what the ad object says
        // about itself.
        EXPECT_EQ(ads.State().IsLoaded(AdNetworkId::Primary, AdFormat::Rewarded), loaded);
    }
}

// One scripted run of requests at a fill rate of one half: the sequence of outcomes.
std::string OutcomesOfARun(std::uint64_t seed) {
    AdSettings s = TestSettings();
    s.primary.interstitial.fillRate = 0.5;
    AdNetworks ads(s, seed);
    std::string outcomes;
    double now = 0.0;
    // Requests are made one at a time, each pumped by exactly its latency of 1.0 s, so it has
    // ended before the next one starts. Each adds one letter, which gives a string of 40.
    for (int i = 0; i < 40; ++i) {
        auto ad = ads.Primary().CreateInterstitial("tier");
        // No handlers are attached, because the outcome is read from the ad itself after the
        // frame.
        ad->Load();
        now += 1.0;
        ads.Pump(now);
        outcomes += ad->IsLoaded() ? 'L' : '-';
    }
    return outcomes;
}

TEST(PrimaryAdNetworkOutcome, TheSameSeedAndFramesGiveTheSameAds) {
    const std::string first = OutcomesOfARun(1234);
    EXPECT_EQ(first, OutcomesOfARun(1234));
    // Equal strings alone would also be found if the draws were ignored and all requests loaded.
    // Requiring both letters shows that the fill rate of one half really gives mixed outcomes.
    EXPECT_NE(first.find('L'), std::string::npos);
    EXPECT_NE(first.find('-'), std::string::npos);
}

TEST_F(PrimaryAdNetworkTest, EventsOfOneFrameArriveByDueTimeThenByRequestOrder) {
    // Due at 1.0 (asked first), at 1.0 (asked second) and at 0.5.
    auto rewarded = ads.Primary().CreateRewarded("r");
    auto interstitial = ads.Primary().CreateInterstitial("i");
    auto banner = ads.Primary().CreateBanner("b", 320, 50, PrimaryBannerPosition::Bottom);
    // Only the loaded handler is filled in, and the others stay empty because this test expects no
    // other event.
    rewarded->SetHandlers({events.Recorder("rewarded"), {}, {}, {}, {}, {}});
    interstitial->SetHandlers({events.Recorder("interstitial"), {}, {}, {}});
    banner->SetHandlers({events.Recorder("banner"), {}, {}, {}});
    // The order of these calls matters. The banner is requested last but must arrive first, and
    // the two ads that tie at 1.0 must keep the order in which they were requested.
    rewarded->Load();
    interstitial->Load();
    banner->Load();
    ads.Pump(5.0);  // one long frame holds all three
    EXPECT_EQ(events.Events(), (Events{"banner", "rewarded", "interstitial"}));
}

TEST_F(PrimaryAdNetworkTest, ARequestThatReplacesALoadingAdSilencesTheOldOne) {
    auto ad = ads.Primary().CreateInterstitial("tier-high");
    ad->SetHandlers({events.Recorder("first loaded"), {}, {}, {}});
    ad->Load();
    ads.Pump(0.5);
    ad = ads.Primary().CreateInterstitial("tier-high");  // the readiness check's fresh request
    ad->SetHandlers({events.Recorder("second loaded"), {}, {}, {}});
    ad->Load();
    // The first request was due at 1.0 and the second, made at 0.5, is due at 1.5. At 1.2 the old
    // one would have reported, so silence here shows it was dropped with its object.
    ads.Pump(1.2);
    EXPECT_TRUE(events.Events().empty());
    EXPECT_FALSE(ad->IsLoaded());
    ads.Pump(1.5);
    EXPECT_EQ(events.Events(), Events{"second loaded"});
    // The replaced ad must leave no entry behind in the network's state.
    EXPECT_EQ(ads.State().primaryAds.size(), 1u);
}

TEST_F(PrimaryAdNetworkTest, MainThreadQueueRunsAtTheNextPumpOnTheMainThread) {
    const std::thread::id mainThread = std::this_thread::get_id();
    int pumps = 0;
    // There is no lock around this list or the counter, because the queued actions that touch them
    // run inside Pump on the main thread.
    std::vector<std::pair<std::string, int>> ran;  // action and the pump it ran in
    std::thread::id handlerQueuedRanOn;

    ads.Primary().RunOnMainThread([&] { ran.emplace_back("queued by the main thread", pumps); });
    EXPECT_TRUE(ran.empty()) << "nothing runs inside RunOnMainThread";

    auto ad = ads.Primary().CreateInterstitial("unit");
    // This handler runs on the network's thread. It touches no test data itself and only queues an
    // action that carries the work over to the main thread.
    ad->SetHandlers({[&] {
                         ads.Primary().RunOnMainThread([&] {
                             handlerQueuedRanOn = std::this_thread::get_id();
                             ran.emplace_back("queued by the loaded handler", pumps);
                             // An action queued while the queue is being run waits for the next
                             // Pump. Without that rule, an action that queues itself again could
                             // keep one frame from ending.
                             ads.Primary().RunOnMainThread(
                                 [&] { ran.emplace_back("queued by that action", pumps); });
                         });
                     },
                     {},
                     {},
                     {}});
    ad->Load();
    // The load is due in the second frame. The first shows that the early action does not wait for
    // an ad event, and the third picks up the action queued during the second.
    for (double now : {0.0, 1.0, 1.1}) {
        ++pumps;
        ads.Pump(now);
    }
    const std::vector<std::pair<std::string, int>> expected = {
        {"queued by the main thread", 1},
        {"queued by the loaded handler", 2},  // the frame that delivered the event
        {"queued by that action", 3},
    };
    EXPECT_EQ(ran, expected);
    EXPECT_EQ(handlerQueuedRanOn, mainThread);
}

TEST_F(PrimaryAdNetworkTest, InterstitialCloseControlAppearsAfterItsDelay) {
    double now = 0.0;
    auto ad = LoadedInterstitial(now);
    ASSERT_TRUE(ad->Show());
    // The overlay is read before any Pump, so it must already describe the ad when Show returns.
    AdOverlayState overlay = ads.Overlay();
    EXPECT_TRUE(overlay.showing);
    EXPECT_EQ(overlay.network, AdNetworkId::Primary);
    EXPECT_EQ(overlay.format, AdFormat::Interstitial);
    EXPECT_EQ(overlay.adId, "unit-interstitial");
    EXPECT_DOUBLE_EQ(overlay.remainingSeconds, 5.0);
    EXPECT_FALSE(overlay.closeAvailable);
    // Pumping again at the same time moves no countdown but does deliver the waiting opening
    // event.
    ads.Pump(now);
    EXPECT_EQ(events.Take(), Events{"opening"});

    ads.Pump(now + 1.5);
    EXPECT_FALSE(ads.Close()) << "the close control is not there yet";
    EXPECT_TRUE(ads.Overlay().showing);
    ads.Pump(now + 2.0);
    EXPECT_TRUE(ads.Overlay().closeAvailable);
    // Two of the five seconds have passed, so three remain. The close control arrives at exactly
    // its delay, not in the frame after it.
    EXPECT_DOUBLE_EQ(ads.Overlay().remainingSeconds, 3.0);
    EXPECT_TRUE(ads.Close());
    EXPECT_FALSE(ads.Overlay().showing);
    EXPECT_TRUE(events.Events().empty()) << "the close event comes with the next frame";
    ads.Pump(now + 2.1);
    EXPECT_EQ(events.Take(), Events{"closed"});
    // The ad object keeps the status Shown after it closes and does not go back to a state from
    // which it could be shown again.
    EXPECT_EQ(ad->Status(), AdLoadStatus::Shown);
    EXPECT_FALSE(ad->Show()) << "an interstitial object is shown once";
}

TEST_F(PrimaryAdNetworkTest, InterstitialClosesByItselfWhenItsCountdownEnds) {
    double now = 0.0;
    auto ad = LoadedInterstitial(now);
    ASSERT_TRUE(ad->Show());
    ads.Pump(now + 4.9);
    EXPECT_TRUE(ads.Overlay().showing);
    ads.Pump(now + 5.0);
    EXPECT_FALSE(ads.Overlay().showing);
    // The closing event belongs to the frame in which the countdown ended, so no extra Pump is
    // needed. This differs from a call to Close between frames, whose event waits for the next
    // Pump.
    EXPECT_EQ(events.Take(), (Events{"opening", "closed"}));
}

// One way of ending a rewarded video. When completesAtEnd is false, the ad stays on screen at zero
// until it is closed, and closing it then still brings the reward.
struct RewardedCase {
    const char* behaviour;
    bool completesAtEnd;
    double actAfterSeconds;  // after the show
    enum Action { None, Complete, Close } action;
    Events expected;
};

TEST(PrimaryRewarded, PaysOnlyWhenWatchedToTheEnd) {
    const RewardedCase cases[] = {
        {"the complete control pays",
         true,
         3.0,
         RewardedCase::Complete,
         {"opening", "reward", "closed"}},
        {"closing before the end pays nothing",
         true,
         3.0,
         RewardedCase::Close,
         {"opening", "closed"}},
        {"the end of the countdown pays",
         true,
         10.0,
         RewardedCase::None,
         {"opening", "reward", "closed"}},
        {"a video waiting at zero pays when closed",
         false,
         12.0,
         RewardedCase::Close,
         {"opening", "reward", "closed"}},
        {"a video waiting at zero does not close by itself",
         false,
         12.0,
         RewardedCase::None,
         {"opening"}},
    };
    for (const RewardedCase& c : cases) {
        SCOPED_TRACE(c.behaviour);
        AdSettings s = TestSettings();
        s.primary.rewarded.completesAtEnd = c.completesAtEnd;
        AdNetworks ads(s, 3);
        test::AdEventRecorder events;
        auto ad = ads.Primary().CreateRewarded("unit-rewarded");
        ad->SetHandlers(RewardedHandlers(events));
        ad->Load();
        ads.Pump(1.0);
        events.Take();
        ASSERT_TRUE(ad->Show());
        EXPECT_TRUE(ads.Overlay().closeAvailable) << "a rewarded video can always be closed";
        // For the rows that act at 3.0 this is time 4.0, with 7 of the 10 seconds left. For the
        // row at 10.0 the countdown ends in this very frame.
        ads.Pump(1.0 + c.actAfterSeconds);
        if (c.action == RewardedCase::Complete) {
            EXPECT_TRUE(ads.Complete());
        } else if (c.action == RewardedCase::Close) {
            EXPECT_TRUE(ads.Close());
        }
        // Complete and Close take effect at once but their events wait for a frame, so one more
        // short frame is pumped before the list is compared.
        ads.Pump(1.0 + c.actAfterSeconds + 0.01);
        EXPECT_EQ(events.Events(), c.expected);
        for (std::thread::id t : events.Threads()) EXPECT_NE(t, std::this_thread::get_id());
    }
}

TEST_F(PrimaryAdNetworkTest, RewardedThatCannotShowReportsFailedToShowAtTheNextFrame) {
    auto notLoaded = ads.Primary().CreateRewarded("r");
    notLoaded->SetHandlers(RewardedHandlers(events));
    EXPECT_FALSE(notLoaded->Show());
    EXPECT_TRUE(events.Events().empty());
    // The time does not have to move for the failure to be delivered; a frame is enough.
    ads.Pump(0.0);
    EXPECT_EQ(events.Take(), Events{"failed-to-show not-ready"});

    double now = 0.0;
    auto interstitial = LoadedInterstitial(now);
    auto rewarded = LoadedRewarded(now);
    ASSERT_TRUE(interstitial->Show());
    EXPECT_FALSE(rewarded->Show()) << "one full-screen ad at a time";
    ads.Pump(now);
    // The refusal is reported after the opening event of the ad that caused it, which is the order
    // of the two Show calls.
    EXPECT_EQ(events.Take(), (Events{"opening", "failed-to-show already-showing"}));
    EXPECT_TRUE(rewarded->IsLoaded()) << "a refused show leaves the ad ready";
}

TEST_F(PrimaryAdNetworkTest, AnAdDroppedWhileOnScreenPlaysOnAndStillPays) {
    double now = 0.0;
    auto ad = LoadedRewarded(now);
    ASSERT_TRUE(ad->Show());
    // Destroys the caller's handle in mid-play. The network has to hold on to the playing ad and
    // its handlers itself, or the viewer's reward would be lost.
    ad.reset();
    EXPECT_TRUE(ads.Overlay().showing);
    EXPECT_TRUE(ads.Complete());
    ads.Pump(now + 1.0);
    EXPECT_EQ(events.Take(), (Events{"opening", "reward", "closed"}));
}

TEST_F(PrimaryAdNetworkTest, BannerViewsLoadShowHideAndMove) {
    auto banner = ads.Primary().CreateBanner("unit-banner", 320, 50, PrimaryBannerPosition::Bottom);
    banner->SetHandlers({events.Recorder("banner loaded"), {}, {}, {}});
    banner->Load();
    EXPECT_FALSE(banner->IsVisible());
    ads.Pump(0.5);
    EXPECT_EQ(events.Take(), Events{"banner loaded"});
    // Show has not been called: a banner becomes visible by itself once it has loaded, unless it
    // was hidden.
    EXPECT_TRUE(banner->IsVisible());

    banner->Hide();
    // Moving a hidden banner stores the new position without bringing it back, and the later Show
    // uses that position.
    banner->SetPosition(PrimaryBannerPosition::TopLeft);
    EXPECT_FALSE(banner->IsVisible());
    EXPECT_FALSE(ads.State().primaryBanners.at(0).visible);
    banner->Show();
    const PrimaryBannerState state = ads.State().primaryBanners.at(0);
    EXPECT_TRUE(state.visible);
    EXPECT_EQ(state.position, PrimaryBannerPosition::TopLeft);
    EXPECT_EQ(state.widthDp, 320);
    EXPECT_EQ(state.heightDp, 50);
    EXPECT_EQ(state.unitId, "unit-banner");
}

TEST_F(PrimaryAdNetworkTest, AFailedBannerLoadsAgainAfterItsRetryTime) {
    AdSettings s = TestSettings();
    s.primary.banner.fillRate = 0.0;
    // The settings are replaced before the request, so the first attempt is sure to find no fill.
    ads.SetSettings(s);
    auto banner = ads.Primary().CreateBanner("b", 300, 250, PrimaryBannerPosition::TopLeft);
    banner->SetHandlers({events.Recorder("loaded"), events.Recorder("failed"), {}, {}});
    banner->Load();
    ads.Pump(0.5);
    EXPECT_EQ(events.Take(), Events{"failed"});
    // Changed while the banner waits to retry. The second attempt succeeds without another call to
    // Load, so it must use the current fill rate and not the one from the first request.
    s.primary.banner.fillRate = 1.0;
    ads.SetSettings(s);
    ads.Pump(3.9);  // the retry starts at 3.5 and takes the latency
    EXPECT_FALSE(banner->IsLoaded());
    ads.Pump(4.0);
    EXPECT_EQ(events.Take(), Events{"loaded"});
    EXPECT_TRUE(banner->IsVisible());
}

TEST_F(PrimaryAdNetworkTest, InitializeCompletesOnTheNetworkThreadAndRecordsTestMode) {
    std::thread::id calledOn;
    ads.Primary().Initialize(true, [&] { calledOn = std::this_thread::get_id(); });
    ads.Pump(0.1);
    EXPECT_FALSE(ads.Primary().IsInitialized());
    // Initialisation takes 0.2 s from the call at time 0, so it is complete in exactly this frame.
    ads.Pump(0.2);
    EXPECT_TRUE(ads.Primary().IsInitialized());
    EXPECT_EQ(calledOn, ads.Primary().EventThreadId());
    const AdNetworksState state = ads.State();
    EXPECT_TRUE(state.primaryTestMode);
    // The line break is part of the searched text, so the test-mode mark has to end its line in
    // the description.
    EXPECT_NE(state.Describe().find("primary initialized test-mode\n"), std::string::npos);
}

TEST(PrimaryAdNetworkLifetime, AdsHeldAfterTheNetworksAreGoneDoNothing) {
    std::unique_ptr<PrimaryRewardedAd> ad;
    std::unique_ptr<PrimaryBannerView> banner;
    {
        AdNetworks ads(TestSettings(), 1);
        ad = ads.Primary().CreateRewarded("r");
        banner = ads.Primary().CreateBanner("b", 320, 50, PrimaryBannerPosition::Bottom);
        ad->Load();
        ads.Pump(1.0);
        ASSERT_TRUE(ad->IsLoaded());
    }
    // The ad was loaded when its network went away, yet Show must refuse and return normally. The
    // banner calls below must likewise have no effect.
    EXPECT_FALSE(ad->Show());
    banner->Load();
    banner->Hide();
    EXPECT_FALSE(banner->IsVisible());
}

}  // namespace
}  // namespace ph
