// AdCore.cpp -- load outcomes, the primary event timeline and the secondary placements.
#include "platform/ads/AdCore.h"

#include <algorithm>
#include <utility>

namespace ph::detail {
namespace {

// Orders the event heap so that the earliest due time, then the earliest scheduled, is on top.
struct Later {
    // The standard heap functions keep the largest element in front, so this answers true when a
    // comes after b. With events (2.0, order 5) and (2.0, order 3), the one with order 3 is popped
    // first.
    bool operator()(const PrimaryEvent& a, const PrimaryEvent& b) const {
        return a.dueSeconds > b.dueSeconds || (a.dueSeconds == b.dueSeconds && a.order > b.order);
    }
};

struct PlacementRow {
    std::string_view id;
    AdFormat format;
};
// The secondary network's placements: the default (interstitial) one and the two named ones.
constexpr PlacementRow kPlacements[] = {
    {AdCore::kDefaultPlacement, AdFormat::Interstitial},
    {"rewardedVideo", AdFormat::Rewarded},
    {"bannerPlacement", AdFormat::Banner},
};

// Separate streams per network, so one network's requests never change the other's outcomes.
constexpr std::uint64_t kPrimaryStream = 0x7072696d61727931ull;
constexpr std::uint64_t kSecondaryStream = 0x7365636f6e646172ull;

struct Outcome {
    bool fills = false;
    AdError error;
};

// Tests the error first, then the fill. With an error rate of 0.1 and a fill rate of 0.8, draws
// 0.05/0.3 give a load error, 0.5/0.85 no fill, and 0.5/0.3 an ad. As draws stay below 1, a fill
// rate of 1 never misses and an error rate of 0 never fails.
Outcome Draw(SplitMix64& rng, const AdFormatSettings& f) {
    // Both draws are always taken so the stream advances the same way whatever the rates.
    const double errorDraw = rng.NextUnit();
    const double fillDraw = rng.NextUnit();
    if (errorDraw < f.loadErrorRate) return {false, {AdErrorCode::LoadError, "load error"}};
    if (fillDraw >= f.fillRate) return {false, {AdErrorCode::NoFill, "no fill"}};
    return {true, {}};
}

}  // namespace

// The state only steps by a fixed odd constant, wrapping at 64 bits, so it passes through every
// value before repeating; the shifts and multiplications scramble a copy.
std::uint64_t SplitMix64::Next() {
    std::uint64_t z = (m_state += 0x9e3779b97f4a7c15ull);
    z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ull;
    z = (z ^ (z >> 27)) * 0x94d049bb133111ebull;
    return z ^ (z >> 31);
}

// Keeps the top 53 bits, as many as a double holds exactly, and scales them by 2^-53. The largest
// result is 1 - 2^-53, so 1 is never returned.
double SplitMix64::NextUnit() {
    return static_cast<double>(Next() >> 11) * 0x1.0p-53;
}

// Placements start idle and no outcome is drawn here, so both streams are still at their first
// value when the first load begins.
AdCore::AdCore(const AdSettings& s, std::uint64_t seed)
    : settings(s), primaryRng(seed ^ kPrimaryStream), secondaryRng(seed ^ kSecondaryStream) {
    for (const PlacementRow& row : kPlacements) {
        SecondaryPlacement p;
        p.id = std::string(row.id);
        p.format = row.format;
        placements.push_back(std::move(p));
    }
}

void AdCore::LoadPrimary(const std::shared_ptr<PrimaryAdRecord>& ad) {
    std::lock_guard lock(mutex);
    if (shutDown || ad->destroyed) return;
    // A load under way or an ad ready or shown is left as it is; each request is a new object.
    if (ad->status == AdLoadStatus::Idle || ad->status == AdLoadStatus::Failed) {
        // The load counts from the last Pump's time, since the clock does not move between frames.
        StartPrimaryLoadLocked(ad, nowSeconds);
    }
}

// Returns whether the ad took the overlay. A refused ad keeps its status, so one that was loaded
// when another ad blocked it can be shown later without a new load.
bool AdCore::ShowPrimary(const std::shared_ptr<PrimaryAdRecord>& ad) {
    std::lock_guard lock(mutex);
    if (shutDown || ad->destroyed || ad->format == AdFormat::Banner) return false;
    std::optional<AdError> failure;
    if (ad->status != AdLoadStatus::Loaded) {
        // This branch must come first: Begin claims the overlay, so it may only be reached for a
        // loaded ad.
        failure = AdError{AdErrorCode::NotReady, "the ad is not loaded"};
    } else if (!overlay.Begin(AdNetworkId::Primary, ad->format, ad->unitId, nowSeconds,
                              settings.Format(AdNetworkId::Primary, ad->format))) {
        failure = AdError{AdErrorCode::AlreadyShowing, "another full-screen ad is showing"};
    }
    PrimaryEvent e;
    e.dueSeconds = nowSeconds;
    e.ad = ad;
    if (failure) {
        if (ad->format == AdFormat::Interstitial) return false;  // interstitials report nothing
        e.kind = PrimaryEventKind::FailedToShow;
        e.error = *failure;
        SchedulePrimaryLocked(std::move(e));
        return false;
    }
    ad->status = AdLoadStatus::Showing;
    // EndOverlayLocked finds the ad through this pointer, which also keeps the record alive if its
    // handle is released during the show.
    primaryShowing = ad;
    e.kind = PrimaryEventKind::Opening;
    SchedulePrimaryLocked(std::move(e));
    return true;
}

void AdCore::ReleasePrimary(const std::shared_ptr<PrimaryAdRecord>& ad) {
    std::lock_guard lock(mutex);
    DestroyPrimaryLocked(ad);
}

AdLoadStatus AdCore::PrimaryStatus(const std::shared_ptr<PrimaryAdRecord>& ad) const {
    std::lock_guard lock(mutex);
    return ad->status;
}

void AdCore::SetPrimaryCallbacks(const std::shared_ptr<PrimaryAdRecord>& ad, PrimaryCallbacks c) {
    std::lock_guard lock(mutex);
    ad->callbacks = std::move(c);
}

// The order number is given here, under the lock, so events due at the same time come out in the
// order they were scheduled.
void AdCore::SchedulePrimaryLocked(PrimaryEvent event) {
    event.order = nextOrder++;
    primaryEvents.push_back(std::move(event));
    std::push_heap(primaryEvents.begin(), primaryEvents.end(), Later{});
}

// The outcome is drawn when the load starts, not when it ends, so the order of requests decides
// which draw each one gets. Settings changed during the load affect neither its result nor its due
// time.
void AdCore::StartPrimaryLoadLocked(const std::shared_ptr<PrimaryAdRecord>& ad,
                                    double startSeconds) {
    const AdFormatSettings& f = settings.Format(AdNetworkId::Primary, ad->format);
    ad->status = AdLoadStatus::Loading;
    // Marks earlier load and retry events of this ad as stale; CollectPrimaryLocked compares the
    // serials.
    ++ad->loadSerial;
    Outcome outcome = Draw(primaryRng, f);
    PrimaryEvent e;
    e.dueSeconds = startSeconds + f.latencySeconds;
    e.kind = outcome.fills ? PrimaryEventKind::LoadSucceeded : PrimaryEventKind::LoadFailed;
    e.ad = ad;
    e.loadSerial = ad->loadSerial;
    e.error = std::move(outcome.error);
    SchedulePrimaryLocked(std::move(e));
}

// Events already in the heap are not searched for; they hold their own reference and are dropped
// through the destroyed flag when they come up.
void AdCore::DestroyPrimaryLocked(const std::shared_ptr<PrimaryAdRecord>& ad) {
    std::erase(primaryAds, ad);
    // An ad on screen plays on and still reports its end; the overlay holds it until then.
    if (primaryShowing != ad) ad->destroyed = true;
}

// The pointer refers into the placements vector and holds only as long as that vector is not
// resized.
SecondaryPlacement* AdCore::FindPlacementLocked(std::string_view id) {
    for (SecondaryPlacement& p : placements) {
        if (p.id == id) return &p;
    }
    return nullptr;
}

void AdCore::StartSecondaryLoadLocked(SecondaryPlacement& p, double startSeconds) {
    const AdFormatSettings& f = settings.Format(AdNetworkId::Secondary, p.format);
    p.status = AdLoadStatus::Loading;
    p.dueSeconds = startSeconds + f.latencySeconds;
    p.willFill = Draw(secondaryRng, f).fills;
}

// Shared by a countdown that runs out and by Complete and Close. Nothing is called from here,
// because the lock is held: primary results become events and the secondary result goes to the
// main queue.
void AdCore::EndOverlayLocked(const AdOverlayEnd& end) {
    if (primaryShowing) {
        std::shared_ptr<PrimaryAdRecord> ad = std::move(primaryShowing);
        primaryShowing.reset();
        ad->status = AdLoadStatus::Shown;
        // Scheduled before the close event with the same due time, so the lower order number makes
        // the reward arrive first.
        if (ad->format == AdFormat::Rewarded && end.watchedToEnd) {
            PrimaryEvent reward;
            reward.dueSeconds = end.atSeconds;
            reward.kind = PrimaryEventKind::EarnedReward;
            reward.ad = ad;
            SchedulePrimaryLocked(std::move(reward));
        }
        PrimaryEvent closed;
        closed.dueSeconds = end.atSeconds;
        closed.kind = PrimaryEventKind::Closed;
        closed.ad = std::move(ad);
        SchedulePrimaryLocked(std::move(closed));
        return;
    }
    if (secondaryShowing) {
        // The next load starts at the moment the ad ended, and has to be started before the index
        // is cleared.
        StartSecondaryLoadLocked(placements[*secondaryShowing], end.atSeconds);
        secondaryShowing.reset();
        if (secondaryResult) {
            const SecondaryShowResult result =
                end.watchedToEnd ? SecondaryShowResult::Finished : SecondaryShowResult::Skipped;
            mainQueue.push_back(
                [callback = std::move(secondaryResult), result] { callback(result); });
            // A moved-from std::function has an unspecified state, so it is emptied explicitly for
            // the test above to hold next time.
            secondaryResult = nullptr;
        }
    }
}

// The overlay goes first so that what its end schedules, a reward, a close or a secondary reload,
// can still be handled by the two later steps of the same frame.
void AdCore::AdvanceLocked(AdEventDelivery::Batch& primaryBatch) {
    if (std::optional<AdOverlayEnd> end = overlay.Advance(nowSeconds)) EndOverlayLocked(*end);
    AdvanceSecondaryLocked();
    CollectPrimaryLocked(primaryBatch);
}

void AdCore::AdvanceSecondaryLocked() {
    if (!secondaryInitialized) return;
    for (SecondaryPlacement& p : placements) {
        // Catches up on every step that a long frame skipped. With latency 1 and retry 5, a load
        // started at 0 that fails is due again at 6, and its second load ends at 7; a Pump at 10
        // goes through all of these.
        while (p.dueSeconds <= nowSeconds) {
            if (p.status == AdLoadStatus::Loading) {
                p.status = p.willFill ? AdLoadStatus::Loaded : AdLoadStatus::Failed;
                if (p.status == AdLoadStatus::Failed) {
                    p.dueSeconds += settings.Format(AdNetworkId::Secondary, p.format).retrySeconds;
                }
            } else if (p.status == AdLoadStatus::Failed) {
                // Counts from the planned retry time rather than from now, so frame length does
                // not shift the schedule.
                StartSecondaryLoadLocked(p, p.dueSeconds);
            } else {
                // Idle, loaded and showing placements wait for a call, not for time; their old due
                // time may lie in the past, so the loop must be left here.
                break;
            }
        }
    }
}

// Updates statuses now and leaves the handlers for later. Retries scheduled inside the loop go
// through the same heap, so those already due are processed in this pass. Within the switch,
// continue drops an event from the batch and break passes it on to DeliverPrimary.
void AdCore::CollectPrimaryLocked(AdEventDelivery::Batch& batch) {
    while (!primaryEvents.empty() && primaryEvents.front().dueSeconds <= nowSeconds) {
        std::pop_heap(primaryEvents.begin(), primaryEvents.end(), Later{});
        PrimaryEvent e = std::move(primaryEvents.back());
        primaryEvents.pop_back();
        // The ad is tested first because an InitComplete event need not carry one.
        if (e.ad && e.ad->destroyed) continue;
        switch (e.kind) {
            case PrimaryEventKind::InitComplete:
                primaryInitialized = true;
                if (e.callback) batch.push_back(std::move(e.callback));
                continue;
            case PrimaryEventKind::LoadSucceeded:
            case PrimaryEventKind::LoadFailed:
                // Only the latest load may change the status; an event left from an earlier one is
                // ignored.
                if (e.loadSerial != e.ad->loadSerial || e.ad->status != AdLoadStatus::Loading)
                    continue;
                e.ad->status = e.kind == PrimaryEventKind::LoadSucceeded ? AdLoadStatus::Loaded
                                                                         : AdLoadStatus::Failed;
                if (e.ad->status == AdLoadStatus::Failed && e.ad->format == AdFormat::Banner) {
                    PrimaryEvent retry;
                    retry.dueSeconds =
                        e.dueSeconds +
                        settings.Format(AdNetworkId::Primary, AdFormat::Banner).retrySeconds;
                    retry.kind = PrimaryEventKind::BannerRetry;
                    retry.ad = e.ad;
                    retry.loadSerial = e.ad->loadSerial;
                    SchedulePrimaryLocked(std::move(retry));
                }
                break;
            case PrimaryEventKind::BannerRetry:
                // If the game requested a new load while the retry was waiting, the serial has
                // moved on and this retry lapses.
                if (e.loadSerial == e.ad->loadSerial && e.ad->status == AdLoadStatus::Failed) {
                    StartPrimaryLoadLocked(e.ad, e.dueSeconds);
                }
                continue;
            default: break;
        }
        batch.push_back([this, event = std::move(e)] { DeliverPrimary(event); });
    }
}

// Looks the handler up at delivery, so callbacks replaced since the event was collected are
// honoured. The handler is copied under the lock and called after it is released, so it can call
// back into the core, even to replace its own callbacks.
void AdCore::DeliverPrimary(const PrimaryEvent& e) {
    std::function<void()> call;
    {
        std::lock_guard lock(mutex);
        // Checked again because an earlier handler of the same batch may have released the ad.
        if (e.ad->destroyed) return;
        const PrimaryCallbacks& c = e.ad->callbacks;
        switch (e.kind) {
            case PrimaryEventKind::LoadSucceeded: call = c.loaded; break;
            case PrimaryEventKind::Opening: call = c.opening; break;
            case PrimaryEventKind::Closed: call = c.closed; break;
            case PrimaryEventKind::LoadFailed:
                if (c.failedToLoad) call = [f = c.failedToLoad, err = e.error] { f(err); };
                break;
            case PrimaryEventKind::FailedToShow:
                if (c.failedToShow) call = [f = c.failedToShow, err = e.error] { f(err); };
                break;
            case PrimaryEventKind::EarnedReward:
                if (c.earnedReward) call = [f = c.earnedReward] { f(AdReward{}); };
                break;
            default: break;
        }
    }
    if (call) call();
}

}  // namespace ph::detail
