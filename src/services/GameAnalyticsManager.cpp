// GameAnalyticsManager.cpp -- the analytics events of screen visits, pauses and level results.
#include "services/GameAnalyticsManager.h"

#include "platform/face/Game.h"
#include "shell/GameManager.h"

// Sends the analytics events for screen visits, pauses and level results through the run's shared
// client. Screen operations hand two fixed texts to ScreenVisit; the gameplay and level operations
// first refresh LevelSelectedInString from the game manager. Awake settles which copy stays live
// and Start asks for the service. Each send looks the client up again and does nothing when there
// is none. The operations are registered here by name.
void GameAnalyticsManager::Describe(ph::TypeBuilder<GameAnalyticsManager>& t) {
    t.Field("LevelSelectedInString", &GameAnalyticsManager::LevelSelectedInString);
    t.Operation("GA_FirstLoading", &GameAnalyticsManager::GA_FirstLoading);
    t.Operation("GA_MainMenu", &GameAnalyticsManager::GA_MainMenu);
    t.Operation("GA_SecondLoading", &GameAnalyticsManager::GA_SecondLoading);
    t.Operation("GA_CharacterSelection", &GameAnalyticsManager::GA_CharacterSelection);
    t.Operation("GA_LevelSelection", &GameAnalyticsManager::GA_LevelSelection);
    t.Operation("GA_GamePlay", &GameAnalyticsManager::GA_GamePlay);
    t.Operation("GA_LevelComplete", &GameAnalyticsManager::GA_LevelComplete);
    t.Operation("GA_LevelFail", &GameAnalyticsManager::GA_LevelFail);
    t.Operation("GA_GamePaused", &GameAnalyticsManager::GA_GamePaused);
    t.Operation("GA_NextLevel", &GameAnalyticsManager::GA_NextLevel);
    t.Operation("ConvertLevelInString", &GameAnalyticsManager::ConvertLevelInString);
}

void GameAnalyticsManager::Awake() {
    // A later copy destroys its own object and returns before the assignment below, so instance
    // and the level text held by the first copy stay as they are.
    if (instance.Get() && instance.Get() != this) {
        ph::game::Destroy(*gameObject());
        return;
    }
    instance = this;
    ph::game::DontDestroyOnLoad(*gameObject());
}

void GameAnalyticsManager::Start() {
    if (!ph::game::StartAnalytics())
        ph::Log::Warning(
            "GameAnalyticsManager: this run has no analytics service; events are dropped");
}

ph::AnalyticsClient* GameAnalyticsManager::Client() {
    return ph::game::Analytics();
}

void GameAnalyticsManager::ScreenVisit(const char* designId, const char* progressionText) {
    ph::AnalyticsClient* c = Client();
    // Without a client both events are dropped together; a design event is not sent without its
    // progression event.
    if (!c) return;
    c->AddDesignEvent(designId);
    c->AddProgressionEvent(ph::ProgressionStatus::Start, progressionText);
}

void GameAnalyticsManager::ConvertLevelInString() {
    // With no live manager the text is left alone, so it keeps the level of an earlier refresh, or
    // stays empty if there was none. LevelSelected 4 becomes "4".
    if (GameManager* gm = GameManager::instance.Live("GameAnalyticsManager.ConvertLevelInString"))
        LevelSelectedInString = std::to_string(gm->LevelSelected);
}

void GameAnalyticsManager::GA_FirstLoading() {
    ScreenVisit("First Loading", "First Loading");
}
void GameAnalyticsManager::GA_MainMenu() {
    ScreenVisit("Main Menu", "Main Menu");
}
void GameAnalyticsManager::GA_SecondLoading() {
    ScreenVisit("Second Loading", "Second Loading");
}
void GameAnalyticsManager::GA_CharacterSelection() {
    ScreenVisit("Character Selection", "Character Selection");
}
void GameAnalyticsManager::GA_LevelSelection() {
    ScreenVisit("Level Selection", "Level Selection");
}
void GameAnalyticsManager::GA_GamePaused() {
    ScreenVisit("GamePaused", "Game Paused");
}

void GameAnalyticsManager::GA_GamePlay() {
    // The two events below carry fixed texts without the level number; this call only brings
    // LevelSelectedInString up to date.
    ConvertLevelInString();
    ScreenVisit("Game Play Start", "Gameplay Start");
}

void GameAnalyticsManager::GA_LevelComplete() {
    ConvertLevelInString();
    GameManager* gm = GameManager::instance.Get();
    ph::AnalyticsClient* c = Client();
    // The manager is needed for the numeric value and the client for sending, so lacking either
    // skips both events. For level 3 the design event carries 3.0 and the progression event the
    // text "3".
    if (!gm || !c) return;
    c->AddDesignEvent("Level Completed:", static_cast<float>(gm->LevelSelected));
    c->AddProgressionEvent(ph::ProgressionStatus::Complete, LevelSelectedInString);
}

void GameAnalyticsManager::GA_LevelFail() {
    ConvertLevelInString();
    GameManager* gm = GameManager::instance.Get();
    ph::AnalyticsClient* c = Client();
    // Same rule as for a completed level: both events go out or neither does.
    if (!gm || !c) return;
    c->AddDesignEvent("Level Fail", static_cast<float>(gm->LevelSelected));
    c->AddProgressionEvent(ph::ProgressionStatus::Fail, LevelSelectedInString);
}

void GameAnalyticsManager::GA_NextLevel() {
    ConvertLevelInString();
    ph::AnalyticsClient* c = Client();
    // The manager is not required here, only a text from some refresh. An empty text means no
    // level was ever read, and then neither event is sent.
    if (!c || LevelSelectedInString.empty()) return;
    c->AddProgressionEvent(ph::ProgressionStatus::Complete, "Next Button For Level ",
                           LevelSelectedInString);
    c->AddDesignEvent("Next Button For Level Pressed");
}
