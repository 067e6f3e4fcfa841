// MonetizationManager.h -- the app-wide ad mediation component the game manager reports to.
#pragma once

#include "platform/core/Component.h"
#include "services/MonetizationData.h"

namespace OrvaneMonetization {

// Kept across scenes; one live instance. Every screen's ad request reaches it through the game
// manager; the waterfall over the two networks lives behind these operations.
class MonetizationManager : public ph::Component {
public:
    static inline ph::Ref<MonetizationManager> instance;

    MonetizationData* MData = nullptr;

    void Awake() override;

    void LoadInterstitialMediation();
    void LoadRewardedVideoMediation();
    void LoadBanner();
    void LoadBigBanner();
    void ShowInterstitial(bool AdCheck);
    void ShowRewardedVideoMediation();
    void ShowBanner(bool BannerCheck, int32_t Position);
    void HideBanner();
    void ShowBigBanner(bool MdataCheck, int32_t Position);
    void HideBigBanner();

    static void Describe(ph::TypeBuilder<MonetizationManager>& t);
};

}  // namespace OrvaneMonetization
