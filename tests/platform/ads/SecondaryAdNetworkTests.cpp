// SecondaryAdNetworkTests.cpp -- secondary network: readiness, show results, banner placement.
#include "platform/ads/AdNetworks.h"

#include "AdEventRecorder.h"

#include <gtest/gtest.h>

#include <thread>

namespace ph {
namespace {

// Checks a simulated secondary ad network that works with named placements in place of ad objects.
// Initialize starts loading the placements, Pump moves the loads and the showing ad along, and
// Show hands back one result through a callback on the thread that pumps. A placement that was
// shown or failed to load is loaded again without being asked. The overlay is shared with the
// primary network, so an ad of one can block an ad of the other.
AdSettings SecondaryTestSettings() {
    AdSettings s;
    s.secondary.initLatencySeconds = 0.5;
    // These values also govern the default placement "video", which is therefore ready 1.0 s after
    // initialisation ends.
    s.secondary.interstitial.latencySeconds = 1.0;
    s.secondary.interstitial.durationSeconds = 5.0;
    s.secondary.interstitial.closeDelaySeconds = 2.0;
    s.secondary.rewarded.latencySeconds = 1.5;
    s.secondary.rewarded.durationSeconds = 10.0;
    s.secondary.banner.latencySeconds = 0.7;
    // Short enough for a primary interstitial to be ready by the 2.0 s frame in the test where it
    // blocks a secondary ad.
    s.primary.interstitial.latencySeconds = 0.1;
    return s;
}

// These names are not part of the settings above, so they have to match the placement names the
// network already knows.
constexpr const char* kRewarded = "rewardedVideo";
constexpr const char* kBanner = "bannerPlacement";

class SecondaryAdNetworkTest : public ::testing::Test {
protected:
    AdNetworks ads{SecondaryTestSettings(), 42};
    // Refers into the member above it, so it must stay declared after ads.
    SecondaryAdNetwork& net = ads.Secondary();
};

TEST_F(SecondaryAdNetworkTest, PlacementsBecomeReadyAfterInitialisationAndTheirLatency) {
    // Starts the clock at 10.0 to show that the latencies count from the call to Initialize and
    // not from time zero.
    ads.Pump(10.0);
    EXPECT_FALSE(net.IsReady()) << "nothing is ready before initialisation";
    net.Initialize("game-1234", true);
    struct Row {
        double at;
        bool video, rewarded, banner;
    };
    // initialised at 10.0: init latency 0.5, then 1.0 / 1.5 / 0.7 per placement
    const Row rows[] = {
        {11.19, false, false, false}, {11.2, false, false, true}, {11.5, true, false, true},
        {11.99, true, false, true},   {12.0, true, true, true},
    };
    // The rows must stay in rising order of time, since they share one network. They sit just
    // before and exactly at the moments when readiness changes.
    for (const Row& r : rows) {
        SCOPED_TRACE(r.at);
        ads.Pump(r.at);
        // Asking without a name means the placement "video", so both checks expect the same value.
        EXPECT_EQ(net.IsReady(), r.video);
        EXPECT_EQ(net.IsReady("video"), r.video);
        EXPECT_EQ(net.IsReady(kRewarded), r.rewarded);
        EXPECT_EQ(net.IsReady(kBanner), r.banner);
    }
    EXPECT_FALSE(net.IsReady("no-such-placement"));
    const AdNetworksState state = ads.State();
    EXPECT_EQ(state.secondaryGameId, "game-1234");
    EXPECT_TRUE(state.secondaryTestMode);
}

TEST_F(SecondaryAdNetworkTest, InitialisingAgainKeepsReadyPlacementsReady) {
    net.Initialize("game", false);
    ads.Pump(2.0);
    ASSERT_TRUE(net.IsReady(kRewarded));
    // The second call updates test mode at once but does not start the loads again. A restart
    // would leave the placement unready here, as no frame follows.
    net.Initialize("game", true);
    EXPECT_TRUE(net.IsReady(kRewarded));
    EXPECT_TRUE(ads.State().secondaryTestMode);
}

// One way for a show to end. When no action is given, the ad plays out or the show is refused.
struct ShowCase {
    const char* behaviour;
    const char* placement;
    double actAt;  // the show is at 2.0
    enum Action { None, Complete, Close } action;
    SecondaryShowResult expected;
};

TEST(SecondaryShowResult, ArrivesOnTheMainThreadAtTheFrameAfterTheAdEnds) {
    const ShowCase cases[] = {
        {"a rewarded video watched to the end is finished", kRewarded, 5.0, ShowCase::Complete,
         SecondaryShowResult::Finished},
        {"a rewarded video closed early is skipped", kRewarded, 5.0, ShowCase::Close,
         SecondaryShowResult::Skipped},
        {"a rewarded video that plays out is finished", kRewarded, 12.0, ShowCase::None,
         SecondaryShowResult::Finished},
        {"the default placement closed after its delay is skipped", "video", 4.5, ShowCase::Close,
         SecondaryShowResult::Skipped},
        {"an unknown placement fails", "nothing", 2.0, ShowCase::None, SecondaryShowResult::Failed},
        {"a banner placement cannot show full screen", kBanner, 2.0, ShowCase::None,
         SecondaryShowResult::Failed},
    };
    for (const ShowCase& c : cases) {
        SCOPED_TRACE(c.behaviour);
        AdNetworks ads(SecondaryTestSettings(), 5);
        ads.Secondary().Initialize("game", false);
        // Two seconds cover the 0.5 s of initialisation plus the longest latency of 1.5 s, so all
        // three placements are ready before the show.
        ads.Pump(2.0);
        std::vector<SecondaryShowResult> results;
        std::thread::id deliveredOn;
        ads.Secondary().Show(c.placement, [&](SecondaryShowResult r) {
            results.push_back(r);
            deliveredOn = std::this_thread::get_id();
        });
        ads.Pump(c.actAt - 0.01);
        if (c.action == ShowCase::Complete) {
            EXPECT_TRUE(ads.Complete());
        } else if (c.action == ShowCase::Close) {
            // For the default placement this happens at 4.49. The show began at 2.0 and its close
            // control came at 4.0, so the call is accepted, well before the ad would end by itself
            // at 7.0.
            EXPECT_TRUE(ads.Close());
        }
        // Rows without an action are left out, because a refused show may already have delivered
        // its result in the frame just pumped.
        if (c.action != ShowCase::None) {
            EXPECT_TRUE(results.empty()) << "never inside the call that ended the ad";
        }
        ads.Pump(c.actAt);
        // Exactly one result must arrive. The check is fatal because the next line reads the first
        // entry.
        ASSERT_EQ(results.size(), 1u);
        EXPECT_EQ(results[0], c.expected);
        EXPECT_EQ(deliveredOn, std::this_thread::get_id());
        EXPECT_FALSE(ads.Overlay().showing);
    }
}

TEST_F(SecondaryAdNetworkTest, APlacementIsNotReadyWhileShownAndLoadsAgainAfterwards) {
    net.Initialize("game", false);
    ads.Pump(2.0);
    // A caller that does not want the result may pass no callback.
    net.Show(kRewarded, nullptr);
    const AdOverlayState overlay = ads.Overlay();
    EXPECT_EQ(overlay.network, AdNetworkId::Secondary);
    EXPECT_EQ(overlay.format, AdFormat::Rewarded);
    EXPECT_EQ(overlay.adId, kRewarded);
    // The placement stops being ready as soon as it is shown, before any frame.
    EXPECT_FALSE(net.IsReady(kRewarded));
    ads.Pump(3.0);
    EXPECT_TRUE(ads.Complete());
    ads.Pump(4.49);
    EXPECT_FALSE(net.IsReady(kRewarded));
    ads.Pump(4.5);  // ended at 3.0 (the last frame), then 1.5 s of latency
    EXPECT_TRUE(net.IsReady(kRewarded));
}

TEST_F(SecondaryAdNetworkTest, AShowWhileAnotherNetworksAdIsOnScreenFails) {
    net.Initialize("game", false);
    auto interstitial = ads.Primary().CreateInterstitial("i");
    interstitial->Load();
    ads.Pump(2.0);
    ASSERT_TRUE(interstitial->Show());
    std::vector<SecondaryShowResult> results;
    net.Show(kRewarded, [&](SecondaryShowResult r) { results.push_back(r); });
    ads.Pump(2.1);
    // The refusal arrives with the next frame as a Failed result. The placement was not used up,
    // so it stays ready for a later show.
    EXPECT_EQ(results, std::vector{SecondaryShowResult::Failed});
    EXPECT_TRUE(net.IsReady(kRewarded));
    EXPECT_EQ(ads.Overlay().network, AdNetworkId::Primary);
}

TEST_F(SecondaryAdNetworkTest, TheBannerShowsAtItsPositionOnceItsPlacementIsReady) {
    net.Initialize("game", false);
    net.SetBannerPosition(SecondaryBannerPosition::BottomCenter);
    // The request comes before the placement is ready and is remembered. The banner appears by
    // itself at 1.2, after 0.5 s of initialisation and 0.7 s of latency.
    net.ShowBanner(kBanner);
    ads.Pump(1.0);
    EXPECT_FALSE(ads.State().secondaryBannerVisible);
    ads.Pump(1.2);
    AdNetworksState state = ads.State();
    EXPECT_TRUE(state.secondaryBannerVisible);
    EXPECT_EQ(state.secondaryBannerPosition, SecondaryBannerPosition::BottomCenter);

    net.HideBanner();
    net.SetBannerPosition(SecondaryBannerPosition::TopLeft);
    state = ads.State();
    EXPECT_FALSE(state.secondaryBannerVisible) << "moving a hidden banner does not show it";
    EXPECT_EQ(state.secondaryBannerPosition, SecondaryBannerPosition::TopLeft);
    EXPECT_TRUE(net.IsReady(kBanner)) << "hiding keeps the banner loaded";

    net.ShowBanner("video");  // not a banner placement
    EXPECT_FALSE(ads.State().secondaryBannerVisible);
}

TEST_F(SecondaryAdNetworkTest, AFailedPlacementIsTriedAgainAfterItsRetryTime) {
    AdSettings s = SecondaryTestSettings();
    // The first attempt is certain to fail, at 2.0. The rate is raised during the wait, so the
    // retry succeeds only if it uses the settings of that moment.
    s.secondary.rewarded.fillRate = 0.0;
    s.secondary.rewarded.retrySeconds = 4.0;
    ads.SetSettings(s);
    net.Initialize("game", false);
    ads.Pump(2.0);
    EXPECT_FALSE(net.IsReady(kRewarded));
    s.secondary.rewarded.fillRate = 1.0;
    ads.SetSettings(s);
    ads.Pump(7.49);  // failed at 2.0, retried at 6.0, loads for 1.5 s
    EXPECT_FALSE(net.IsReady(kRewarded));
    ads.Pump(7.5);
    EXPECT_TRUE(net.IsReady(kRewarded));
}

}  // namespace
}  // namespace ph
