// AdmobMonetization.h -- the primary ad network adapter: one tier of full-screen ads, or banners.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "platform/face/Game.h"
#include "services/AdsManager.h"

// The mediation makes four of these: the tiers High, Med and Low (an interstitial and a
// rewarded unit id each) and Banners (the standard banner and the big banner). Each tier holds
// at most one interstitial and one rewarded ad object; every request replaces them. The banner
// adapter creates each banner view on its first show and keeps it.
//
// Network events arrive on the network's event thread. The handlers that act (interstitial
// closed, rewarded closed, reward earned) only queue their work on the network's main-thread
// queue, which runs it at the start of the next frame; the others do nothing. Queued work of an
// adapter that no longer exists is skipped.
class AdmobMonetization : public AdsManager {
public:
    // A tier adapter: interstitial and rewarded unit ids.
    AdmobMonetization(std::string IntId, std::string RewId);
    // The banner adapter: unit ids and sizes (density-independent pixels) of both banners.
    AdmobMonetization(std::string BanId, std::string BBId, int32_t BanW, int32_t BanH, int32_t BBW,
                      int32_t BBH);
    ~AdmobMonetization() override;
    AdmobMonetization(const AdmobMonetization&) = delete;
    AdmobMonetization& operator=(const AdmobMonetization&) = delete;

    std::string InterstitialAdID;
    std::string RewardedAdID;
    std::string BannerAdId;
    std::string BigBannerAdId;
    std::unique_ptr<ph::PrimaryInterstitialAd> interstitialAd;
    std::unique_ptr<ph::PrimaryRewardedAd> rewardedAd;
    std::unique_ptr<ph::PrimaryBannerView> bannerAd;
    std::unique_ptr<ph::PrimaryBannerView> bigbannerAd;
    int32_t BannerWidth = 0;
    int32_t BannerHeight = 0;
    int32_t BannerPositionIndex = 0;  // banner position code 0..5, written by the mediation
    int32_t BigBannerWidth = 0;
    int32_t BigBannerHeight = 0;
    int32_t BigBannerPositionIndex = 0;  // big-banner position code 0..3
    ph::PrimaryBannerPosition BannerAdPositions = ph::PrimaryBannerPosition::Bottom;
    ph::PrimaryBannerPosition BigBannerAdPositions = ph::PrimaryBannerPosition::Bottom;

    void LoadInterstitial() override;
    bool IsInterstitialLoaded() override;
    void ShowInterstitial() override;
    void RequestInterstitial() override;
    void LoadRewarded() override;
    bool IsRewardedLoaded() override;
    bool IsRewardedReady() const override;
    void ShowRewarded() override;
    void RequestRewarded() override;
    void AssignBannerPoition() override;
    void ShowBanner() override;
    void HideBanner() override;
    void ChangePositionBanner() override;
    void AssignBigBannerPoition() override;
    void ShowBigBanner() override;
    void HideBigBanner() override;
    void ChangePositionBigBanner() override;

    // Event handlers (network event thread).
    void HandleOnIntAdLoaded();
    void HandleOnIntAdFailedToLoad(const ph::AdError& error);
    void HandleOnIntAdOpened();
    void HandleOnIntAdClosed();
    void HandleRewardedAdLoaded();
    void HandleRewardedAdOpening();
    void HandleRewardedAdFailedToShow(const ph::AdError& error);
    void HandleRewardedAdClosed();
    void HandleUserEarnedReward(const ph::AdReward& reward);
    void HandleOnBannerAdLoaded();
    void HandleOnBannerAdFailedToLoad(const ph::AdError& error);
    void HandleOnBannerAdOpened();
    void HandleOnBannerAdClosed();
    void HandleOnBigBannerAdLoaded();
    void HandleOnBigBannerAdFailedToLoad(const ph::AdError& error);
    void HandleOnBigBannerAdOpened();
    void HandleOnBigBannerAdClosed();

    static void Describe(ph::TypeBuilder<AdmobMonetization>& t);

private:
    // Queues action on the primary network's main-thread queue; it is skipped if this adapter
    // is gone by then.
    void OnMainThread(void (AdmobMonetization::*action)());
    // A network handler that calls `handler` while this adapter is alive and does nothing after.
    template <class... A>
    std::function<void(A...)> Guarded(void (AdmobMonetization::*handler)(A...));

    // Present while this adapter lives; handlers and queued work hold weak copies.
    std::shared_ptr<char> m_alive = std::make_shared<char>();
};
