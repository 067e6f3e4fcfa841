// MonetizationManager.cpp -- adapters, ad loads, the interstitial and rewarded waterfalls, banners.
#include "services/MonetizationManager.h"

#include "platform/face/Game.h"

namespace OrvaneMonetization {
namespace {

// The rewarded priorities in the order they are tried; each is read just before its source.
constexpr int32_t MonetizationData::*kRewardedPriorities[] = {
    &MonetizationData::FirstPriorityRewarded, &MonetizationData::SecondPriorityRewarded,
    &MonetizationData::ThirdPriorityRewarded, &MonetizationData::FourthPriorityRewarded};

// Banner source codes.
constexpr int32_t kBannerSecondary = 0;
constexpr int32_t kBannerPrimary = 1;

}  // namespace

// Registers the scene-set ids, sizes and flags, and the operations. The adapters are not
// registered, since Start builds them, and IsRewardedVideoReady is reachable from code only.
void MonetizationManager::Describe(ph::TypeBuilder<MonetizationManager>& t) {
    using M = MonetizationManager;
    t.Field("MData", &M::MData);
    t.Field("UnityId", &M::UnityId);
    t.Field("AdmobHighInterstitialId", &M::AdmobHighInterstitialId);
    t.Field("AdmobMedInterstitialId", &M::AdmobMedInterstitialId);
    t.Field("AdmobLowInterstitialId", &M::AdmobLowInterstitialId);
    t.Field("AdmobHighRewardedId", &M::AdmobHighRewardedId);
    t.Field("AdmobMedRewardedId", &M::AdmobMedRewardedId);
    t.Field("AdmobLowRewardedId", &M::AdmobLowRewardedId);
    t.Field("AdmobBannerId", &M::AdmobBannerId);
    t.Field("BannerWidth", &M::BannerWidth);
    t.Field("BannerHeight", &M::BannerHeight);
    t.Field("AdmobBigBannerAdId", &M::AdmobBigBannerAdId);
    t.Field("BigBannerWidth", &M::BigBannerWidth);
    t.Field("BigBannerHeight", &M::BigBannerHeight);
    t.Field("InterstitialTestID", &M::InterstitialTestID);
    t.Field("RewardedTestID", &M::RewardedTestID);
    t.Field("BannerTestID", &M::BannerTestID);
    t.Field("BigBannerTestID", &M::BigBannerTestID);
    t.Field("bannerAlreadyShown", &M::bannerAlreadyShown);
    t.Field("bigbannerbannerAlreadyShown", &M::bigbannerbannerAlreadyShown);
    t.Operation("LoadInterstitialMediation", &M::LoadInterstitialMediation);
    t.Operation("LoadRewardedVideoMediation", &M::LoadRewardedVideoMediation);
    t.Operation("LoadBanner", &M::LoadBanner);
    t.Operation("LoadBigBanner", &M::LoadBigBanner);
    t.Operation("ShowInterstitial", &M::ShowInterstitial);
    t.Operation("ShowRewardedVideoMediation", &M::ShowRewardedVideoMediation);
    t.Operation("ShowBanner", &M::ShowBanner);
    t.Operation("HideBanner", &M::HideBanner);
    t.Operation("ShowBigBanner", &M::ShowBigBanner);
    t.Operation("HideBigBanner", &M::HideBigBanner);
}

void MonetizationManager::Awake() {
    ph::game::DontDestroyOnLoad(*gameObject());
    // A second copy must return here, before the assignment below, or instance would point to an
    // object that is about to be destroyed.
    if (instance.Get() && instance.Get() != this) {
        ph::game::Destroy(*gameObject());
        return;
    }
    instance = this;
}

void MonetizationManager::Start() {
    const MonetizationData* d = Data("MonetizationManager.Start (ads stay off)");
    // Without the record no adapter is built. The pointers stay null, and the load, show and hide
    // methods test for that.
    if (!d) return;
    const bool testing = d->isTesting;
    unity = std::make_unique<UnityMonetization>(UnityId, testing);
    // Both choices are members of the same type, so these references bind to the members
    // themselves and copy no string.
    const std::string& bannerId = testing ? BannerTestID : AdmobBannerId;
    const std::string& bigBannerId = testing ? BigBannerTestID : AdmobBigBannerAdId;
    // When testing, the three tiers share one pair of ids and differ only in the source code that
    // selects them.
    if (testing) {
        High = std::make_unique<AdmobMonetization>(InterstitialTestID, RewardedTestID);
        Med = std::make_unique<AdmobMonetization>(InterstitialTestID, RewardedTestID);
        Low = std::make_unique<AdmobMonetization>(InterstitialTestID, RewardedTestID);
    } else {
        High = std::make_unique<AdmobMonetization>(AdmobHighInterstitialId, AdmobHighRewardedId);
        Med = std::make_unique<AdmobMonetization>(AdmobMedInterstitialId, AdmobMedRewardedId);
        Low = std::make_unique<AdmobMonetization>(AdmobLowInterstitialId, AdmobLowRewardedId);
    }
    // The same adapter class in its banner form: it takes banner ids and sizes instead of the
    // interstitial and rewarded ids.
    Banners = std::make_unique<AdmobMonetization>(bannerId, bigBannerId, BannerWidth, BannerHeight,
                                                  BigBannerWidth, BigBannerHeight);
    // The adapters already exist at this point, whether or not the run has networks. The
    // completion callback is empty, so no ad load starts from here; loading waits for the Load
    // operations.
    if (ph::AdNetworks* networks = AdsManager::Networks()) {
        networks->Primary().Initialize(testing, [] {});
    } else {
        ph::Log::Warning("MonetizationManager: this run has no ad networks; no ad is shown");
    }
}

const MonetizationData* MonetizationManager::Data(const char* what) const {
    if (!MData)
        ph::Log::Error(std::string("MonetizationManager has no MonetizationData; skipped ") + what);
    return MData;
}

// Null stands both for an unknown code and for an adapter not built yet, so callers need a single
// test for the two cases.
AdsManager* MonetizationManager::Source(int32_t code) const {
    switch (code) {
        case 0: return unity.get();
        case 1: return High.get();
        case 2: return Med.get();
        case 3: return Low.get();
        default: return nullptr;
    }
}

// --- loads ------------------------------------------------------------------------------------

void MonetizationManager::LoadInterstitialMediation() {
    // Asks the four sources whatever the priorities say, so a later step of the waterfall can have
    // an ad when an earlier one has none.
    for (AdsManager* a : {Source(0), Source(1), Source(2), Source(3)})
        if (a) a->LoadInterstitial();
}

void MonetizationManager::LoadRewardedVideoMediation() {
    // Source 0 is not asked to load here, yet SwitchRewarded can still pick it when its adapter
    // reports a loaded video.
    for (AdsManager* a : {Source(1), Source(2), Source(3)})
        if (a) a->LoadRewarded();
}

void MonetizationManager::LoadBanner() {
    if (Banners) Banners->AssignBannerPoition();
    if (unity) unity->AssignBannerPoition();
}

void MonetizationManager::LoadBigBanner() {
    if (Banners) Banners->AssignBigBannerPoition();
}

// --- interstitial and rewarded waterfalls -----------------------------------------------------

void MonetizationManager::ShowInterstitial(bool AdCheck) {
    // A placement that is switched off ends here, before Data, so it writes no log line even when
    // the record is missing.
    if (!AdCheck) return;
    const MonetizationData* d = Data("MonetizationManager.ShowInterstitial");
    if (!d) return;
    PrioritySettingInterstitial(d->FirstPriorityInterstitial, d->SecondPriorityInterstitial,
                                d->ThirdPriorityInterstitial, d->FourthPriorityInterstitial);
}

void MonetizationManager::PrioritySettingInterstitial(int32_t first, int32_t second, int32_t third,
                                                      int32_t fourth) {
    // Stops at the first source that shows. With priorities 2, 0, 1, 3 and no ad in Med, unity is
    // asked next; if it has one, High and Low are not asked at all.
    for (int32_t code : {first, second, third, fourth})
        if (SwitchInterstitial(code)) return;
}

bool MonetizationManager::SwitchInterstitial(int32_t code) {
    AdsManager* source = Source(code);
    // False tells the waterfall to go on. Code 7, for example, gives a null source and simply
    // passes the turn to the next priority.
    if (!source || !source->IsInterstitialLoaded()) return false;
    source->ShowInterstitial();
    return true;
}

void MonetizationManager::ShowRewardedVideoMediation() {
    const MonetizationData* d = Data("MonetizationManager.ShowRewardedVideoMediation");
    if (d && d->RewardedVideo) PrioritySettingRewarded();
}

bool MonetizationManager::IsRewardedVideoReady() const {
    // Reads MData directly instead of through Data, because RewardedVideoControl polls this every
    // frame and a missing record would then log an error every frame.
    if (!MData || !MData->RewardedVideo) return false;
    for (int32_t MonetizationData::*priority : kRewardedPriorities)
        if (const AdsManager* source = Source(MData->*priority);
            source && source->IsRewardedReady())
            return true;
    return false;
}

void MonetizationManager::PrioritySettingRewarded() {
    for (int32_t MonetizationData::*priority : kRewardedPriorities) {
        // The record and the priority are read again on each step, unlike the interstitial walk,
        // which takes its four codes up front. A change made while a source is being asked
        // therefore counts for the next step.
        if (!MData) return;
        if (SwitchRewarded(MData->*priority)) return;
    }
}

bool MonetizationManager::SwitchRewarded(int32_t code) {
    AdsManager* source = Source(code);
    if (!source || !source->IsRewardedLoaded()) return false;
    source->ShowRewarded();
    return true;
}

// --- banners ----------------------------------------------------------------------------------

void MonetizationManager::ShowBanner(bool BannerCheck, int32_t Position) {
    // A false switch actively hides the banner rather than leaving the one from the previous
    // screen in place.
    if (!BannerCheck) {
        HideBanner();
        return;
    }
    if (const MonetizationData* d = Data("MonetizationManager.ShowBanner"))
        PriorityBanner(d->FirstPriorityBanner, Position);
}

void MonetizationManager::PriorityBanner(int32_t source, int32_t position) {
    if (source == kBannerPrimary && Banners) {
        // The show and move calls take no position, so the index has to be stored before them.
        Banners->BannerPositionIndex = position;
        // The first show runs ShowBanner and then the move; later shows only move the existing
        // view, so it is not created twice.
        if (!bannerAlreadyShown) {
            bannerAlreadyShown = true;
            Banners->ShowBanner();  // creates the view and loads it
        }
        Banners->ChangePositionBanner();  // moves it and shows it again
    } else if (source == kBannerSecondary && unity) {
        unity->BannerPositionIndex = position;
        if (!bannerAlreadyShown) {
            bannerAlreadyShown = true;
            // Started as a routine, so the position call below does not wait for the banner to
            // become ready.
            StartRoutine(unity->ShowBannerWhenReady());
        }
        unity->ChangePositionBanner();  // position only: a hidden banner stays hidden
    }
}

void MonetizationManager::HideBanner() {
    const MonetizationData* d = Data("MonetizationManager.HideBanner");
    if (!d) return;
    // Picks the adapter by the same code as PriorityBanner. The shown flag stays set, so the next
    // show goes straight to ChangePositionBanner.
    if (d->FirstPriorityBanner == kBannerPrimary && Banners)
        Banners->HideBanner();
    else if (d->FirstPriorityBanner == kBannerSecondary && unity)
        unity->HideBanner();
}

// Only the Banners adapter serves big banners, so neither the record nor a source code is
// consulted; the caller passes the placement's switch.
void MonetizationManager::ShowBigBanner(bool MdataCheck, int32_t Position) {
    if (MdataCheck)
        PriorityBigBanner(Position);
    else if (Banners)
        Banners->HideBigBanner();
}

void MonetizationManager::PriorityBigBanner(int32_t position) {
    if (!Banners) return;
    Banners->BigBannerPositionIndex = position;
    // This flag and index are separate from those of the standard banner, so the two kinds can be
    // shown and moved independently on one adapter.
    if (!bigbannerbannerAlreadyShown) {
        bigbannerbannerAlreadyShown = true;
        Banners->ShowBigBanner();
    }
    Banners->ChangePositionBigBanner();
}

// Hides without looking at a switch and leaves the flag set, so a later show only repositions the
// view.
void MonetizationManager::HideBigBanner() {
    if (Banners) Banners->HideBigBanner();
}

}  // namespace OrvaneMonetization
