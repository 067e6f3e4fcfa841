// MonetizationManager.cpp -- ad mediation.
#include "services/MonetizationManager.h"

#include "platform/core/Engine.h"

namespace OrvaneMonetization {

void MonetizationManager::Describe(ph::TypeBuilder<MonetizationManager>& t) {
    t.Field("MData", &MonetizationManager::MData);
    t.Operation("LoadInterstitialMediation", &MonetizationManager::LoadInterstitialMediation);
    t.Operation("LoadRewardedVideoMediation", &MonetizationManager::LoadRewardedVideoMediation);
    t.Operation("LoadBanner", &MonetizationManager::LoadBanner);
    t.Operation("LoadBigBanner", &MonetizationManager::LoadBigBanner);
    t.Operation("ShowInterstitial", &MonetizationManager::ShowInterstitial);
    t.Operation("ShowRewardedVideoMediation", &MonetizationManager::ShowRewardedVideoMediation);
    t.Operation("ShowBanner", &MonetizationManager::ShowBanner);
    t.Operation("HideBanner", &MonetizationManager::HideBanner);
    t.Operation("ShowBigBanner", &MonetizationManager::ShowBigBanner);
    t.Operation("HideBigBanner", &MonetizationManager::HideBigBanner);
}

void MonetizationManager::Awake() {
    ph::Engine::Get().DontDestroyOnLoad(*gameObject());
    if (instance.Get() && instance.Get() != this) {
        ph::Engine::Get().Destroy(*gameObject());
        return;
    }
    instance = this;
}

void MonetizationManager::LoadInterstitialMediation() {}
void MonetizationManager::LoadRewardedVideoMediation() {}
void MonetizationManager::LoadBanner() {}
void MonetizationManager::LoadBigBanner() {}
void MonetizationManager::ShowInterstitial(bool) {}
void MonetizationManager::ShowRewardedVideoMediation() {}
void MonetizationManager::ShowBanner(bool, int32_t) {}
void MonetizationManager::HideBanner() {}
void MonetizationManager::ShowBigBanner(bool, int32_t) {}
void MonetizationManager::HideBigBanner() {}

}  // namespace OrvaneMonetization
