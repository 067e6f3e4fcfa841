// SecondaryAdNetwork.h -- the secondary ad network: placements that become ready on their own.
#pragma once

#include "platform/ads/AdTypes.h"

#include <functional>
#include <memory>
#include <string>
#include <string_view>

namespace ph {
namespace detail {
class AdCore;
}

// The secondary network as the game's adapter sees it. After Initialize its placements load by
// themselves (each after its format's latency, retrying after a failed load) and load again
// after each show; the caller only asks whether a placement is ready. Placements: "video" (the
// default, interstitial), "rewardedVideo" (rewarded) and "bannerPlacement" (banner). Show
// results are delivered on the main thread, at the first Pump after the ad has ended.
// Owned by AdNetworks; main thread only.
class SecondaryAdNetwork {
public:
    SecondaryAdNetwork(const SecondaryAdNetwork&) = delete;
    SecondaryAdNetwork& operator=(const SecondaryAdNetwork&) = delete;

    // Starts the network; placements start loading after the network's init latency. Later
    // calls record the id and test mode again and change nothing else.
    void Initialize(std::string_view gameId, bool testMode);
    bool IsInitialized() const;

    bool IsReady() const;  // the default placement
    bool IsReady(std::string_view placementId) const;

    // Shows the default placement; its result is not reported.
    void Show();
    // Shows a full-screen placement; onResult gets finished (watched to the end), skipped
    // (closed early) or failed (not ready, unknown, a banner, or another ad showing), always at
    // a later Pump, never inside this call.
    void Show(std::string_view placementId, std::function<void(SecondaryShowResult)> onResult);

    void SetBannerPosition(SecondaryBannerPosition position);
    // Draws the named banner placement at the banner position once it is ready.
    void ShowBanner(std::string_view placementId);
    void HideBanner();  // stops drawing the banner; it stays loaded

private:
    friend class AdNetworks;
    explicit SecondaryAdNetwork(std::shared_ptr<detail::AdCore> core);

    std::shared_ptr<detail::AdCore> m_core;
};

}  // namespace ph
