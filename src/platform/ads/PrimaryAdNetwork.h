// PrimaryAdNetwork.h -- the primary ad network: ad objects per unit id and a main-thread queue.
#pragma once

#include "platform/ads/AdTypes.h"
#include "platform/ads/PrimaryBannerView.h"
#include "platform/ads/PrimaryInterstitialAd.h"
#include "platform/ads/PrimaryRewardedAd.h"

#include <functional>
#include <memory>
#include <string>
#include <thread>

namespace ph {
namespace detail {
class AdCore;
}

// The primary network as the game's adapters see it. Its events (initialisation done, loaded,
// failed, opening, reward, closed) are delivered on the network's own event thread while the
// engine's AdNetworks::Pump waits for them (in runs without threads, in place during Pump);
// RunOnMainThread brings work back to the main thread.
// Owned by AdNetworks. Calls may come from the main thread or from a handler on the event thread.
class PrimaryAdNetwork {
public:
    PrimaryAdNetwork(const PrimaryAdNetwork&) = delete;
    PrimaryAdNetwork& operator=(const PrimaryAdNetwork&) = delete;

    // Starts the network; onComplete runs on the event thread after the network's init latency.
    // Test mode is recorded and shown by the state query; it changes nothing else. Ads may be
    // requested before initialisation completes.
    void Initialize(bool testMode, std::function<void()> onComplete);
    bool IsInitialized() const;

    // New ad objects, owned by the caller. Dropping one destroys it (see each type).
    std::unique_ptr<PrimaryInterstitialAd> CreateInterstitial(std::string unitId);
    std::unique_ptr<PrimaryRewardedAd> CreateRewarded(std::string unitId);
    std::unique_ptr<PrimaryBannerView> CreateBanner(std::string unitId, int widthDp, int heightDp,
                                                    PrimaryBannerPosition position);

    // Queues action to run on the main thread at the next Pump. Thread-safe.
    void RunOnMainThread(std::function<void()> action);

    // The thread the events arrive on (the main thread itself in runs without threads).
    std::thread::id EventThreadId() const;

private:
    friend class AdNetworks;
    explicit PrimaryAdNetwork(std::shared_ptr<detail::AdCore> core);

    std::shared_ptr<detail::PrimaryAdRecord> NewRecord(AdFormat format, const std::string& unitId);

    std::shared_ptr<detail::AdCore> m_core;
};

}  // namespace ph
