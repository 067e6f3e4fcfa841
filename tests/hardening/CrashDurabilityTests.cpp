// CrashDurabilityTests.cpp -- the game killed (SIGKILL) at random moments while it saves the
// progress record in a loop: after every kill the store passes SQLite's integrity check, the
// stored record loads, it is one whole save, and no save the game reported as done is lost.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <random>
#include <thread>

#include "GameProcess.h"
#include "platform/prefs/JsonRecord.h"
#include "shell/GameData.h"

namespace test {
namespace {

namespace fs = std::filesystem;

constexpr int kKills = 30;
constexpr int kSavesPerRun = 20000;  // more than any run gets through before its kill

struct Stored {
    std::string integrity;  // PRAGMA integrity_check's first line
    std::optional<std::string> text;
};

// Opens the store as the next run would (recovering the write-ahead log) and reads it.
Stored Inspect(const std::string& path) {
    Stored out;
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK) {
        out.integrity = std::string("cannot open: ") + sqlite3_errmsg(db);
        sqlite3_close(db);
        return out;
    }
    auto first = [&](const char* sql) -> std::optional<std::string> {
        sqlite3_stmt* st = nullptr;
        std::optional<std::string> v;
        if (sqlite3_prepare_v2(db, sql, -1, &st, nullptr) != SQLITE_OK) return sqlite3_errmsg(db);
        if (sqlite3_step(st) == SQLITE_ROW) {
            const char* t = reinterpret_cast<const char*>(sqlite3_column_text(st, 0));
            v = std::string(t ? t : "", static_cast<size_t>(sqlite3_column_bytes(st, 0)));
        }
        sqlite3_finalize(st);
        return v;
    };
    out.integrity = first("PRAGMA integrity_check").value_or("no result");
    out.text = first("SELECT value FROM prefs WHERE key = 'GameData'");
    sqlite3_close(db);
    return out;
}

// The coins of the last save the game reported, or -1.
int LastReportedCoins(const std::vector<std::string>& lines) {
    const std::string mark = "GameData Saved In PlayerPrefs: ";
    for (auto it = lines.rbegin(); it != lines.rend(); ++it) {
        size_t at = it->find(mark);
        if (at == std::string::npos) continue;
        GameData g;
        if (ph::RecordFromJson(g, it->substr(at + mark.size())).status ==
            ph::RecordReadResult::Status::Loaded)
            return g.Coins;
    }
    return -1;
}

class CrashDurabilityTest : public ::testing::Test {
protected:
    void SetUp() override {
        m_dir = fs::temp_directory_path() / ("ph-kill-" + std::to_string(::getpid()));
        fs::remove_all(m_dir);
        fs::create_directories(m_dir);
        // Each run loads the record, then saves a new whole one again and again: coins count
        // up and the score is always three times the coins.
        std::ofstream s(m_dir / "save-loop.script");
        s << "wait 0.05\nexpect-log \"GameData Loaded From PlayerPrefs\"\n";
        for (int i = 1; i <= kSavesPerRun; ++i) {
            s << "set PersistentDataManager.gameData.Coins " << i << "\n"
              << "set PersistentDataManager.gameData.TotalScores " << 3 * i << "\n"
              << "call PersistentDataManager.SaveData\n";
        }
        std::ofstream(m_dir / "first.script") << "call PersistentDataManager.SaveData\nquit\n";
    }
    void TearDown() override { fs::remove_all(m_dir); }

    GameProcess::Options Run(const std::string& script) const {
        GameProcess::Options o;
        o.args = {
            "--headless", "--seed", "1", "--prefs", Prefs(), "--script", (m_dir / script).string()};
        o.env = {{"SDL_AUDIODRIVER", "dummy"}, {"SDL_VIDEODRIVER", "dummy"}};
        return o;
    }
    std::string Prefs() const { return (m_dir / "prefs.sqlite3").string(); }

    fs::path m_dir;
};

TEST_F(CrashDurabilityTest, KillsInTheMiddleOfSavingNeverBreakTheStoreOrLoseAFinishedSave) {
    {
        GameProcess first(Run("first.script"));
        ASSERT_EQ(first.Wait(60), 0) << first.Output();
    }
    std::mt19937 random(20261222);
    std::uniform_int_distribution<int> delayUs(0, 40000);
    int landedMidLoop = 0;
    for (int kill = 1; kill <= kKills; ++kill) {
        SCOPED_TRACE("kill " + std::to_string(kill));
        GameProcess game(Run("save-loop.script"));
        ASSERT_TRUE(game.WaitForLine("GameData Saved In PlayerPrefs: ", 60))
            << "the run never saved:\n"
            << game.Output();
        std::this_thread::sleep_for(std::chrono::microseconds(delayUs(random)));
        game.Kill();
        int reported = LastReportedCoins(game.lines());
        ASSERT_GT(reported, 0);
        if (reported < kSavesPerRun) ++landedMidLoop;

        Stored stored = Inspect(Prefs());
        ASSERT_EQ(stored.integrity, "ok");
        ASSERT_TRUE(stored.text.has_value()) << "no record after the kill";
        GameData g;
        ASSERT_EQ(ph::RecordFromJson(g, *stored.text).status, ph::RecordReadResult::Status::Loaded)
            << *stored.text;
        EXPECT_EQ(g.TotalScores, 3 * g.Coins) << "the record mixes two saves: " << *stored.text;
        EXPECT_GE(g.Coins, reported) << "a save reported as done was lost";
    }
    EXPECT_EQ(landedMidLoop, kKills) << "some kills came after the save loop had ended";

    // The game itself still loads what the last kill left.
    std::ofstream(m_dir / "check.script")
        << "wait 0.05\nexpect-log \"GameData Loaded From PlayerPrefs\"\n";
    GameProcess check(Run("check.script"));
    EXPECT_EQ(check.Wait(60), 0) << check.Output();
}

}  // namespace
}  // namespace test
