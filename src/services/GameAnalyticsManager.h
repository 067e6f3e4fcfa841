// GameAnalyticsManager.h -- reports screen visits, pauses and level results to analytics.
#pragma once

#include <string>

#include "platform/core/Component.h"

// Kept across scenes; one live instance. One operation per reported moment.
class GameAnalyticsManager : public ph::Component {
public:
    static inline ph::Ref<GameAnalyticsManager> instance;

    std::string LevelSelectedInString;

    void Awake() override;

    void GA_FirstLoading();
    void GA_MainMenu();
    void GA_SecondLoading();
    void GA_CharacterSelection();
    void GA_LevelSelection();
    void GA_GamePlay();
    void GA_LevelComplete();
    void GA_LevelFail();
    void GA_GamePaused();
    void GA_NextLevel();
    void ConvertLevelInString();

    static void Describe(ph::TypeBuilder<GameAnalyticsManager>& t);
};
