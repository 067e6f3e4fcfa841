// PersistentDataManager.cpp -- loading and saving the progress record.
#include "shell/PersistentDataManager.h"

#include "platform/face/Game.h"

namespace {
// Keeps the progress record in the preferences as one JSON text, under a key that saving and
// loading share. GetInstance settles which copy of the manager survives. Loading parses into a
// temporary record before it touches the shared one, and saving writes the shared one out.
constexpr const char* kKey = "GameData";
}

void PersistentDataManager::Describe(ph::TypeBuilder<PersistentDataManager>& t) {
    t.Field("gameData", &PersistentDataManager::gameData);
    t.Operation("SaveData", &PersistentDataManager::SaveData);
    t.Operation("LoadData", &PersistentDataManager::LoadData);
}

void PersistentDataManager::GetInstance() {
    // The current holder may call this again without harm. For a duplicate, the early return keeps
    // it from taking the slot or being kept across scenes.
    if (instance.Get() && instance.Get() != this) {
        ph::game::Destroy(*gameObject());
        return;
    }
    instance = this;
    ph::game::DontDestroyOnLoad(*gameObject());
}

void PersistentDataManager::SaveData() {
    if (!gameData) {
        ph::Log::Error("PersistentDataManager has no progress record; nothing saved");
        return;
    }
    ph::Prefs& prefs = ph::game::Preferences();
    // A failed write has already said why in the log; the line below would claim a save.
    if (!prefs.SetString(kKey, ph::RecordToJson(*gameData))) return;
    ph::Log::Info("GameData Saved In PlayerPrefs: " + prefs.GetString(kKey, ""));
}

void PersistentDataManager::LoadData() {
    if (!gameData) {
        ph::Log::Error("PersistentDataManager has no progress record; nothing loaded");
        return;
    }
    std::string text = ph::game::Preferences().GetString(kKey, "");
    // Reading into a separate record leaves the live one untouched when the text is absent or
    // unreadable.
    GameData stored;
    ph::RecordReadResult r = ph::RecordFromJson(stored, text);
    switch (r.status) {
        case ph::RecordReadResult::Status::NoRecord:
            ph::Log::Info("Game is played first time. No GameData found.");
            return;
        case ph::RecordReadResult::Status::Error:
            ph::Log::Error("GameData could not be read: " + r.error);
            return;
        case ph::RecordReadResult::Status::Loaded: break;
    }
    ph::Log::Info("GameData Loaded From PlayerPrefs");
    // Copied field by field into the same object, so others that point to it see the loaded
    // values. A field added to GameData needs a line here, or its stored value is lost on loading.
    gameData->M0LevelCompleted = stored.M0LevelCompleted;
    gameData->M1LevelCompleted = stored.M1LevelCompleted;
    gameData->M2LevelCompleted = stored.M2LevelCompleted;
    gameData->Coins = stored.Coins;
    gameData->TotalScores = stored.TotalScores;
    gameData->PlayerName = stored.PlayerName;
    gameData->SetPlayerName = stored.SetPlayerName;
    gameData->FirstTime = stored.FirstTime;
}
