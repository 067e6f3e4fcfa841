// GameManager.cpp -- scene flow, pause and focus, won levels, reward routing, ad hooks.
#include "shell/GameManager.h"

#include "level/UIManager.h"
#include "platform/face/Game.h"
#include "services/GameAnalyticsManager.h"
#include "services/MonetizationManager.h"
#include "shell/LevelHandler.h"
#include "shell/PersistentDataManager.h"

using OrvaneMonetization::MonetizationManager;

namespace {

// Keeps the state that must outlive a scene (mode, level, pause, temporary play) and routes what
// screens report to the ad manager and the analytics reporter. A screen calls its hook, the hook
// picks a switch in MData, and Banner, BigBanner or Interstitial passes that switch's value on.
// The switches, the ad manager and the reporter are each tested before use, so a missing one skips
// its own step and the rest of the hook goes on. Wins take another path: WinLevel raises the
// mode's count in the shared progress record and then asks for a save.
MonetizationManager* Ads(const char* what) {
    return MonetizationManager::instance.Live(what);
}
// The result can be null, so each hook tests it before sending its event; `what` names the call
// being attempted.
GameAnalyticsManager* Analytics(const char* what) {
    return GameAnalyticsManager::instance.Live(what);
}

}  // namespace

// The texts are the names by which content and scripts reach these members. "LoadAds" and
// "ShowBannerFirstLoadingScene" are also passed to Invoke below, so renaming either means changing
// both places.
void GameManager::Describe(ph::TypeBuilder<GameManager>& t) {
    using G = GameManager;
    t.Field("Gdata", &G::Gdata);
    t.Field("MData", &G::MData);
    t.Field("LevelSelected", &G::LevelSelected);
    t.Field("Mode", &G::Mode);
    t.Field("ChangingSceneFromMainMenu", &G::ChangingSceneFromMainMenu);
    t.Field("TempGameplay", &G::TempGameplay);
    t.Field("MusicStatus", &G::MusicStatus);
    t.Field("EffectStatus", &G::EffectStatus);
    t.Field("GamePaused", &G::GamePaused);
    t.Operation("ChangeScene", &G::ChangeScene);
    t.Operation("WinLevel", &G::WinLevel);
    t.Operation("isGamePaused", &G::isGamePaused);
    t.Operation("OnWatchVideoReward", &G::OnWatchVideoReward);
    t.Operation("DelayOnLoadAds", &G::DelayOnLoadAds);
    t.Operation("DelayOnShowAds", &G::DelayOnShowAds);
    t.Operation("LoadAds", &G::LoadAds);
    t.Operation("ShowBannerFirstLoadingScene", &G::ShowBannerFirstLoadingScene);
    t.Operation("MainMenuStart", &G::MainMenuStart);
    t.Operation("LoadingStart", &G::LoadingStart);
    t.Operation("EnvironmentSelection", &G::EnvironmentSelection);
    t.Operation("ModeSelectionStart", &G::ModeSelectionStart);
    t.Operation("LevelSelectionStart", &G::LevelSelectionStart);
    t.Operation("GamePlayStart", &G::GamePlayStart);
    t.Operation("MainMenuBigBanner", &G::MainMenuBigBanner);
    t.Operation("PauseBigBanner", &G::PauseBigBanner);
    t.Operation("LevelCompleteBigBanner", &G::LevelCompleteBigBanner);
    t.Operation("LevelFailBigBanner", &G::LevelFailBigBanner);
    t.Operation("PlayButton", &G::PlayButton);
    t.Operation("LevelSelectionAd", &G::LevelSelectionAd);
    t.Operation("PauseBtnAd", &G::PauseBtnAd);
    t.Operation("LevelCompleteAd", &G::LevelCompleteAd);
    t.Operation("LevelFailAd", &G::LevelFailAd);
    t.Operation("HomeBtnAd", &G::HomeBtnAd);
    t.Operation("RewardedAD", &G::RewardedAD);
    t.Operation("HideBigBanner", &G::HideBigBanner);
    t.Operation("HideBanner", &G::HideBanner);
}

void GameManager::Awake() {
    // A second manager, such as one in a scene loaded again, removes its own object and returns
    // before touching `instance`. The first one keeps its mode, level and pause state.
    if (instance.Get() && instance.Get() != this) {
        ph::game::Destroy(*gameObject());
        return;
    }
    instance = this;
    ph::game::DontDestroyOnLoad(*gameObject());
}

// Losing focus slows time without setting GamePaused, so the return can tell a player's pause from
// a lost window. If the pause panel was open, time stays slowed when focus comes back.
void GameManager::OnApplicationFocus(bool hasFocus) {
    if (ph::Application::isEditor()) return;
    if (!hasFocus) {
        ph::Time::SetTimeScale(kPausedTimeScale);
    } else if (!GamePaused) {
        ph::Time::SetTimeScale(1);
    }
}

// --- scene and state --------------------------------------------------------------------------

void GameManager::ChangeScene(std::string sceneName, bool chk) {
    // Kept here because this object survives the load, so the next scene can still read it.
    ChangingSceneFromMainMenu = chk;
    // The big banner comes down before the load; a screen that wants one asks for it in its own
    // hook. The small banner is left alone.
    if (MonetizationManager* ads = Ads("MonetizationManager.HideBigBanner")) ads->HideBigBanner();
    ph::game::LoadScene(sceneName);
}

// Takes a level index counted from 0 and stores a count, so winning level 3 makes the count 4,
// which also opens level 4 in the level selection.
void GameManager::WinLevel(int32_t levelselected) {
    // A rewarded play may be of a locked level. Recording it would open everything up to there:
    // with a count of 2, winning level 6 would make it 7.
    if (TempGameplay) return;
    if (!Gdata) {
        ph::Log::Error("GameManager has no progress record; the win is not recorded");
        return;
    }
    struct Row {
        int32_t GameData::*count;
        const char* line;
    };
    // Indexed by Mode, so the order matters; the log texts count from 1 while modes count from 0.
    static constexpr Row kModes[] = {{&GameData::M0LevelCompleted, "mode1"},
                                     {&GameData::M1LevelCompleted, "mode2"},
                                     {&GameData::M2LevelCompleted, "mode3"}};
    // Guards the array index. A mode outside 0 to 2 changes no count but still reaches the save
    // below.
    if (Mode >= 0 && Mode < 3) {
        int32_t& count = Gdata->*kModes[Mode].count;
        // Replaying an earlier level never lowers the count: with 5 completed, winning level 1
        // leaves 5.
        if (levelselected >= count) {
            count = levelselected + 1;
            ph::Log::Info(kModes[Mode].line);
        }
    }
    // Asked for even when the count did not move.
    if (PersistentDataManager* p =
            PersistentDataManager::instance.Live("PersistentDataManager.SaveData"))
        p->SaveData();
}

// Sets the pause rather than asking about it. Time scale and flag change together, since
// OnApplicationFocus relies on the flag to decide whether time may run again.
void GameManager::isGamePaused(bool status) {
    ph::Time::SetTimeScale(status ? kPausedTimeScale : 1.0f);
    GamePaused = status;
}

void GameManager::OnWatchVideoReward() {
    // A live UIManager means the video was watched during a level, so the reward goes there.
    // Otherwise it belongs to level selection, where it starts a temporary play.
    if (UIManager* ui = UIManager::instance.Get()) {
        ui->OnWatchVideoSuccessful();
        return;
    }
    if (LevelHandler* levels = LevelHandler::instance.Live("LevelHandler.Reward (rewarded video)"))
        levels->Reward();
}

// --- ad start-up ------------------------------------------------------------------------------

void GameManager::DelayOnLoadAds() {
    // Invoke finds the method by its text name. When both delays start together, loading begins
    // 1.0 before the first banners are asked for (2.0 against 3.0).
    Invoke("LoadAds", 2.0);
}

void GameManager::DelayOnShowAds() {
    Invoke("ShowBannerFirstLoadingScene", 3.0);
}

// Requests all four kinds of ad without looking at the switches, which count only when an ad is to
// be shown.
void GameManager::LoadAds() {
    MonetizationManager* ads = Ads("GameManager.LoadAds");
    if (!ads) return;
    ads->LoadInterstitialMediation();
    ads->LoadBanner();
    ads->LoadBigBanner();
    ads->LoadRewardedVideoMediation();
}

// --- screen and ad hooks ----------------------------------------------------------------------

const MonetizationData* GameManager::Switches(const char* what) const {
    if (!MData) ph::Log::Error(std::string("GameManager has no ad switches; skipped ") + what);
    return MData;
}

// The switch comes as a member pointer, so it is read only after MData is known to exist. A switch
// that is off does not end the call here: its false value is handed to ShowBanner.
void GameManager::Banner(bool MonetizationData::*sw, const char* what) {
    const MonetizationData* d = Switches(what);
    // The ad manager is looked up only when there are switches, so missing switches do not lead to
    // a second lookup.
    MonetizationManager* ads = d ? Ads(what) : nullptr;
    if (ads) ads->ShowBanner(d->*sw, kBannerBottomCentre);
}

void GameManager::BigBanner(bool MonetizationData::*sw, const char* what) {
    const MonetizationData* d = Switches(what);
    MonetizationManager* ads = d ? Ads(what) : nullptr;
    if (ads) ads->ShowBigBanner(d->*sw, kBigBannerTopLeft);
}

void GameManager::Interstitial(bool MonetizationData::*sw, const char* what) {
    const MonetizationData* d = Switches(what);
    MonetizationManager* ads = d ? Ads(what) : nullptr;
    if (ads) ads->ShowInterstitial(d->*sw);
}

void GameManager::ShowBannerFirstLoadingScene() {
    Banner(&MonetizationData::OtherBanner, "GameManager.ShowBannerFirstLoadingScene");
    BigBanner(&MonetizationData::FirstLoadingSceneBB, "GameManager.ShowBannerFirstLoadingScene");
    // Sent even when both banners were skipped, as in the other hooks that report an event.
    if (auto* a = Analytics("GameAnalyticsManager.GA_FirstLoading")) a->GA_FirstLoading();
}

void GameManager::MainMenuStart() {
    // Clears a big banner left by the previous screen, since this one asks only for the small
    // banner.
    HideBigBanner();
    Banner(&MonetizationData::OtherBanner, "GameManager.MainMenuStart");
    if (auto* a = Analytics("GameAnalyticsManager.GA_MainMenu")) a->GA_MainMenu();
}

void GameManager::LoadingStart() {
    BigBanner(&MonetizationData::LoadingSceneBB, "GameManager.LoadingStart");
    Banner(&MonetizationData::OtherBanner, "GameManager.LoadingStart");
    if (auto* a = Analytics("GameAnalyticsManager.GA_SecondLoading")) a->GA_SecondLoading();
}

// Has no analytics event, unlike the other screen start hooks.
void GameManager::EnvironmentSelection() {
    HideBigBanner();
    Banner(&MonetizationData::OtherBanner, "GameManager.EnvironmentSelection");
}

void GameManager::ModeSelectionStart() {
    BigBanner(&MonetizationData::OtherSceneBB, "GameManager.ModeSelectionStart");
    Banner(&MonetizationData::OtherBanner, "GameManager.ModeSelectionStart");
    // Mode selection is reported through the character selection event.
    if (auto* a = Analytics("GameAnalyticsManager.GA_CharacterSelection"))
        a->GA_CharacterSelection();
}

void GameManager::LevelSelectionStart() {
    // Ends a temporary play. Left true, it would make WinLevel ignore the wins of levels that are
    // properly open.
    TempGameplay = false;
    HideBigBanner();
    Banner(&MonetizationData::OtherBanner, "GameManager.LevelSelectionStart");
    if (auto* a = Analytics("GameAnalyticsManager.GA_LevelSelection")) a->GA_LevelSelection();
}

void GameManager::GamePlayStart() {
    // Play has a banner switch of its own, so it can differ from the OtherBanner setting shared by
    // the menu screens.
    Banner(&MonetizationData::GamePlayBanner, "GameManager.GamePlayStart");
    HideBigBanner();
    if (auto* a = Analytics("GameAnalyticsManager.GA_GamePlay")) a->GA_GamePlay();
}

void GameManager::MainMenuBigBanner(bool status) {
    if (status)
        BigBanner(&MonetizationData::MainMenuSceneBB, "GameManager.MainMenuBigBanner");
    else
        HideBigBanner();
}

// Called with true when the panel opens and false when it closes; only the opening is reported to
// analytics. The level complete and level fail hooks work the same way.
void GameManager::PauseBigBanner(bool status) {
    if (!status) {
        HideBigBanner();
        return;
    }
    BigBanner(&MonetizationData::PausePanelBB, "GameManager.PauseBigBanner");
    if (auto* a = Analytics("GameAnalyticsManager.GA_GamePaused")) a->GA_GamePaused();
}

void GameManager::LevelCompleteBigBanner(bool status) {
    if (!status) {
        HideBigBanner();
        return;
    }
    BigBanner(&MonetizationData::LevelCompletePanelBB, "GameManager.LevelCompleteBigBanner");
    if (auto* a = Analytics("GameAnalyticsManager.GA_LevelComplete")) a->GA_LevelComplete();
}

void GameManager::LevelFailBigBanner(bool status) {
    if (!status) {
        HideBigBanner();
        return;
    }
    BigBanner(&MonetizationData::LevelFailPanelBB, "GameManager.LevelFailBigBanner");
    if (auto* a = Analytics("GameAnalyticsManager.GA_LevelFail")) a->GA_LevelFail();
}

// Each interstitial hook from here to HomeBtnAd reads its own switch, so the ad at one button can
// be turned off without affecting the others.
void GameManager::PlayButton() {
    Interstitial(&MonetizationData::PlayButtonInterstitial, "GameManager.PlayButton");
}
void GameManager::LevelSelectionAd() {
    Interstitial(&MonetizationData::LevelButtonInterstitial, "GameManager.LevelSelectionAd");
}
void GameManager::PauseBtnAd() {
    Interstitial(&MonetizationData::PauseButtonInterstitial, "GameManager.PauseBtnAd");
}
void GameManager::LevelCompleteAd() {
    Interstitial(&MonetizationData::LevelCompleteInterstitial, "GameManager.LevelCompleteAd");
}
void GameManager::LevelFailAd() {
    Interstitial(&MonetizationData::LevelFailInterstitial, "GameManager.LevelFailAd");
}
void GameManager::HomeBtnAd() {
    Interstitial(&MonetizationData::MenuButtonInterstitial, "GameManager.HomeBtnAd");
}

// Consults no switch, because the player asked for this video. OnWatchVideoReward decides who
// receives the reward.
void GameManager::RewardedAD() {
    if (MonetizationManager* ads = Ads("MonetizationManager.ShowRewardedVideoMediation"))
        ads->ShowRewardedVideoMediation();
}

// Needs no switches, so a banner can be taken down even when MData is missing.
void GameManager::HideBigBanner() {
    if (MonetizationManager* ads = Ads("MonetizationManager.HideBigBanner")) ads->HideBigBanner();
}

void GameManager::HideBanner() {
    if (MonetizationManager* ads = Ads("MonetizationManager.HideBanner")) ads->HideBanner();
}
