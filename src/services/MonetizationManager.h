// MonetizationManager.h -- the app-wide ad mediation: loads ads and picks the network by priority.
#pragma once

#include <memory>
#include <string>

#include "platform/face/Game.h"
#include "services/AdmobMonetization.h"
#include "services/MonetizationData.h"
#include "services/UnityMonetization.h"

namespace OrvaneMonetization {

// Kept across scenes; one live instance. The game manager reports every screen's ad placement
// to it. Its start hook creates the five adapters (the primary network's tiers High, Med, Low
// and its Banners adapter, and the secondary network's `unity`) and initialises the primary
// network. An interstitial or rewarded video request walks the four priorities of MData in
// order (the waterfall) and shows the first source that is ready; a source code outside 0..3 is
// skipped. Nothing is shown, and nothing reported, when no source is ready. Show and hide calls
// before the start hook do nothing. Main thread only.
class MonetizationManager : public ph::Component {
public:
    static inline ph::Ref<MonetizationManager> instance;

    MonetizationData* MData = nullptr;
    // Set in the scene: the secondary network's game id, the primary network's unit ids and the
    // banner sizes (density-independent pixels).
    std::string UnityId;
    std::string AdmobHighInterstitialId;
    std::string AdmobMedInterstitialId;
    std::string AdmobLowInterstitialId;
    std::string AdmobHighRewardedId;
    std::string AdmobMedRewardedId;
    std::string AdmobLowRewardedId;
    std::string AdmobBannerId;
    int32_t BannerWidth = 320;
    int32_t BannerHeight = 50;
    std::string AdmobBigBannerAdId;
    int32_t BigBannerWidth = 300;
    int32_t BigBannerHeight = 250;
    // The primary network's published test unit ids, used when MData->isTesting.
    std::string InterstitialTestID = "ca-app-pub-3940256099942544/1033173712";
    std::string RewardedTestID = "ca-app-pub-3940256099942544/5224354917";
    std::string BannerTestID = "ca-app-pub-3940256099942544/6300978111";
    std::string BigBannerTestID = "ca-app-pub-3940256099942544/6300978111";
    // The adapters, from the start hook on.
    std::unique_ptr<AdmobMonetization> High;
    std::unique_ptr<AdmobMonetization> Med;
    std::unique_ptr<AdmobMonetization> Low;
    std::unique_ptr<AdmobMonetization> Banners;
    std::unique_ptr<UnityMonetization> unity;
    bool bannerAlreadyShown = false;           // set by the first standard banner show, never reset
    bool bigbannerbannerAlreadyShown = false;  // set by the first big banner show, never reset

    void Awake() override;
    void Start() override;

    void LoadInterstitialMediation();
    void LoadRewardedVideoMediation();
    void LoadBanner();
    void LoadBigBanner();
    void ShowInterstitial(bool AdCheck);
    void ShowRewardedVideoMediation();
    // Whether ShowRewardedVideoMediation would show a video now (rewarded videos switched on and
    // a source of the rewarded priorities ready); asks no source to load.
    bool IsRewardedVideoReady() const;
    // Position: banner position code 0..5 (the game passes 4, bottom centre).
    void ShowBanner(bool BannerCheck, int32_t Position);
    void HideBanner();
    // Position: big-banner position code 0..3 (the game passes 0, top left).
    void ShowBigBanner(bool MdataCheck, int32_t Position);
    void HideBigBanner();

    static void Describe(ph::TypeBuilder<MonetizationManager>& t);

private:
    void PrioritySettingInterstitial(int32_t first, int32_t second, int32_t third, int32_t fourth);
    bool SwitchInterstitial(int32_t code);
    void PrioritySettingRewarded();
    bool SwitchRewarded(int32_t code);
    void PriorityBanner(int32_t source, int32_t position);
    void PriorityBigBanner(int32_t position);

    // The adapter of an ad source code (0 unity, 1 High, 2 Med, 3 Low), or nullptr.
    AdsManager* Source(int32_t code) const;
    // The configuration record, or nullptr with one log line naming the skipped operation.
    const MonetizationData* Data(const char* what) const;
};

}  // namespace OrvaneMonetization
