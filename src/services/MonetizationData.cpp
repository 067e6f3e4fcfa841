// MonetizationData.cpp -- reflection of the ad configuration record.
#include "services/MonetizationData.h"

// Registers the ad configuration record's fields with reflection, each under its own C++ name; the
// record has no other behaviour.
void MonetizationData::Describe(ph::TypeBuilder<MonetizationData>& t) {
    using M = MonetizationData;
    t.Field("isTesting", &M::isTesting);
    // The four interstitial codes are tried from First to Fourth, so their order decides which
    // ready source wins.
    t.Field("FirstPriorityInterstitial", &M::FirstPriorityInterstitial);
    t.Field("SecondPriorityInterstitial", &M::SecondPriorityInterstitial);
    t.Field("ThirdPriorityInterstitial", &M::ThirdPriorityInterstitial);
    t.Field("FourthPriorityInterstitial", &M::FourthPriorityInterstitial);
    t.Field("FirstPriorityBanner", &M::FirstPriorityBanner);
    t.Field("SecondPriorityBanner", &M::SecondPriorityBanner);
    t.Field("FirstPriorityRewarded", &M::FirstPriorityRewarded);
    t.Field("SecondPriorityRewarded", &M::SecondPriorityRewarded);
    t.Field("ThirdPriorityRewarded", &M::ThirdPriorityRewarded);
    t.Field("FourthPriorityRewarded", &M::FourthPriorityRewarded);
    t.Field("PlayButtonInterstitial", &M::PlayButtonInterstitial);
    t.Field("LevelButtonInterstitial", &M::LevelButtonInterstitial);
    t.Field("LevelCompleteInterstitial", &M::LevelCompleteInterstitial);
    t.Field("LevelFailInterstitial", &M::LevelFailInterstitial);
    t.Field("PauseButtonInterstitial", &M::PauseButtonInterstitial);
    // The remote configuration fills this field from a key of another name,
    // "MainMenuInterstitial".
    t.Field("MenuButtonInterstitial", &M::MenuButtonInterstitial);
    t.Field("GamePlayBanner", &M::GamePlayBanner);
    t.Field("OtherBanner", &M::OtherBanner);
    // Filled from the remote key "Rewarded". While false, MonetizationManager stops a rewarded
    // request before asking a source, and IsRewardedVideoReady answers false.
    t.Field("RewardedVideo", &M::RewardedVideo);
    t.Field("FirstLoadingSceneBB", &M::FirstLoadingSceneBB);
    t.Field("MainMenuSceneBB", &M::MainMenuSceneBB);
    t.Field("LoadingSceneBB", &M::LoadingSceneBB);
    t.Field("PausePanelBB", &M::PausePanelBB);
    t.Field("LevelCompletePanelBB", &M::LevelCompletePanelBB);
    t.Field("LevelFailPanelBB", &M::LevelFailPanelBB);
    t.Field("OtherSceneBB", &M::OtherSceneBB);
}
