// GameManager.h -- the run's game manager: scene flow, pause, won levels, ad and analytics hooks.
#pragma once

#include <string>

#include "platform/face/Game.h"
#include "services/MonetizationData.h"
#include "shell/GameData.h"

// The one component that lives for the whole run (kept across scenes). Screens hand each other
// the chosen mode and level through it, change scenes through ChangeScene, and report
// themselves to the ad manager and the analytics reporter through its hooks.
class GameManager : public ph::Component {
public:
    static inline ph::Ref<GameManager> instance;

    GameData* Gdata = nullptr;
    MonetizationData* MData = nullptr;
    int32_t LevelSelected = 0;
    int32_t Mode = 0;
    bool ChangingSceneFromMainMenu = false;
    bool TempGameplay = false;
    bool MusicStatus = false;
    bool EffectStatus = false;
    bool GamePaused = false;

    void Awake() override;
    void OnApplicationFocus(bool hasFocus) override;

    // --- scene and state ---
    void ChangeScene(std::string sceneName, bool chk);
    void WinLevel(int32_t levelselected);
    void isGamePaused(bool status);
    void OnWatchVideoReward();

    // --- ad start-up (called once by the boot screen) ---
    void DelayOnLoadAds();
    void DelayOnShowAds();
    void LoadAds();

    // --- screen and ad hooks ---
    void ShowBannerFirstLoadingScene();
    void MainMenuStart();
    void LoadingStart();
    void EnvironmentSelection();
    void ModeSelectionStart();
    void LevelSelectionStart();
    void GamePlayStart();
    void MainMenuBigBanner(bool status);
    void PauseBigBanner(bool status);
    void LevelCompleteBigBanner(bool status);
    void LevelFailBigBanner(bool status);
    void PlayButton();
    void LevelSelectionAd();
    void PauseBtnAd();
    void LevelCompleteAd();
    void LevelFailAd();
    void HomeBtnAd();
    void RewardedAD();
    void HideBigBanner();
    void HideBanner();

    // Time scale while paused: waits stretch rather than stop.
    static constexpr float kPausedTimeScale = 0.0001f;
    static constexpr int32_t kBannerBottomCentre = 4;
    static constexpr int32_t kBigBannerTopLeft = 0;

    static void Describe(ph::TypeBuilder<GameManager>& t);

private:
    // The ad switches, or nullptr (with a log line) when the scene gave none.
    const MonetizationData* Switches(const char* what) const;
    void Banner(bool MonetizationData::*sw, const char* what);
    void BigBanner(bool MonetizationData::*sw, const char* what);
    void Interstitial(bool MonetizationData::*sw, const char* what);
};
