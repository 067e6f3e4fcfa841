// UnityMonetization.h -- the secondary ad network adapter: interstitials, rewarded videos, banner.
#pragma once

#include <memory>
#include <string>

#include "platform/face/Game.h"
#include "services/AdsManager.h"

// The secondary network loads its placements by itself once initialised; the adapter only asks
// whether a placement is ready and shows it. It serves no big banner: those operations do
// nothing. Show results arrive on the main thread; a rewarded video watched to the end calls
// GameManager::instance->OnWatchVideoReward() once.
class UnityMonetization : public AdsManager {
public:
    UnityMonetization(std::string UnityId, bool isTesting);
    ~UnityMonetization() override;
    UnityMonetization(const UnityMonetization&) = delete;
    UnityMonetization& operator=(const UnityMonetization&) = delete;

    std::string UnityGameId;
    std::string RewardedPlacementId = "rewardedVideo";
    std::string BannerPlacementId = "bannerPlacement";
    int32_t BannerPositionIndex = 0;  // banner position code 0..5, written by the mediation
    bool isTesting = false;

    void LoadInterstitial() override;  // initialises the network (every call)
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

    // Timed routine, run on the mediation's component: shows the banner placement as soon as it
    // is ready, checking at once and then every 0.5 s of game time, with no limit on attempts.
    ph::Routine ShowBannerWhenReady();
    // Result of a rewarded show: finished grants the reward; skipped and failed grant nothing.
    void HandleShowResult(ph::SecondaryShowResult result);

    static void Describe(ph::TypeBuilder<UnityMonetization>& t);

private:
    // Present while this adapter lives; a show result that arrives later is dropped.
    std::shared_ptr<char> m_alive = std::make_shared<char>();
};
