// AdsManager.h -- the ad interface the mediation talks to; one implementation per ad network.
#pragma once

#include "platform/face/Game.h"

namespace ph {
class AdNetworks;
}

// What the mediation (OrvaneMonetization::MonetizationManager) asks of an ad network, in slot
// order. The manager relies on these contracts:
//  - IsInterstitialLoaded / IsRewardedLoaded: true when an ad can be shown now; a primary-network
//    adapter that answers false has started a fresh request;
//  - ShowRewarded: a video watched to the end leads, on the main thread, to
//    GameManager::instance->OnWatchVideoReward();
//  - the banner operations read the adapter's position index fields, which the manager writes
//    before asking.
// All operations run on the main thread and do nothing when the run has no ad networks.
class AdsManager {
public:
    virtual ~AdsManager() = default;

    virtual void LoadInterstitial() = 0;
    virtual bool IsInterstitialLoaded() = 0;
    virtual void ShowInterstitial() = 0;
    virtual void RequestInterstitial() = 0;
    virtual void LoadRewarded() = 0;
    virtual bool IsRewardedLoaded() = 0;
    virtual void ShowRewarded() = 0;
    virtual void RequestRewarded() = 0;
    virtual void AssignBannerPoition() = 0;
    virtual void ShowBanner() = 0;
    virtual void HideBanner() = 0;
    virtual void ChangePositionBanner() = 0;
    virtual void AssignBigBannerPoition() = 0;
    virtual void ShowBigBanner() = 0;
    virtual void HideBigBanner() = 0;
    virtual void ChangePositionBigBanner() = 0;

    // Whether a rewarded video could be shown now, asked without starting any request (the
    // controls that offer a video show it every frame).
    virtual bool IsRewardedReady() const = 0;

    // The ad networks of the running engine, or nullptr when the run has none (no AdSystem).
    static ph::AdNetworks* Networks();
};
