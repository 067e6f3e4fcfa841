// AdOverlay.h -- the full-screen ad on screen: countdown, close control and how it ended.
#pragma once

#include "platform/ads/AdSettings.h"
#include "platform/ads/AdTypes.h"

#include <optional>
#include <string>

namespace ph {

// What the UI draws for a full-screen ad. All times are on the engine's unscaled clock.
struct AdOverlayState {
    bool showing = false;
    AdNetworkId network = AdNetworkId::Primary;
    AdFormat format = AdFormat::Interstitial;  // Interstitial or Rewarded
    std::string adId;                          // primary unit id or secondary placement id
    double remainingSeconds = 0.0;  // countdown of the ad; 0 once it has played to its end
    bool closeAvailable = false;    // interstitial: after its close delay; rewarded: always
    double closeInSeconds = 0.0;    // until the close control is available; 0 once it is
};

// How a shown ad ended.
struct AdOverlayEnd {
    double atSeconds = 0.0;     // unscaled time of the end
    bool watchedToEnd = false;  // rewarded: pays; interstitial: finished rather than skipped
};

// The single full-screen ad slot shared by both networks: at most one ad shows at a time. A
// plain state machine with no clock or lock of its own; the ad networks drive it.
class AdOverlay {
public:
    // Puts an ad on screen at nowSeconds; false when another ad is already showing.
    bool Begin(AdNetworkId network, AdFormat format, std::string adId, double nowSeconds,
               const AdFormatSettings& settings);
    bool IsShowing() const { return m_showing; }

    // Ends the ad when its countdown has reached zero and its format completes at the end.
    std::optional<AdOverlayEnd> Advance(double nowSeconds);
    // Watches the ad to its end now.
    std::optional<AdOverlayEnd> Complete(double nowSeconds);
    // Presses the close control; empty when nothing shows or the control is not available yet.
    // A rewarded video closed before its countdown reached zero is not watched to the end.
    std::optional<AdOverlayEnd> Close(double nowSeconds);

    AdOverlayState State(double nowSeconds) const;

private:
    std::optional<AdOverlayEnd> End(double atSeconds, bool watchedToEnd);
    bool CloseAvailable(double nowSeconds) const;

    bool m_showing = false;
    AdNetworkId m_network = AdNetworkId::Primary;
    AdFormat m_format = AdFormat::Interstitial;
    std::string m_adId;
    double m_startSeconds = 0.0;
    double m_endSeconds = 0.0;         // when the countdown reaches zero
    double m_closeDelaySeconds = 0.0;  // interstitial only
    bool m_completesAtEnd = true;
};

}  // namespace ph
