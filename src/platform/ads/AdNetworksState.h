// AdNetworksState.h -- a snapshot of both ad networks for scripts, tests and the ad UI.
#pragma once

#include "platform/ads/AdOverlay.h"
#include "platform/ads/AdTypes.h"

#include <string>
#include <vector>

namespace ph {

struct PrimaryAdState {  // a live interstitial or rewarded object
    AdFormat format = AdFormat::Interstitial;
    std::string unitId;
    AdLoadStatus status = AdLoadStatus::Idle;
};

struct PrimaryBannerState {
    std::string unitId;
    int widthDp = 0;
    int heightDp = 0;
    PrimaryBannerPosition position = PrimaryBannerPosition::Bottom;
    bool loaded = false;
    bool visible = false;  // loaded and not hidden: drawn at position
};

struct SecondaryPlacementState {
    std::string placementId;
    AdFormat format = AdFormat::Interstitial;
    AdLoadStatus status = AdLoadStatus::Idle;
};

struct AdNetworksState {
    double nowSeconds = 0.0;  // unscaled time of the last Pump
    AdOverlayState overlay;

    bool primaryInitialized = false;
    bool primaryTestMode = false;
    std::vector<PrimaryAdState> primaryAds;  // creation order
    std::vector<PrimaryBannerState> primaryBanners;

    bool secondaryInitialized = false;
    bool secondaryTestMode = false;
    std::string secondaryGameId;
    std::vector<SecondaryPlacementState> secondaryPlacements;
    SecondaryBannerPosition secondaryBannerPosition = SecondaryBannerPosition::BottomCenter;
    std::string secondaryBannerPlacement;  // the placement asked for by the last ShowBanner
    bool secondaryBannerVisible = false;

    // Whether the network holds an ad of this format ready to show.
    bool IsLoaded(AdNetworkId network, AdFormat format) const;
    // Whether an ad of this network and format is the full-screen overlay now.
    bool IsShowing(AdNetworkId network, AdFormat format) const;
    // Plain text, one line per item, for the "ad state" script command.
    std::string Describe() const;
};

}  // namespace ph
