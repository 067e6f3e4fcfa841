// SecondaryAdNetwork.cpp -- initialisation, readiness, shows and banner of the secondary network.
#include "platform/ads/SecondaryAdNetwork.h"

#include "platform/ads/AdCore.h"
#include "platform/core/Log.h"

#include <utility>

namespace ph {

// Runs self-loading ad placements on state kept in the shared ad core under its mutex.
// Initialisation schedules the first load of each placement, readiness is a look at a placement's
// status, and a show claims the core's full-screen overlay. An accepted show leaves its callback
// in the core, while a refused one queues it with a failed result.
SecondaryAdNetwork::SecondaryAdNetwork(std::shared_ptr<detail::AdCore> core)
    : m_core(std::move(core)) {}

void SecondaryAdNetwork::Initialize(std::string_view gameId, bool testMode) {
    std::lock_guard lock(m_core->mutex);
    detail::AdCore& c = *m_core;
    c.secondaryGameId = std::string(gameId);
    c.secondaryTestMode = testMode;
    // Loads are scheduled just once, so a repeated call cannot restart placements that are already
    // loading or showing.
    if (c.secondaryInitialized) return;
    c.secondaryInitialized = true;
    // With the clock at 10.0 and a latency of 0.5, the placements get 10.5 as their start time.
    const double start = c.nowSeconds + c.settings.secondary.initLatencySeconds;
    for (detail::SecondaryPlacement& p : c.placements) c.StartSecondaryLoadLocked(p, start);
}

bool SecondaryAdNetwork::IsInitialized() const {
    return m_core->WithLock([&] { return m_core->secondaryInitialized; });
}

bool SecondaryAdNetwork::IsReady() const {
    return IsReady(detail::AdCore::kDefaultPlacement);
}

bool SecondaryAdNetwork::IsReady(std::string_view placementId) const {
    std::lock_guard lock(m_core->mutex);
    const detail::SecondaryPlacement* p = m_core->FindPlacementLocked(placementId);
    return p && p->status == AdLoadStatus::Loaded;
}

void SecondaryAdNetwork::Show() {
    Show(detail::AdCore::kDefaultPlacement, nullptr);
}

void SecondaryAdNetwork::Show(std::string_view placementId,
                              std::function<void(SecondaryShowResult)> onResult) {
    std::lock_guard lock(m_core->mutex);
    detail::AdCore& c = *m_core;
    detail::SecondaryPlacement* p = c.FindPlacementLocked(placementId);
    // The order matters: overlay.Begin comes last because it claims the screen, which must not
    // happen for a placement that fails the earlier tests.
    const bool showable = p && p->format != AdFormat::Banner && p->status == AdLoadStatus::Loaded &&
                          !c.shutDown &&
                          c.overlay.Begin(AdNetworkId::Secondary, p->format, p->id, c.nowSeconds,
                                          c.settings.Format(AdNetworkId::Secondary, p->format));
    if (!showable) {
        if (onResult) {
            c.mainQueue.push_back(
                [callback = std::move(onResult)] { callback(SecondaryShowResult::Failed); });
        }
        return;
    }
    p->status = AdLoadStatus::Showing;
    // Stored as an index, so the third placement gives 2; it stays right only while the placements
    // keep their order.
    c.secondaryShowing = static_cast<std::size_t>(p - c.placements.data());
    c.secondaryResult = std::move(onResult);
}

void SecondaryAdNetwork::SetBannerPosition(SecondaryBannerPosition position) {
    m_core->WithLock([&] { m_core->secondaryBannerPosition = position; });
}

void SecondaryAdNetwork::ShowBanner(std::string_view placementId) {
    std::lock_guard lock(m_core->mutex);
    const detail::SecondaryPlacement* p = m_core->FindPlacementLocked(placementId);
    if (!p || p->format != AdFormat::Banner) {
        Log::Warning("ads: secondary placement '" + std::string(placementId.substr(0, 64)) +
                     "' is not a banner placement; nothing shown");
        return;
    }
    // Readiness is not tested here: the wish is recorded, and a banner still loading can appear
    // later.
    m_core->secondaryBannerWanted = true;
    m_core->secondaryBannerPlacement = p->id;
}

void SecondaryAdNetwork::HideBanner() {
    m_core->WithLock([&] { m_core->secondaryBannerWanted = false; });
}

}  // namespace ph
