// PrimaryBannerView.cpp -- the banner view handle over the shared ad core.
#include "platform/ads/PrimaryBannerView.h"

#include "platform/ads/AdCore.h"

#include <utility>

namespace ph {

// Passes each operation on a banner to the shared ad core, together with the record that stands
// for this view. Loading, status and callbacks go through the core's methods, while visibility and
// position are written into the record under the core's lock. The load state lives in the record,
// and the destructor releases that record through the core.
PrimaryBannerView::PrimaryBannerView(std::shared_ptr<detail::AdCore> core,
                                     std::shared_ptr<detail::PrimaryAdRecord> record,
                                     std::string unitId, int widthDp, int heightDp)
    : m_core(std::move(core)),
      m_record(std::move(record)),
      m_unitId(std::move(unitId)),
      m_widthDp(widthDp),
      m_heightDp(heightDp) {}

PrimaryBannerView::~PrimaryBannerView() {
    m_core->ReleasePrimary(m_record);
}

void PrimaryBannerView::SetHandlers(PrimaryBannerHandlers h) {
    // A banner has no show-failure or reward handler, so those two callbacks keep their defaults.
    detail::PrimaryCallbacks c;
    c.loaded = std::move(h.onLoaded);
    c.failedToLoad = std::move(h.onFailedToLoad);
    c.opening = std::move(h.onOpening);
    c.closed = std::move(h.onClosed);
    m_core->SetPrimaryCallbacks(m_record, std::move(c));
}

void PrimaryBannerView::Load() {
    m_core->LoadPrimary(m_record);
}
void PrimaryBannerView::Show() {
    m_core->WithLock([&] { m_record->hidden = false; });
}
void PrimaryBannerView::Hide() {
    m_core->WithLock([&] { m_record->hidden = true; });
}

void PrimaryBannerView::SetPosition(PrimaryBannerPosition position) {
    m_core->WithLock([&] { m_record->position = position; });
}

bool PrimaryBannerView::IsLoaded() const {
    return m_core->PrimaryStatus(m_record) == AdLoadStatus::Loaded;
}

bool PrimaryBannerView::IsVisible() const {
    // Both fields are read under one lock, so a Hide or a finished load on another thread cannot
    // fall between the two tests.
    return m_core->WithLock(
        [&] { return m_record->status == AdLoadStatus::Loaded && !m_record->hidden; });
}

PrimaryBannerPosition PrimaryBannerView::Position() const {
    return m_core->WithLock([&] { return m_record->position; });
}

}  // namespace ph
