// AdTypes.h -- names and small value types shared by the two simulated ad networks.
#pragma once

#include <string>
#include <string_view>

namespace ph {

enum class AdNetworkId { Primary, Secondary };

// Full-screen formats are Interstitial and Rewarded; banners sit at a screen edge.
enum class AdFormat { Interstitial, Rewarded, Banner };

// Life of one ad object (primary network) or placement (secondary network).
enum class AdLoadStatus {
    Idle,     // created, no load asked for yet
    Loading,  // a load is under way and ends after the format's latency
    Loaded,   // ready to show
    Failed,   // the last load ended with no fill or a load error
    Showing,  // on screen as the full-screen overlay
    Shown,    // shown once; a full-screen ad object is not shown twice
};

enum class AdErrorCode {
    NoFill,          // the network had no ad for the request
    LoadError,       // the load failed (network or server fault)
    NotReady,        // show asked for before the ad was loaded
    AlreadyShowing,  // another full-screen ad is on screen
    UnknownPlacement,
};

struct AdError {
    AdErrorCode code = AdErrorCode::LoadError;
    std::string message;
};

// What a rewarded video pays when watched to the end.
struct AdReward {
    std::string type = "reward";
    double amount = 1.0;
};

// Banner positions of the primary network (centre positions are plain Top and Bottom).
enum class PrimaryBannerPosition { Top, Bottom, TopLeft, TopRight, BottomLeft, BottomRight };

// Banner positions of the secondary network.
enum class SecondaryBannerPosition {
    TopLeft,
    TopCenter,
    TopRight,
    BottomLeft,
    BottomCenter,
    BottomRight
};

// Result of a secondary network show, delivered on the main thread.
enum class SecondaryShowResult { Finished, Skipped, Failed };

// Lower-case names used in logs, state text and settings keys.
std::string_view ToString(AdNetworkId network);
std::string_view ToString(AdFormat format);
std::string_view ToString(AdLoadStatus status);
std::string_view ToString(AdErrorCode code);
std::string_view ToString(PrimaryBannerPosition position);
std::string_view ToString(SecondaryBannerPosition position);
std::string_view ToString(SecondaryShowResult result);

}  // namespace ph
