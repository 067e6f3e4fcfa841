// AdNetworks.h -- owner of both simulated ad networks, their shared overlay and frame pump.
#pragma once

#include "platform/ads/AdNetworksState.h"
#include "platform/ads/AdOverlay.h"
#include "platform/ads/AdSettings.h"
#include "platform/ads/PrimaryAdNetwork.h"
#include "platform/ads/SecondaryAdNetwork.h"
#include "platform/core/Threads.h"

#include <cstdint>
#include <memory>

namespace ph {

class AdEventDelivery;

// The two ad networks the game is paid by, simulated: ads load after a latency and fill by
// chance drawn from the seed, a shown interstitial or rewarded video is one full-screen overlay
// with a countdown and a close control, and a rewarded video pays only when watched to the end.
// Time is the engine's unscaled clock handed to Pump, never wall time, so a scripted run gives
// the same ads, events and results every time for a given seed, settings and frame sequence.
class AdNetworks {
public:
    // threads: the primary network's events arrive on a thread of its own (AdEventThread); false
    // (and always in the browser build) delivers them in place during Pump (AdEventInline). The
    // events, their order and the frame they arrive in are the same.
    AdNetworks(const AdSettings& settings, std::uint64_t seed, bool threads = kThreadsAvailable);
    // Stops the event thread. Ad objects still held afterwards do nothing.
    ~AdNetworks();
    AdNetworks(const AdNetworks&) = delete;
    AdNetworks& operator=(const AdNetworks&) = delete;

    PrimaryAdNetwork& Primary() { return *m_primary; }
    SecondaryAdNetwork& Secondary() { return *m_secondary; }

    // Replaces the settings; loads and shows started afterwards use them.
    void SetSettings(const AdSettings& settings);
    AdSettings Settings() const;

    // Advances both networks to unscaledNowSeconds; the engine calls it once per frame on the
    // main thread (an earlier time than the last is taken as the last). In this order:
    //  1. a full-screen ad whose countdown has reached zero ends, if its format completes then;
    //  2. secondary placements whose load is due become ready or failed;
    //  3. primary events due at or before now are delivered on the event thread (or in place,
    //     without threads) in order of due time, then of request; Pump waits until all have
    //     been delivered;
    //  4. the main-thread queue runs, first in first out: what was queued before this step
    //     (from the main thread since the last Pump, by handlers in step 3, secondary show
    //     results); what those actions queue runs at the next Pump.
    // Costs a lock and a few comparisons when there is nothing to do.
    void Pump(double unscaledNowSeconds);

    AdOverlayState Overlay() const;
    // Watches the full-screen ad to its end now; false when nothing shows.
    bool Complete();
    // Presses the full-screen ad's close control; false when nothing shows or the control is
    // not available yet. A rewarded video closed before its end pays nothing.
    bool Close();

    AdNetworksState State() const;

private:
    std::shared_ptr<detail::AdCore> m_core;
    std::unique_ptr<PrimaryAdNetwork> m_primary;
    std::unique_ptr<SecondaryAdNetwork> m_secondary;
    std::unique_ptr<AdEventDelivery> m_events;
};

}  // namespace ph
