// PrimaryInterstitialAd.cpp -- the interstitial handle over the shared ad core.
#include "platform/ads/PrimaryInterstitialAd.h"

#include "platform/ads/AdCore.h"

#include <utility>

namespace ph {

// Hands the work of an interstitial to the shared ad core, with the record that identifies this
// ad. Load and Show ask the core to act on the record, and the status queries read the state back
// each time, so the handle caches none of it.
PrimaryInterstitialAd::PrimaryInterstitialAd(std::shared_ptr<detail::AdCore> core,
                                             std::shared_ptr<detail::PrimaryAdRecord> record,
                                             std::string unitId)
    : m_core(std::move(core)), m_record(std::move(record)), m_unitId(std::move(unitId)) {}

PrimaryInterstitialAd::~PrimaryInterstitialAd() {
    m_core->ReleasePrimary(m_record);
}

void PrimaryInterstitialAd::SetHandlers(PrimaryInterstitialHandlers h) {
    // The show-failure and reward callbacks keep their defaults: a refused show is known from the
    // return value of Show.
    detail::PrimaryCallbacks c;
    c.loaded = std::move(h.onLoaded);
    c.failedToLoad = std::move(h.onFailedToLoad);
    c.opening = std::move(h.onOpening);
    c.closed = std::move(h.onClosed);
    m_core->SetPrimaryCallbacks(m_record, std::move(c));
}

void PrimaryInterstitialAd::Load() {
    m_core->LoadPrimary(m_record);
}
bool PrimaryInterstitialAd::IsLoaded() const {
    return Status() == AdLoadStatus::Loaded;
}
bool PrimaryInterstitialAd::Show() {
    return m_core->ShowPrimary(m_record);
}
AdLoadStatus PrimaryInterstitialAd::Status() const {
    return m_core->PrimaryStatus(m_record);
}

}  // namespace ph
