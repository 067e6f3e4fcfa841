// FuzzRecord.cpp -- fuzz target: the stored progress record ("GameData" text) read and written
// by the real persistence manager through the preference store.
//
// Properties: never a crash, hang or leak; a text the reader rejects leaves the live record
// exactly as it was; an accepted text gives the record the reader read, and saving it stores a
// compact text that loads back to the same record.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "FuzzSupport.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/prefs/JsonRecord.h"
#include "platform/prefs/Prefs.h"
#include "shell/PersistentDataManager.h"

namespace {

constexpr const char* kKey = "GameData";

bool Same(const GameData& a, const GameData& b) {
    return a.M0LevelCompleted == b.M0LevelCompleted && a.M1LevelCompleted == b.M1LevelCompleted &&
           a.M2LevelCompleted == b.M2LevelCompleted && a.Coins == b.Coins &&
           a.TotalScores == b.TotalScores && a.PlayerName == b.PlayerName &&
           a.SetPlayerName == b.SetPlayerName && a.FirstTime == b.FirstTime &&
           ph::RecordToJson(a) == ph::RecordToJson(b);  // and any field added later
}

// Values no shipped or default record has, so a partial change shows.
GameData Sentinel() {
    return GameData{5, -6, 7, 8, 2147483647, std::string("Sentinel \"q\" \xc3\xab"), true, true};
}

struct Harness {
    fuzz::ScratchContent content{"record"};
    std::unique_ptr<ph::Engine> engine;
    GameData record;
    PersistentDataManager* manager = nullptr;

    Harness() {
        fuzz::QuietLog();
        ph::EngineOptions o;
        o.contentDir = content.dir().string();
        o.prefsPath = ":memory:";
        engine = std::make_unique<ph::Engine>(o);
        fuzz::Check(engine->Start(), "the scratch engine starts");
        manager = engine->CreateObject("Persistence")->AddComponent<PersistentDataManager>();
        manager->gameData = &record;
    }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static Harness h;
    std::string_view text(reinterpret_cast<const char*>(data), size);
    ph::Prefs& prefs = h.engine->prefs();

    h.record = Sentinel();
    GameData read = Sentinel();
    const auto status = ph::RecordFromJson(read, text).status;
    fuzz::Check(prefs.SetString(kKey, text), "the in-memory store takes any text");
    h.manager->LoadData();
    if (status != ph::RecordReadResult::Status::Loaded) {
        fuzz::Check(Same(read, Sentinel()), "a rejected text leaves the reader's record as it was");
        fuzz::Check(Same(h.record, Sentinel()), "a rejected text leaves the live record as it was");
        return 0;
    }
    fuzz::Check(Same(h.record, read), "an accepted text loads what the reader read");

    h.manager->SaveData();
    auto saved = prefs.GetString(kKey);
    fuzz::Check(saved.has_value(), "a save stores a value");
    fuzz::Check(*saved == ph::RecordToJson(h.record),
                "a save stores the compact text of the record");
    GameData again = Sentinel();
    fuzz::Check(ph::RecordFromJson(again, *saved).status == ph::RecordReadResult::Status::Loaded,
                "a saved text loads");
    fuzz::Check(Same(again, h.record), "a saved text loads to the same record");
    return 0;
}
