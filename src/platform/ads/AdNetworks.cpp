// AdNetworks.cpp -- the frame pump, overlay controls and state snapshot of both ad networks.
#include "platform/ads/AdNetworks.h"

#include "platform/ads/AdCore.h"
#include "platform/ads/AdEventDelivery.h"
#include "platform/core/Log.h"

#include <utility>

namespace ph {

// Drives both simulated networks from one call per frame and gives out copies of their state. Pump
// moves the shared clock, lets the core collect due work under its mutex, then runs event handlers
// and queued actions with the mutex released. Complete and Close end the overlay between frames,
// but what follows from that reaches the game through Pump. The core is shared with both network
// objects and guarded by its one mutex, which is not recursive, so no game code may run while it
// is held.
AdNetworks::AdNetworks(const AdSettings& settings, std::uint64_t seed, bool threads)
    : m_core(std::make_shared<detail::AdCore>(settings, seed)),
      m_primary(new PrimaryAdNetwork(m_core)),
      m_secondary(new SecondaryAdNetwork(m_core)),
      m_events(MakeAdEventDelivery(threads)) {
    m_core->WithLock([&] { m_core->eventThread = m_events->Id(); });
}

// The containers are swapped into locals declared outside the locked block, so whatever their
// callbacks captured is destroyed after unlocking and may take the mutex itself.
AdNetworks::~AdNetworks() {
    std::vector<std::function<void()>> dropped;
    std::vector<detail::PrimaryEvent> droppedEvents;
    {
        std::lock_guard lock(m_core->mutex);
        m_core->shutDown = true;
        dropped.swap(m_core->mainQueue);
        droppedEvents.swap(m_core->primaryEvents);
        m_core->primaryAds.clear();
        m_core->primaryShowing.reset();
        m_core->secondaryResult = nullptr;
    }
    // Stopping the event thread joins it, and its callbacks lock the core, so the mutex must be
    // free here.
    m_events.reset();
    // dropped actions and events die here, outside the lock
}

void AdNetworks::SetSettings(const AdSettings& settings) {
    m_core->WithLock([&] { m_core->settings = settings; });
}

AdSettings AdNetworks::Settings() const {
    return m_core->WithLock([&] { return m_core->settings; });
}

void AdNetworks::Pump(double unscaledNowSeconds) {
    // Refused before any state moves: Run drops a batch started from a handler, and by then its
    // events would already be off the heap.
    if (m_events->IsEventThread()) {
        Log::Error("ads: Pump called from an ad event handler; ignored");
        return;
    }
    AdEventDelivery::Batch batch;
    std::vector<std::function<void()>> actions;
    {
        std::lock_guard lock(m_core->mutex);
        if (unscaledNowSeconds > m_core->nowSeconds) m_core->nowSeconds = unscaledNowSeconds;
        m_core->AdvanceLocked(batch);
        // Without events one lock is enough. Otherwise the queue is taken only after Run, so that
        // actions queued by this frame's handlers still run in this frame.
        if (batch.empty()) actions.swap(m_core->mainQueue);
    }
    if (!batch.empty()) {
        m_events->Run(std::move(batch));
        std::lock_guard lock(m_core->mutex);
        actions.swap(m_core->mainQueue);
    }
    // Iterates over a local vector, so actions can queue more work without disturbing the loop.
    for (auto& action : actions) action();
}

AdOverlayState AdNetworks::Overlay() const {
    return m_core->WithLock([&] { return m_core->overlay.State(m_core->nowSeconds); });
}

bool AdNetworks::Complete() {
    std::lock_guard lock(m_core->mutex);
    std::optional<AdOverlayEnd> end = m_core->overlay.Complete(m_core->nowSeconds);
    // Events scheduled here wait in the heap until a Pump collects them.
    if (end) m_core->EndOverlayLocked(*end);
    return end.has_value();
}

bool AdNetworks::Close() {
    std::lock_guard lock(m_core->mutex);
    std::optional<AdOverlayEnd> end = m_core->overlay.Close(m_core->nowSeconds);
    if (end) m_core->EndOverlayLocked(*end);
    return end.has_value();
}

AdNetworksState AdNetworks::State() const {
    // Held for the whole copy, so all fields describe the same moment.
    std::lock_guard lock(m_core->mutex);
    const detail::AdCore& c = *m_core;
    AdNetworksState s;
    s.nowSeconds = c.nowSeconds;
    s.overlay = c.overlay.State(c.nowSeconds);
    s.primaryInitialized = c.primaryInitialized;
    s.primaryTestMode = c.primaryTestMode;
    for (const auto& ad : c.primaryAds) {
        if (ad->format == AdFormat::Banner) {
            const bool loaded = ad->status == AdLoadStatus::Loaded;
            s.primaryBanners.push_back({ad->unitId, ad->widthDp, ad->heightDp, ad->position, loaded,
                                        loaded && !ad->hidden});
        } else {
            s.primaryAds.push_back({ad->format, ad->unitId, ad->status});
        }
    }
    s.secondaryInitialized = c.secondaryInitialized;
    s.secondaryTestMode = c.secondaryTestMode;
    s.secondaryGameId = c.secondaryGameId;
    bool bannerReady = false;
    for (const detail::SecondaryPlacement& p : c.placements) {
        s.secondaryPlacements.push_back({p.id, p.format, p.status});
        // Stays false when no placement has the chosen id, which keeps the banner invisible below.
        if (p.id == c.secondaryBannerPlacement) bannerReady = p.status == AdLoadStatus::Loaded;
    }
    s.secondaryBannerPosition = c.secondaryBannerPosition;
    s.secondaryBannerPlacement = c.secondaryBannerPlacement;
    s.secondaryBannerVisible = c.secondaryBannerWanted && bannerReady;
    return s;
}

}  // namespace ph
