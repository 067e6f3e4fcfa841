// GameAnalyticsManager.cpp -- analytics events.
#include "services/GameAnalyticsManager.h"

#include "platform/core/Engine.h"
#include "shell/GameManager.h"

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
    if (instance.Get() && instance.Get() != this) {
        ph::Engine::Get().Destroy(*gameObject());
        return;
    }
    instance = this;
    ph::Engine::Get().DontDestroyOnLoad(*gameObject());
}

void GameAnalyticsManager::ConvertLevelInString() {
    if (GameManager* gm = GameManager::instance.Live("GameAnalyticsManager.ConvertLevelInString"))
        LevelSelectedInString = std::to_string(gm->LevelSelected);
}

void GameAnalyticsManager::GA_FirstLoading() {}
void GameAnalyticsManager::GA_MainMenu() {}
void GameAnalyticsManager::GA_SecondLoading() {}
void GameAnalyticsManager::GA_CharacterSelection() {}
void GameAnalyticsManager::GA_LevelSelection() {}
void GameAnalyticsManager::GA_GamePlay() { ConvertLevelInString(); }
void GameAnalyticsManager::GA_LevelComplete() { ConvertLevelInString(); }
void GameAnalyticsManager::GA_LevelFail() { ConvertLevelInString(); }
void GameAnalyticsManager::GA_GamePaused() {}
void GameAnalyticsManager::GA_NextLevel() { ConvertLevelInString(); }
