// PrimaryInterstitialAd.h -- one interstitial ad object of the primary network.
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

// Handlers of an interstitial. They run on the primary network's event thread, during the
// engine's Pump; work that changes game state belongs on PrimaryAdNetwork::RunOnMainThread.
struct PrimaryInterstitialHandlers {
    std::function<void()> onLoaded;
    std::function<void(const AdError&)> onFailedToLoad;
    std::function<void()> onOpening;
    std::function<void()> onClosed;
};

// An interstitial for one unit id, made by PrimaryAdNetwork::CreateInterstitial. It is loaded
// once and shown once; a new request is a new object. Destroying it drops its pending events,
// except that an ad already on screen plays on and still reports its close.
class PrimaryInterstitialAd {
public:
    ~PrimaryInterstitialAd();
    PrimaryInterstitialAd(const PrimaryInterstitialAd&) = delete;
    PrimaryInterstitialAd& operator=(const PrimaryInterstitialAd&) = delete;

    // Replaces all handlers (empty ones are skipped).
    void SetHandlers(PrimaryInterstitialHandlers handlers);
    // Starts loading with a default request: loaded or failed (no fill, load error) after the
    // format's latency. Ignored while loading, loaded or after showing.
    void Load();
    bool IsLoaded() const;
    // Shows the loaded ad as the full-screen overlay; false (and no event) when it is not loaded
    // or another full-screen ad is showing.
    bool Show();
    AdLoadStatus Status() const;
    const std::string& UnitId() const { return m_unitId; }

private:
    friend class PrimaryAdNetwork;
    PrimaryInterstitialAd(std::shared_ptr<detail::AdCore> core,
                          std::shared_ptr<detail::PrimaryAdRecord> record, std::string unitId);

    std::shared_ptr<detail::AdCore> m_core;
    std::shared_ptr<detail::PrimaryAdRecord> m_record;
    std::string m_unitId;
};

}  // namespace ph
