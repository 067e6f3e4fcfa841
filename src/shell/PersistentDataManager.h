// PersistentDataManager.h -- keeps the progress record in the preference store between runs.
#pragma once

#include "platform/face/Game.h"
#include "shell/GameData.h"

// Kept across scenes; one live instance. Loads the record once (start hook), saves it when
// asked and when the game quits.
class PersistentDataManager : public ph::Component {
public:
    static inline ph::Ref<PersistentDataManager> instance;

    GameData* gameData = nullptr;  // the shared progress record

    void Awake() override { GetInstance(); }
    void Start() override { LoadData(); }
    void OnApplicationQuit() override { SaveData(); }

    // Writes the live record to the store under "GameData" and logs what the store now holds.
    void SaveData();
    // Replaces the live record's fields with the stored ones (the record keeps its identity).
    void LoadData();
    // Single-instance rule: a later copy removes its own scene object.
    void GetInstance();

    static void Describe(ph::TypeBuilder<PersistentDataManager>& t);
};
