// GameAnalyticsManager.h -- reports screen visits, pauses and level results to analytics.
#pragma once

#include <string>

#include "platform/face/Game.h"

namespace ph {
class AnalyticsClient;
}

// Kept across scenes; one live instance (a later copy removes its own object at creation). Its
// start hook initialises the analytics service; then one operation per reported moment sends
// fixed design and progression events, texts exactly as written here, trailing blanks and
// colons included. The service queues and sends them on its own; the reporter checks nothing.
class GameAnalyticsManager : public ph::Component {
public:
    static inline ph::Ref<GameAnalyticsManager> instance;

    // Decimal text of GameManager::LevelSelected as of the last refresh; empty before it.
    std::string LevelSelectedInString;

    void Awake() override;
    void Start() override;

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

private:
    // The run's analytics client, or nullptr when the run has none (events are then dropped).
    static ph::AnalyticsClient* Client();
    // A design event and a progression start event, the pattern of every screen visit.
    static void ScreenVisit(const char* designId, const char* progressionText);
};
