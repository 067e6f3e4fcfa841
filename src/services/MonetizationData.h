// MonetizationData.h -- the ad configuration record: placement switches and network priorities.
#pragma once

#include "platform/face/Game.h"

// One shared data asset (content/assets/MonetizationData.json), referenced by every `MData`
// field; the remote configuration overwrites it in memory at start-up for the rest of the run.
// Ad source codes: 0 secondary network, 1/2/3 primary network tiers High/Med/Low; any other
// value names no source. Banner source codes: 0 secondary, 1 primary.
struct MonetizationData {
    bool isTesting = false;
    int32_t FirstPriorityInterstitial = 0;
    int32_t SecondPriorityInterstitial = 0;
    int32_t ThirdPriorityInterstitial = 0;
    int32_t FourthPriorityInterstitial = 0;
    int32_t FirstPriorityBanner = 0;
    int32_t SecondPriorityBanner = 0;
    int32_t FirstPriorityRewarded = 0;
    int32_t SecondPriorityRewarded = 0;
    int32_t ThirdPriorityRewarded = 0;
    int32_t FourthPriorityRewarded = 0;
    bool PlayButtonInterstitial = false;
    bool LevelButtonInterstitial = false;
    bool LevelCompleteInterstitial = false;
    bool LevelFailInterstitial = false;
    bool PauseButtonInterstitial = false;
    bool MenuButtonInterstitial = false;
    bool GamePlayBanner = false;
    bool OtherBanner = false;
    bool RewardedVideo = false;
    bool FirstLoadingSceneBB = false;
    bool MainMenuSceneBB = false;
    bool LoadingSceneBB = false;
    bool PausePanelBB = false;
    bool LevelCompletePanelBB = false;
    bool LevelFailPanelBB = false;
    bool OtherSceneBB = false;

    static void Describe(ph::TypeBuilder<MonetizationData>& t);
};
