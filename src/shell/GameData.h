// GameData.h -- the progress record: what the player keeps from one run to the next.
#pragma once

#include <optional>
#include <string>

#include "platform/face/Game.h"

// One data asset shared by reference (every `Gdata` field and the persistence manager's
// `gameData` point at the same record). Stored as JSON under the preference key "GameData".
// Default member values are zero/false/absent: what a stored text without a member reads as.
// The shipped starting values live in content/assets/GameData.json.
struct GameData {
    int32_t M0LevelCompleted = 0;  // levels of mode 0 completed; levels up to this index are open
    int32_t M1LevelCompleted = 0;
    int32_t M2LevelCompleted = 0;
    int32_t Coins = 0;
    int32_t TotalScores = 0;
    std::optional<std::string> PlayerName;  // absent until named (or shipped)
    bool SetPlayerName = false;             // the player has saved a name
    bool FirstTime = false;                 // cleared the first time the main menu opens

    static void Describe(ph::TypeBuilder<GameData>& t);
};
