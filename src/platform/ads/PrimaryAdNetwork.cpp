// PrimaryAdNetwork.cpp -- creation of primary ad objects and the initialisation event.
#include "platform/ads/PrimaryAdNetwork.h"

#include "platform/ads/AdCore.h"

#include <utility>

namespace ph {

// Gives callers the primary network's side of a shared AdCore and keeps no ad state of its own.
// Each Create method makes a record through NewRecord, then wraps the core and that record in a
// handle the caller owns. Initialize hands a timed event to the core, and RunOnMainThread appends
// an action to the core's queue.
PrimaryAdNetwork::PrimaryAdNetwork(std::shared_ptr<detail::AdCore> core)
    : m_core(std::move(core)) {}

void PrimaryAdNetwork::Initialize(bool testMode, std::function<void()> onComplete) {
    std::lock_guard lock(m_core->mutex);
    m_core->primaryTestMode = testMode;
    detail::PrimaryEvent e;
    // Counts from the core's own time: at nowSeconds 10 with the default latency of 0.3 s, the
    // event is due at 10.3.
    e.dueSeconds = m_core->nowSeconds + m_core->settings.primary.initLatencySeconds;
    e.kind = detail::PrimaryEventKind::InitComplete;
    e.callback = std::move(onComplete);
    m_core->SchedulePrimaryLocked(std::move(e));
}

bool PrimaryAdNetwork::IsInitialized() const {
    return m_core->WithLock([&] { return m_core->primaryInitialized; });
}

std::shared_ptr<detail::PrimaryAdRecord> PrimaryAdNetwork::NewRecord(AdFormat format,
                                                                     const std::string& unitId) {
    auto record = std::make_shared<detail::PrimaryAdRecord>();
    record->format = format;
    record->unitId = unitId;
    std::lock_guard lock(m_core->mutex);
    record->serial = m_core->nextSerial++;
    // After shutdown the record is still returned but no longer listed, so the Create methods get
    // a non-null record either way.
    if (!m_core->shutDown) m_core->primaryAds.push_back(record);
    return record;
}

std::unique_ptr<PrimaryInterstitialAd> PrimaryAdNetwork::CreateInterstitial(std::string unitId) {
    auto record = NewRecord(AdFormat::Interstitial, unitId);
    // unitId is moved only now, after NewRecord has copied it into the record.
    return std::unique_ptr<PrimaryInterstitialAd>(
        new PrimaryInterstitialAd(m_core, std::move(record), std::move(unitId)));
}

std::unique_ptr<PrimaryRewardedAd> PrimaryAdNetwork::CreateRewarded(std::string unitId) {
    auto record = NewRecord(AdFormat::Rewarded, unitId);
    return std::unique_ptr<PrimaryRewardedAd>(
        new PrimaryRewardedAd(m_core, std::move(record), std::move(unitId)));
}

std::unique_ptr<PrimaryBannerView> PrimaryAdNetwork::CreateBanner(std::string unitId, int widthDp,
                                                                  int heightDp,
                                                                  PrimaryBannerPosition position) {
    auto record = NewRecord(AdFormat::Banner, unitId);
    // The record may already be listed in the core by now, so its size and position are written
    // inside WithLock.
    m_core->WithLock([&] {
        record->widthDp = widthDp;
        record->heightDp = heightDp;
        record->position = position;
    });
    return std::unique_ptr<PrimaryBannerView>(
        new PrimaryBannerView(m_core, std::move(record), std::move(unitId), widthDp, heightDp));
}

void PrimaryAdNetwork::RunOnMainThread(std::function<void()> action) {
    // An empty function is dropped here, since calling one would throw std::bad_function_call.
    if (!action) return;
    std::lock_guard lock(m_core->mutex);
    m_core->mainQueue.push_back(std::move(action));
}

std::thread::id PrimaryAdNetwork::EventThreadId() const {
    return m_core->WithLock([&] { return m_core->eventThread; });
}

}  // namespace ph
