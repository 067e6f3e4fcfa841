// AdsIdleBench.cpp -- cost one idle frame adds: Pump of both ad networks and the analytics client.
#include "platform/ads/AdNetworks.h"
#include "platform/analytics/AnalyticsClient.h"
#include "platform/core/Log.h"

#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <memory>
#include <vector>

namespace {

constexpr double kFrameSeconds = 1.0 / 60.0;

// The state of a game between screens: every tier's ads loaded, both banners up, the secondary
// placements ready, nothing due, no event queued.
struct IdleAds {
    ph::AdNetworks ads{ph::AdSettings(), 1};
    std::vector<std::unique_ptr<ph::PrimaryInterstitialAd>> interstitials;
    std::vector<std::unique_ptr<ph::PrimaryRewardedAd>> rewarded;
    std::unique_ptr<ph::PrimaryBannerView> banner;
    std::unique_ptr<ph::PrimaryBannerView> bigBanner;
    double now = 0.0;

    IdleAds() {
        ads.Primary().Initialize(false, [] {});
        ads.Secondary().Initialize("bench-game", false);
        for (const char* tier : {"high", "med", "low"}) {
            interstitials.push_back(ads.Primary().CreateInterstitial(tier));
            interstitials.back()->Load();
            rewarded.push_back(ads.Primary().CreateRewarded(tier));
            rewarded.back()->Load();
        }
        banner = ads.Primary().CreateBanner("banner", 320, 50, ph::PrimaryBannerPosition::Bottom);
        bigBanner = ads.Primary().CreateBanner("big", 300, 250, ph::PrimaryBannerPosition::TopLeft);
        banner->Load();
        bigBanner->Load();
        ads.Secondary().ShowBanner("bannerPlacement");
        for (int i = 0; i < 600; ++i) Frame();  // ten seconds: everything has loaded
    }
    void Frame() {
        now += kFrameSeconds;
        ads.Pump(now);
    }
};

// An analytics client with a collector set and an empty queue.
struct IdleAnalytics {
    std::filesystem::path file = std::filesystem::temp_directory_path() /
                                 ("ph-bench-analytics-" + std::to_string(::getpid()));
    ph::AnalyticsClient client;

    IdleAnalytics() {
        ph::Log::SetStdout(false);
        client.Open(file.string());
        ph::AnalyticsSettings s;
        s.collectorUrl = "http://127.0.0.1:9/collect";  // never contacted: nothing is queued
        client.Initialize(s);
        ph::Log::SetStdout(true);
    }
    ~IdleAnalytics() {
        for (const char* suffix : {"", "-wal", "-shm"}) {
            std::filesystem::remove(file.string() + suffix);
        }
    }
};

// Checks the setup really is the idle state it claims to be.
bool IsIdleAsClaimed(const ph::AdNetworks& ads) {
    const ph::AdNetworksState s = ads.State();
    bool ok = s.primaryInitialized && s.secondaryInitialized && s.secondaryBannerVisible &&
              !s.overlay.showing;
    for (const auto& a : s.primaryAds) ok = ok && a.status == ph::AdLoadStatus::Loaded;
    for (const auto& b : s.primaryBanners) ok = ok && b.visible;
    return ok;
}

void BM_IdleFrameAdsAndAnalytics(benchmark::State& state) {
    IdleAds ads;
    IdleAnalytics analytics;
    if (!IsIdleAsClaimed(ads.ads)) state.SkipWithError("the ads did not reach the idle state");
    for (auto _ : state) {
        ads.Frame();
        analytics.client.Pump(ads.now);
    }
}
BENCHMARK(BM_IdleFrameAdsAndAnalytics);

void BM_IdleFrameAdsOnly(benchmark::State& state) {
    IdleAds ads;
    if (!IsIdleAsClaimed(ads.ads)) state.SkipWithError("the ads did not reach the idle state");
    for (auto _ : state) ads.Frame();
}
BENCHMARK(BM_IdleFrameAdsOnly);

void BM_IdleFrameAnalyticsOnly(benchmark::State& state) {
    IdleAnalytics analytics;
    double now = 0.0;
    for (auto _ : state) {
        now += kFrameSeconds;
        analytics.client.Pump(now);
    }
}
BENCHMARK(BM_IdleFrameAnalyticsOnly);

}  // namespace
