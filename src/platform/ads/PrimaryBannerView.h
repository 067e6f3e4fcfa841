// PrimaryBannerView.h -- one banner view of the primary network.
#pragma once

#include "platform/ads/AdTypes.h"

#include <functional>
#include <memory>
#include <string>

namespace ph {
namespace detail {
class AdCore;
struct PrimaryAdRecord;
}  // namespace detail

// Handlers of a banner view, on the primary network's event thread during the engine's Pump.
// onOpening and onClosed belong to a click-through to the advertiser, which this simulation
// never produces.
struct PrimaryBannerHandlers {
    std::function<void()> onLoaded;
    std::function<void(const AdError&)> onFailedToLoad;
    std::function<void()> onOpening;
    std::function<void()> onClosed;
};

// A banner view with a unit id, a size and a screen position, made by
// PrimaryAdNetwork::CreateBanner. It is drawn when loaded and not hidden; a failed load is tried
// again after the banner retry time. Destroying the view removes it from the screen.
class PrimaryBannerView {
public:
    ~PrimaryBannerView();
    PrimaryBannerView(const PrimaryBannerView&) = delete;
    PrimaryBannerView& operator=(const PrimaryBannerView&) = delete;

    void SetHandlers(PrimaryBannerHandlers handlers);
    // Starts loading; ignored while loading or loaded.
    void Load();
    void Show();  // draws the view once it is loaded (views start shown)
    void Hide();  // keeps the view and its ad, but does not draw it
    void SetPosition(PrimaryBannerPosition position);

    bool IsLoaded() const;
    bool IsVisible() const;  // loaded and not hidden
    PrimaryBannerPosition Position() const;
    int WidthDp() const { return m_widthDp; }  // density-independent pixels
    int HeightDp() const { return m_heightDp; }
    const std::string& UnitId() const { return m_unitId; }

private:
    friend class PrimaryAdNetwork;
    PrimaryBannerView(std::shared_ptr<detail::AdCore> core,
                      std::shared_ptr<detail::PrimaryAdRecord> record, std::string unitId,
                      int widthDp, int heightDp);

    std::shared_ptr<detail::AdCore> m_core;
    std::shared_ptr<detail::PrimaryAdRecord> m_record;
    std::string m_unitId;
    int m_widthDp;
    int m_heightDp;
};

}  // namespace ph
