// UnityMonetization.cpp -- initialisation, readiness, shows and banner on the secondary network.
#include "services/UnityMonetization.h"

#include <utility>

#include "platform/face/Game.h"
#include "shell/GameManager.h"

namespace {

using Corner = ph::SecondaryBannerPosition;

// Banner position code -> the network's position (index = code).
constexpr Corner kSecondaryBannerPositions[] = {Corner::TopLeft,      Corner::TopCenter,
                                                Corner::TopRight,     Corner::BottomLeft,
                                                Corner::BottomCenter, Corner::BottomRight};

constexpr double kBannerPollSeconds = 0.5;  // game time between readiness checks

// Looks the network up afresh on every call, so the adapter never stores a pointer to it. The
// result is null when there are no ad networks, and each caller must test for that.
ph::SecondaryAdNetwork* Secondary() {
    ph::AdNetworks* networks = AdsManager::Networks();
    return networks ? &networks->Secondary() : nullptr;
}

}  // namespace

void UnityMonetization::Describe(ph::TypeBuilder<UnityMonetization>& t) {
    using U = UnityMonetization;
    t.Field("UnityGameId", &U::UnityGameId);
    t.Field("RewardedPlacementId", &U::RewardedPlacementId);
    t.Field("BannerPlacementId", &U::BannerPlacementId);
    t.Field("BannerPositionIndex", &U::BannerPositionIndex);
    t.Field("isTesting", &U::isTesting);
}

UnityMonetization::UnityMonetization(std::string UnityId, bool isTesting)
    : UnityGameId(std::move(UnityId)), isTesting(isTesting) {}

UnityMonetization::~UnityMonetization() = default;

// The network's one initialisation call in this adapter. Rewarded videos and the banner depend on
// it too, since LoadRewarded does not initialise anything.
void UnityMonetization::LoadInterstitial() {
    if (ph::SecondaryAdNetwork* s = Secondary()) s->Initialize(UnityGameId, isTesting);
}

// Asks without a placement id, matching the Show call without an id in ShowInterstitial. A missing
// network counts as not loaded.
bool UnityMonetization::IsInterstitialLoaded() {
    ph::SecondaryAdNetwork* s = Secondary();
    return s && s->IsReady();
}

void UnityMonetization::ShowInterstitial() {
    if (ph::SecondaryAdNetwork* s = Secondary()) s->Show();
}

void UnityMonetization::RequestInterstitial() {}

void UnityMonetization::LoadRewarded() {
    RequestRewarded();
}

bool UnityMonetization::IsRewardedLoaded() {
    ph::SecondaryAdNetwork* s = Secondary();
    return s && s->IsReady(RewardedPlacementId);
}

bool UnityMonetization::IsRewardedReady() const {
    ph::SecondaryAdNetwork* s = Secondary();
    return s && s->IsReady(RewardedPlacementId);
}

void UnityMonetization::ShowRewarded() {
    ph::SecondaryAdNetwork* s = Secondary();
    if (!s) return;
    s->Show(RewardedPlacementId,
            [alive = std::weak_ptr<char>(m_alive), this](ph::SecondaryShowResult result) {
                if (!alive.expired()) HandleShowResult(result);
            });
}

void UnityMonetization::RequestRewarded() {}

void UnityMonetization::AssignBannerPoition() {
    ph::SecondaryAdNetwork* s = Secondary();
    // The limit of 6 is the length of the position table and must change with it. Code 4 gives
    // BottomCenter; -1 or 6 returns early and leaves the network's position unchanged.
    if (!s || BannerPositionIndex < 0 || BannerPositionIndex >= 6) return;
    s->SetBannerPosition(kSecondaryBannerPositions[BannerPositionIndex]);
}

// Displays nothing itself: the banner is put up by ShowBannerWhenReady, which can wait for the
// placement.
void UnityMonetization::ShowBanner() {}

void UnityMonetization::HideBanner() {
    if (ph::SecondaryAdNetwork* s = Secondary()) s->HideBanner();
}

void UnityMonetization::ChangePositionBanner() {
    AssignBannerPoition();
}

void UnityMonetization::AssignBigBannerPoition() {}
void UnityMonetization::ShowBigBanner() {}
void UnityMonetization::HideBigBanner() {}
void UnityMonetization::ChangePositionBigBanner() {}

ph::Routine UnityMonetization::ShowBannerWhenReady() {
    while (true) {
        // Fetched again on each pass, so no pointer is held across the wait and a network that
        // appears later is still found.
        ph::SecondaryAdNetwork* s = Secondary();
        if (s && s->IsReady(BannerPlacementId)) {
            s->ShowBanner(BannerPlacementId);
            co_return;
        }
        // A banner that becomes ready 1.2 s after the start misses the checks at 0, 0.5 and 1.0 s
        // and is shown at about 1.5 s.
        co_await ph::WaitSeconds{kBannerPollSeconds};
    }
}

void UnityMonetization::HandleShowResult(ph::SecondaryShowResult result) {
    // Anything but a finished video leaves here, so a skipped one never reaches GameManager.
    // Without a live GameManager the reward is dropped, not kept for later.
    if (result != ph::SecondaryShowResult::Finished) return;
    if (GameManager* gm = GameManager::instance.Live("GameManager.OnWatchVideoReward"))
        gm->OnWatchVideoReward();
}
