// PrimaryRewardedAd.h -- one rewarded video ad object of the primary network.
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

// Handlers of a rewarded video. They run on the primary network's event thread, during the
// engine's Pump; work that changes game state belongs on PrimaryAdNetwork::RunOnMainThread.
// A video watched to the end reports onUserEarnedReward, then onClosed; one closed early
// reports onClosed only.
struct PrimaryRewardedHandlers {
    std::function<void()> onLoaded;
    std::function<void(const AdError&)> onFailedToLoad;
    std::function<void()> onOpening;
    std::function<void(const AdError&)> onFailedToShow;
    std::function<void(const AdReward&)> onUserEarnedReward;
    std::function<void()> onClosed;
};

// A rewarded video for one unit id, made by PrimaryAdNetwork::CreateRewarded. Loaded once and
// shown once; a new request is a new object. Destroying it drops its pending events, except
// that a video already on screen plays on and still reports its reward and close.
class PrimaryRewardedAd {
public:
    ~PrimaryRewardedAd();
    PrimaryRewardedAd(const PrimaryRewardedAd&) = delete;
    PrimaryRewardedAd& operator=(const PrimaryRewardedAd&) = delete;

    // Replaces all handlers (empty ones are skipped).
    void SetHandlers(PrimaryRewardedHandlers handlers);
    // Starts loading with a default request; ignored while loading, loaded or after showing.
    void Load();
    bool IsLoaded() const;
    // Shows the loaded video as the full-screen overlay. When it cannot (not loaded, another
    // ad showing) returns false and reports onFailedToShow at the next Pump.
    bool Show();
    AdLoadStatus Status() const;
    const std::string& UnitId() const { return m_unitId; }

private:
    friend class PrimaryAdNetwork;
    PrimaryRewardedAd(std::shared_ptr<detail::AdCore> core,
                      std::shared_ptr<detail::PrimaryAdRecord> record, std::string unitId);

    std::shared_ptr<detail::AdCore> m_core;
    std::shared_ptr<detail::PrimaryAdRecord> m_record;
    std::string m_unitId;
};

}  // namespace ph
