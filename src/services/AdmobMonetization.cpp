// AdmobMonetization.cpp -- requests, readiness, shows and banner views on the primary network.
#include "services/AdmobMonetization.h"

#include <utility>

#include "platform/face/Game.h"
#include "shell/GameManager.h"

namespace {

using Position = ph::PrimaryBannerPosition;

// Banner position code -> the network's position (index = code).
constexpr Position kBannerPositions[] = {Position::TopLeft,  Position::Top,
                                         Position::TopRight, Position::BottomLeft,
                                         Position::Bottom,   Position::BottomRight};
// Big-banner position code -> the network's position.
constexpr Position kBigBannerPositions[] = {Position::TopLeft, Position::TopRight,
                                            Position::BottomLeft, Position::BottomRight};

// Maps a code through a table; a code outside it leaves `out` as it was.
template <size_t N>
void MapPosition(int32_t code, const Position (&table)[N], Position& out) {
    // The sign is tested before the cast, because a negative code would become a huge size_t. Code
    // 4 picks Bottom in the six-entry table but is ignored by the four-entry one.
    if (code >= 0 && static_cast<size_t>(code) < N) out = table[code];
}

// Looks the network up afresh on each call instead of caching it, so callers must test for null
// every time; null means the run has no ad networks.
ph::PrimaryAdNetwork* Primary() {
    ph::AdNetworks* networks = AdsManager::Networks();
    return networks ? &networks->Primary() : nullptr;
}

}  // namespace

// Ties text names to the members. The two resolved positions are exposed through a getter alone,
// as text, because they are derived from the index fields by the Assign methods.
void AdmobMonetization::Describe(ph::TypeBuilder<AdmobMonetization>& t) {
    using A = AdmobMonetization;
    t.Field("InterstitialAdID", &A::InterstitialAdID);
    t.Field("RewardedAdID", &A::RewardedAdID);
    t.Field("BannerAdId", &A::BannerAdId);
    t.Field("BigBannerAdId", &A::BigBannerAdId);
    t.Field("BannerWidth", &A::BannerWidth);
    t.Field("BannerHeight", &A::BannerHeight);
    t.Field("BannerPositionIndex", &A::BannerPositionIndex);
    t.Field("BigBannerWidth", &A::BigBannerWidth);
    t.Field("BigBannerHeight", &A::BigBannerHeight);
    t.Field("BigBannerPositionIndex", &A::BigBannerPositionIndex);
    t.Property<std::string>("BannerAdPositions",
                            [](A& a) { return std::string(ph::ToString(a.BannerAdPositions)); });
    t.Property<std::string>("BigBannerAdPositions",
                            [](A& a) { return std::string(ph::ToString(a.BigBannerAdPositions)); });
}

// The banner ids stay empty and the banner sizes zero, so an adapter built this way is meant for
// full-screen ads.
AdmobMonetization::AdmobMonetization(std::string IntId, std::string RewId)
    : InterstitialAdID(std::move(IntId)), RewardedAdID(std::move(RewId)) {}

// Sets ids and sizes but no position: both positions remain Bottom until an Assign method maps an
// index, even though the indexes start at 0.
AdmobMonetization::AdmobMonetization(std::string BanId, std::string BBId, int32_t BanW,
                                     int32_t BanH, int32_t BBW, int32_t BBH)
    : BannerAdId(std::move(BanId)),
      BigBannerAdId(std::move(BBId)),
      BannerWidth(BanW),
      BannerHeight(BanH),
      BigBannerWidth(BBW),
      BigBannerHeight(BBH) {}

// m_alive is the last member declared and therefore the first destroyed, so the weak copies have
// expired before the ad objects themselves are torn down. Keep it last when adding members.
AdmobMonetization::~AdmobMonetization() = default;

// The ad objects keep their handlers after this adapter has gone (an ad on screen still reports
// its end), so every handler checks that the adapter is alive first.
template <class... A>
std::function<void(A...)> AdmobMonetization::Guarded(void (AdmobMonetization::*handler)(A...)) {
    // The capture must be weak. A shared copy inside a handler would keep the count above zero,
    // and the handler would go on calling an adapter that has been destroyed.
    return [alive = std::weak_ptr<char>(m_alive), this, handler](A... args) {
        if (!alive.expired()) (this->*handler)(args...);
    };
}

void AdmobMonetization::OnMainThread(void (AdmobMonetization::*action)()) {
    ph::PrimaryAdNetwork* primary = Primary();
    if (!primary) return;
    // The check runs when the queued work runs, not when it is queued, because the adapter may be
    // destroyed between the two. Without a network the action is dropped.
    primary->RunOnMainThread([alive = std::weak_ptr<char>(m_alive), this, action] {
        if (!alive.expired()) (this->*action)();
    });
}

// --- interstitials ----------------------------------------------------------------------------

void AdmobMonetization::LoadInterstitial() {
    RequestInterstitial();
}

bool AdmobMonetization::IsInterstitialLoaded() {
    if (interstitialAd && interstitialAd->IsLoaded()) return true;
    // A false answer has a side effect: it starts a new request, which replaces the current ad
    // object even if that one is still loading. Callers should treat this as a command as well as
    // a question.
    LoadInterstitial();
    return false;
}

void AdmobMonetization::ShowInterstitial() {
    // Readiness is not tested here, only that an object exists; asking IsInterstitialLoaded first
    // is the caller's part.
    if (interstitialAd) interstitialAd->Show();
}

void AdmobMonetization::RequestInterstitial() {
    ph::PrimaryAdNetwork* primary = Primary();
    if (!primary) return;
    // Assigning the new object destroys the previous one together with whatever it had loaded.
    interstitialAd = primary->CreateInterstitial(InterstitialAdID);
    ph::PrimaryInterstitialHandlers h;
    h.onLoaded = Guarded(&AdmobMonetization::HandleOnIntAdLoaded);
    h.onFailedToLoad = Guarded(&AdmobMonetization::HandleOnIntAdFailedToLoad);
    h.onOpening = Guarded(&AdmobMonetization::HandleOnIntAdOpened);
    h.onClosed = Guarded(&AdmobMonetization::HandleOnIntAdClosed);
    // Handlers go in before Load, so an outcome reported straight away still finds them.
    interstitialAd->SetHandlers(std::move(h));
    interstitialAd->Load();
}

// --- rewarded videos --------------------------------------------------------------------------

void AdmobMonetization::LoadRewarded() {
    RequestRewarded();
}

bool AdmobMonetization::IsRewardedLoaded() {
    if (rewardedAd && rewardedAd->IsLoaded()) return true;
    // As with interstitials, a false answer replaces the rewarded ad with a fresh request;
    // IsRewardedReady below makes the same test and leaves the object alone.
    LoadRewarded();
    return false;
}

bool AdmobMonetization::IsRewardedReady() const {
    return rewardedAd && rewardedAd->IsLoaded();
}

void AdmobMonetization::ShowRewarded() {
    if (rewardedAd) rewardedAd->Show();
}

void AdmobMonetization::RequestRewarded() {
    ph::PrimaryAdNetwork* primary = Primary();
    if (!primary) return;
    rewardedAd = primary->CreateRewarded(RewardedAdID);
    ph::PrimaryRewardedHandlers h;
    h.onLoaded = Guarded(&AdmobMonetization::HandleRewardedAdLoaded);
    h.onOpening = Guarded(&AdmobMonetization::HandleRewardedAdOpening);
    h.onFailedToShow = Guarded(&AdmobMonetization::HandleRewardedAdFailedToShow);
    h.onUserEarnedReward = Guarded(&AdmobMonetization::HandleUserEarnedReward);
    h.onClosed = Guarded(&AdmobMonetization::HandleRewardedAdClosed);
    // Same order as for interstitials: create, attach handlers, then load.
    rewardedAd->SetHandlers(std::move(h));
    rewardedAd->Load();
}

// --- banners ----------------------------------------------------------------------------------

void AdmobMonetization::AssignBannerPoition() {
    MapPosition(BannerPositionIndex, kBannerPositions, BannerAdPositions);
}

void AdmobMonetization::ShowBanner() {
    // An existing view is simply shown again, so later changes to the unit id or size fields have
    // no effect on it.
    if (bannerAd) {
        bannerAd->Show();
        return;
    }
    ph::PrimaryAdNetwork* primary = Primary();
    if (!primary) return;
    // The position is used as last resolved; the index is not read here. AssignBannerPoition must
    // run before the first show, or the banner is created at the default Bottom.
    bannerAd = primary->CreateBanner(BannerAdId, BannerWidth, BannerHeight, BannerAdPositions);
    ph::PrimaryBannerHandlers h;
    h.onLoaded = Guarded(&AdmobMonetization::HandleOnBannerAdLoaded);
    h.onFailedToLoad = Guarded(&AdmobMonetization::HandleOnBannerAdFailedToLoad);
    h.onOpening = Guarded(&AdmobMonetization::HandleOnBannerAdOpened);
    h.onClosed = Guarded(&AdmobMonetization::HandleOnBannerAdClosed);
    bannerAd->SetHandlers(std::move(h));
    bannerAd->Load();
}

void AdmobMonetization::HideBanner() {
    if (bannerAd) bannerAd->Hide();
}

void AdmobMonetization::ChangePositionBanner() {
    // Without a view even the index is left unmapped, so a position chosen before the first show
    // takes effect only through a separate Assign call.
    if (!bannerAd) return;
    AssignBannerPoition();
    bannerAd->SetPosition(BannerAdPositions);
    // Moving also shows: a banner hidden by HideBanner becomes visible again.
    bannerAd->Show();
}

void AdmobMonetization::AssignBigBannerPoition() {
    MapPosition(BigBannerPositionIndex, kBigBannerPositions, BigBannerAdPositions);
}

void AdmobMonetization::ShowBigBanner() {
    if (bigbannerAd) {
        bigbannerAd->Show();
        return;
    }
    ph::PrimaryAdNetwork* primary = Primary();
    if (!primary) return;
    // The default position, Bottom, is not in the big-banner table, so it is used only when no
    // valid code from 0 to 3 has been assigned before this first show.
    bigbannerAd =
        primary->CreateBanner(BigBannerAdId, BigBannerWidth, BigBannerHeight, BigBannerAdPositions);
    ph::PrimaryBannerHandlers h;
    h.onLoaded = Guarded(&AdmobMonetization::HandleOnBigBannerAdLoaded);
    h.onFailedToLoad = Guarded(&AdmobMonetization::HandleOnBigBannerAdFailedToLoad);
    h.onOpening = Guarded(&AdmobMonetization::HandleOnBigBannerAdOpened);
    h.onClosed = Guarded(&AdmobMonetization::HandleOnBigBannerAdClosed);
    bigbannerAd->SetHandlers(std::move(h));
    bigbannerAd->Load();
}

void AdmobMonetization::HideBigBanner() {
    if (bigbannerAd) bigbannerAd->Hide();
}

void AdmobMonetization::ChangePositionBigBanner() {
    if (!bigbannerAd) return;
    // The index must be mapped before SetPosition, which takes the resolved position. A code
    // outside the table keeps the previous one, and the view is shown again there.
    AssignBigBannerPoition();
    bigbannerAd->SetPosition(BigBannerAdPositions);
    bigbannerAd->Show();
}

// --- event handlers ---------------------------------------------------------------------------
// Only the closes and the reward act; failed loads are requested again by the next readiness
// check, and are neither counted nor logged.

void AdmobMonetization::HandleOnIntAdClosed() {
    // Loading replaces interstitialAd. Done directly here it would destroy the ad object while
    // that object is still reporting its close, and would do so on the network's event thread.
    OnMainThread(&AdmobMonetization::LoadInterstitial);
}
void AdmobMonetization::HandleRewardedAdClosed() {
    // Queued for the same reason: LoadRewarded destroys the ad whose handler is running.
    OnMainThread(&AdmobMonetization::LoadRewarded);
}
void AdmobMonetization::HandleUserEarnedReward(const ph::AdReward&) {
    if (ph::PrimaryAdNetwork* p = Primary()) {
        // Bypasses OnMainThread on purpose of the capture list: this work uses nothing from the
        // adapter, so a reward already queued is still delivered if the adapter is destroyed
        // before it runs. The reward's own contents are not read.
        p->RunOnMainThread([] {
            if (GameManager* gm = GameManager::instance.Live("GameManager.OnWatchVideoReward"))
                gm->OnWatchVideoReward();
        });
    }
}

// These empty bodies are still needed, since the request and show methods pass their addresses to
// Guarded, which takes each callback's argument types from the handler's signature.
void AdmobMonetization::HandleOnIntAdLoaded() {}
void AdmobMonetization::HandleOnIntAdFailedToLoad(const ph::AdError&) {}
void AdmobMonetization::HandleOnIntAdOpened() {}
void AdmobMonetization::HandleRewardedAdLoaded() {}
void AdmobMonetization::HandleRewardedAdOpening() {}
void AdmobMonetization::HandleRewardedAdFailedToShow(const ph::AdError&) {}
void AdmobMonetization::HandleOnBannerAdLoaded() {}
void AdmobMonetization::HandleOnBannerAdFailedToLoad(const ph::AdError&) {}
void AdmobMonetization::HandleOnBannerAdOpened() {}
void AdmobMonetization::HandleOnBannerAdClosed() {}
void AdmobMonetization::HandleOnBigBannerAdLoaded() {}
void AdmobMonetization::HandleOnBigBannerAdFailedToLoad(const ph::AdError&) {}
void AdmobMonetization::HandleOnBigBannerAdOpened() {}
void AdmobMonetization::HandleOnBigBannerAdClosed() {}
