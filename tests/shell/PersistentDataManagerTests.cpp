// PersistentDataManagerTests.cpp -- the progress record across runs.
#include "GameFixture.h"
#include "platform/core/Scene.h"
#include "platform/prefs/Prefs.h"
#include "shell/GameManager.h"
#include "shell/PersistentDataManager.h"

namespace test {
namespace {

// Checks how the progress record is loaded from and saved to the preference key GameData. A test
// boots the game, lets a frame or two pass so the start hooks run, and then reads or changes the
// live record through the manager's singleton. The store file outlives Shutdown within a test, so
// a second Boot stands for the next run of the same install. Store plants raw text in that file
// and is called while no engine is running.
class PersistenceTest : public GameFixture {
protected:
    GameData& Record() { return *PersistentDataManager::instance.Get()->gameData; }
    // The store object is a temporary, so it is gone by the end of the statement, before Boot
    // opens the same file.
    void Store(const std::string& text) { ph::Prefs(PrefsPath()).SetString("GameData", text); }
};

TEST_F(PersistenceTest, AFirstRunKeepsTheShippedValuesAndWritesNothing) {
    Boot();
    Frames(2);
    EXPECT_TRUE(Logged("Game is played first time. No GameData found."));
    EXPECT_EQ(Record().PlayerName, std::optional<std::string>("Player"));
    EXPECT_TRUE(Record().FirstTime);
    EXPECT_FALSE(engine->prefs().HasKey("GameData"));
}

TEST_F(PersistenceTest, ASavedRecordComesBackExactlyInTheNextRun) {
    Boot();
    Frames(1);
    GameData& g = Record();
    // The values are given by position, so they depend on the member order of GameData. The
    // numbers all differ, which exposes swapped members, and the name mixes quotes, a backslash
    // and multi-byte letters to test the escaping.
    g = GameData{3, 1, 7, 120, 45000, std::string("Zo\xc3\xab \"Q\" \\ \xe6\x97\xa5"), true, false};
    // Shutdown runs no quit hooks, so without this call nothing would reach the store.
    PersistentDataManager::instance.Get()->SaveData();
    Shutdown();
    Boot();
    Frames(1);
    EXPECT_TRUE(Logged("GameData Loaded From PlayerPrefs"));
    GameData& back = Record();
    EXPECT_EQ(back.M0LevelCompleted, 3);
    EXPECT_EQ(back.M1LevelCompleted, 1);
    EXPECT_EQ(back.M2LevelCompleted, 7);
    EXPECT_EQ(back.Coins, 120);
    EXPECT_EQ(back.TotalScores, 45000);
    EXPECT_EQ(back.PlayerName, std::optional<std::string>("Zo\xc3\xab \"Q\" \\ \xe6\x97\xa5"));
    EXPECT_TRUE(back.SetPlayerName);
    EXPECT_FALSE(back.FirstTime);
    // Every reference to the record sees the loaded values: they were changed in place.
    EXPECT_EQ(GameManager::instance.Get()->Gdata, &back);
}

TEST_F(PersistenceTest, MembersAreReadByNameAndMissingOnesReadAsZero) {
    // Extra is a member the record does not have and must be skipped whole. A null name clears the
    // shipped "Player", and the absent Coins reads as 0.
    Store(R"({"FirstTime":false,"Extra":{"x":[1,2]},"PlayerName":null,"M2LevelCompleted":2})");
    Boot();
    Frames(1);
    EXPECT_EQ(Record().M2LevelCompleted, 2);
    EXPECT_EQ(Record().Coins, 0);
    EXPECT_FALSE(Record().PlayerName.has_value());
    EXPECT_FALSE(Record().FirstTime);
}

TEST_F(PersistenceTest, AStoredTextThatCannotBeReadLeavesTheShippedRecordAndTheGameGoesOn) {
    // In order: text where a number belongs, a number beyond 32 bits, broken JSON, and an array in
    // place of an object.
    for (const char* bad :
         {"{\"Coins\":\"lots\"}", "{\"Coins\":99999999999}", "{not json", "[1]"}) {
        Store(bad);
        Boot();
        Frames(1);
        EXPECT_TRUE(Logged("GameData could not be read")) << bad;
        EXPECT_EQ(Record().Coins, 0) << bad;
        EXPECT_EQ(Record().PlayerName, std::optional<std::string>("Player")) << bad;
        Seconds(10.1);
        EXPECT_EQ(engine->ActiveScene()->name(), "MainMenu") << bad;
        // The log outlives Shutdown, so an old line would otherwise satisfy the next case's check.
        ClearLog();
        Shutdown();
    }
}

TEST_F(PersistenceTest, TheQuitHookSaves) {
    Boot();
    Frames(1);
    Record().Coins = 11;
    engine->RequestQuit();
    // The quit request is carried out by the next step, and the engine stays alive for the store
    // to be read.
    Frames(1);
    auto stored = engine->prefs().GetString("GameData");
    ASSERT_TRUE(stored.has_value());
    EXPECT_NE(stored->find("\"Coins\":11"), std::string::npos);
}

TEST_F(PersistenceTest, AKeptManagersDuplicateRemovesItselfAndNeverStarts) {
    // A later scene carrying its own copy of a kept manager: the copy removes itself at
    // creation and must not run its start hook (reloading the record over unsaved progress,
    // initialising analytics again).
    const char* startLines[] = {"GameData Loaded From PlayerPrefs",
                                "Game is played first time. No GameData found.",
                                "this run has no analytics service"};
    for (const char* object :
         {"PersistentDataManager", "GameAnalyticsManager", "GameManager", "MonetizationManager"}) {
        Boot();
        Frames(2);
        // Saves 5 and then sets 42 in memory only, so a reload by the duplicate would show as 5.
        Record().Coins = 5;
        PersistentDataManager::instance.Get()->SaveData();
        Record().Coins = 42;  // progress not saved yet
        ClearLog();
        ph::GameObject* kept = engine->Find(object);
        ASSERT_NE(kept, nullptr) << object;
        ph::Ref<ph::GameObject> copy(engine->Instantiate(*kept, {}));
        // Gives the copy time to remove itself, and time for a wrongly run start hook to leave its
        // line in the log.
        Frames(2);
        EXPECT_FALSE(copy.Get()) << object << ": the duplicate removed itself";
        EXPECT_EQ(engine->Find(object), kept) << object;
        EXPECT_EQ(Record().Coins, 42) << object << ": the record was not reloaded";
        for (const char* line : startLines) EXPECT_FALSE(Logged(line)) << object << ": " << line;
        Shutdown();
    }
}

}  // namespace
}  // namespace test
