// PrimaryRewardedAd.cpp -- the rewarded video handle over the shared ad core.
#include "platform/ads/PrimaryRewardedAd.h"

#include "platform/ads/AdCore.h"

#include <utility>

namespace ph {

// Hands the work of a rewarded video to the shared ad core, with the record that identifies this
// ad. Handlers are repacked into the core's callback set, and status is asked from the core each
// time instead of being kept here.
PrimaryRewardedAd::PrimaryRewardedAd(std::shared_ptr<detail::AdCore> core,
                                     std::shared_ptr<detail::PrimaryAdRecord> record,
                                     std::string unitId)
    : m_core(std::move(core)), m_record(std::move(record)), m_unitId(std::move(unitId)) {}

PrimaryRewardedAd::~PrimaryRewardedAd() {
    m_core->ReleasePrimary(m_record);
}

void PrimaryRewardedAd::SetHandlers(PrimaryRewardedHandlers h) {
    detail::PrimaryCallbacks c;
    c.loaded = std::move(h.onLoaded);
    c.failedToLoad = std::move(h.onFailedToLoad);
    c.opening = std::move(h.onOpening);
    // A refused show reaches this handler as well as the return value of Show, so a caller that
    // reacts to both would handle one failure twice.
    c.failedToShow = std::move(h.onFailedToShow);
    c.earnedReward = std::move(h.onUserEarnedReward);
    c.closed = std::move(h.onClosed);
    m_core->SetPrimaryCallbacks(m_record, std::move(c));
}

void PrimaryRewardedAd::Load() {
    m_core->LoadPrimary(m_record);
}
bool PrimaryRewardedAd::IsLoaded() const {
    return Status() == AdLoadStatus::Loaded;
}
bool PrimaryRewardedAd::Show() {
    return m_core->ShowPrimary(m_record);
}
AdLoadStatus PrimaryRewardedAd::Status() const {
    return m_core->PrimaryStatus(m_record);
}

}  // namespace ph
