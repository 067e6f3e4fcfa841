// AdCore.h -- state shared by both simulated ad networks and their ad objects (internal).
#pragma once

#include "platform/ads/AdEventDelivery.h"
#include "platform/ads/AdOverlay.h"
#include "platform/ads/AdSettings.h"
#include "platform/ads/AdTypes.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace ph::detail {

// Seeded generator for load outcomes: the same seed and call order give the same ads.
class SplitMix64 {
public:
    explicit SplitMix64(std::uint64_t seed) : m_state(seed) {}
    std::uint64_t Next();
    double NextUnit();  // uniform in [0, 1)

private:
    std::uint64_t m_state;
};

// Handlers of one primary ad object; which ones fire depends on its format.
struct PrimaryCallbacks {
    std::function<void()> loaded;
    std::function<void(const AdError&)> failedToLoad;
    std::function<void()> opening;
    std::function<void(const AdError&)> failedToShow;
    std::function<void(const AdReward&)> earnedReward;
    std::function<void()> closed;
};

// One primary network ad object: interstitial, rewarded or banner view.
struct PrimaryAdRecord {
    std::uint64_t serial = 0;  // creation order
    AdFormat format = AdFormat::Interstitial;
    std::string unitId;
    AdLoadStatus status = AdLoadStatus::Idle;
    bool destroyed = false;  // its handle is gone (and it is not on screen): no more events
    std::uint64_t loadSerial = 0;
    PrimaryCallbacks callbacks;
    int widthDp = 0;  // banner views only
    int heightDp = 0;
    PrimaryBannerPosition position = PrimaryBannerPosition::Bottom;
    bool hidden = false;
};

enum class PrimaryEventKind {
    InitComplete,
    LoadSucceeded,
    LoadFailed,
    BannerRetry,
    Opening,
    FailedToShow,
    EarnedReward,
    Closed,
};

struct PrimaryEvent {
    double dueSeconds = 0.0;
    std::uint64_t order = 0;  // scheduling order; breaks ties of equal due times
    PrimaryEventKind kind = PrimaryEventKind::Opening;
    std::shared_ptr<PrimaryAdRecord> ad;
    std::uint64_t loadSerial = 0;
    AdError error;
    std::function<void()> callback;  // InitComplete only
};

struct SecondaryPlacement {
    std::string id;
    AdFormat format = AdFormat::Interstitial;
    AdLoadStatus status = AdLoadStatus::Idle;
    double dueSeconds = 0.0;  // loading: when the load ends; failed: when it is retried
    bool willFill = false;    // outcome of the load under way
};

// Everything the networks share, guarded by one mutex. Functions ending in Locked expect the
// caller to hold it. Callbacks of the game are never called with the mutex held.
class AdCore {
public:
    AdCore(const AdSettings& settings, std::uint64_t seed);

    mutable std::mutex mutex;
    AdSettings settings;
    double nowSeconds = 0.0;  // time of the last Pump, unscaled seconds
    bool shutDown = false;    // the owner is gone: ad objects still held do nothing
    std::thread::id eventThread;
    AdOverlay overlay;
    std::vector<std::function<void()>> mainQueue;  // runs at the next Pump

    bool primaryInitialized = false;
    bool primaryTestMode = false;
    SplitMix64 primaryRng;
    std::vector<PrimaryEvent> primaryEvents;                   // a min-heap on (dueSeconds, order)
    std::vector<std::shared_ptr<PrimaryAdRecord>> primaryAds;  // live objects, creation order
    std::shared_ptr<PrimaryAdRecord> primaryShowing;
    std::uint64_t nextOrder = 1;
    std::uint64_t nextSerial = 1;

    bool secondaryInitialized = false;
    bool secondaryTestMode = false;
    std::string secondaryGameId;
    SplitMix64 secondaryRng;
    std::vector<SecondaryPlacement> placements;   // fixed table order
    std::optional<std::size_t> secondaryShowing;  // index into placements
    std::function<void(SecondaryShowResult)> secondaryResult;
    SecondaryBannerPosition secondaryBannerPosition = SecondaryBannerPosition::BottomCenter;
    bool secondaryBannerWanted = false;
    std::string secondaryBannerPlacement;

    static constexpr const char* kDefaultPlacement = "video";

    // Calls of the primary ad object handles; each takes the lock.
    void LoadPrimary(const std::shared_ptr<PrimaryAdRecord>& ad);
    bool ShowPrimary(const std::shared_ptr<PrimaryAdRecord>& ad);
    void ReleasePrimary(const std::shared_ptr<PrimaryAdRecord>& ad);
    AdLoadStatus PrimaryStatus(const std::shared_ptr<PrimaryAdRecord>& ad) const;
    void SetPrimaryCallbacks(const std::shared_ptr<PrimaryAdRecord>& ad, PrimaryCallbacks c);

    // Runs f with the lock held and returns its result.
    template <typename F>
    auto WithLock(F&& f) const {
        std::lock_guard lock(mutex);
        return f();
    }

    void SchedulePrimaryLocked(PrimaryEvent event);
    void StartPrimaryLoadLocked(const std::shared_ptr<PrimaryAdRecord>& ad, double startSeconds);
    void DestroyPrimaryLocked(const std::shared_ptr<PrimaryAdRecord>& ad);
    SecondaryPlacement* FindPlacementLocked(std::string_view id);
    void StartSecondaryLoadLocked(SecondaryPlacement& p, double startSeconds);
    void EndOverlayLocked(const AdOverlayEnd& end);

    // Frame steps 1-3 (see AdNetworks::Pump): countdown, secondary loads, due primary events
    // turned into a batch for the event thread.
    void AdvanceLocked(AdEventDelivery::Batch& primaryBatch);

private:
    void AdvanceSecondaryLocked();
    void CollectPrimaryLocked(AdEventDelivery::Batch& batch);
    void DeliverPrimary(const PrimaryEvent& event);  // on the event thread, without the lock
};

}  // namespace ph::detail
