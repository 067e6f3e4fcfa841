// StoreFaultTests.cpp -- saving the progress record on a full disk, into a read-only preference
// file, into an older file whose table has no key, and into a store that fell back to memory:
// a clear log line, the game goes on, the last good record stays readable, and a save is only
// reported when it reached the file.
//
// The faults are real where the machine allows: a small tmpfs filled to the last byte (in a
// mount namespace of this test process only), and a store file marked immutable (chattr +i,
// which stops root too). Elsewhere (no mount namespaces, no file flags) the test SQLite file
// layer makes the same fault (StoreFaultVfs), so the tests always run.
#include <fcntl.h>
#include <linux/fs.h>
#include <sched.h>
#include <sqlite3.h>
#include <sys/ioctl.h>
#include <sys/mount.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <fstream>
#include <memory>
#include <string>

#include "GameFixture.h"
#include "StoreFaultVfs.h"
#include "platform/prefs/JsonRecord.h"
#include "platform/prefs/Prefs.h"
#include "shell/PersistentDataManager.h"

namespace test {
namespace {

// What a separate connection reads from the store file: the record's coins, or -1.
int StoredCoins(const std::string& path) {
    ph::Prefs prefs(path);
    GameData g;
    auto text = prefs.GetString("GameData");
    if (!text || ph::RecordFromJson(g, *text).status != ph::RecordReadResult::Status::Loaded)
        return -1;
    return g.Coins;
}

class StoreFaultTest : public GameFixture {
protected:
    void TearDown() override {
        engine.reset();
        m_vfs.reset();
        if (!m_immutable.empty()) SetImmutable(m_immutable, false);
        if (!m_mount.empty()) ::umount2(m_mount.c_str(), MNT_DETACH);
        GameFixture::TearDown();
    }

    PersistentDataManager& Manager() { return *PersistentDataManager::instance.Get(); }
    GameData& Record() { return *Manager().gameData; }
    std::string Folder() const { return std::filesystem::path(PrefsPath()).parent_path().string(); }

    // Puts a tmpfs of `bytes` over the store's folder, visible to this process only. Empty on
    // success, else why not.
    std::string MountSmallDisk(size_t bytes) {
        if (::unshare(CLONE_NEWNS) != 0) return std::string("unshare: ") + std::strerror(errno);
        if (::mount("none", "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0)
            return std::string("private mounts: ") + std::strerror(errno);
        std::string options = "size=" + std::to_string(bytes);
        if (::mount("tmpfs", Folder().c_str(), "tmpfs", 0, options.c_str()) != 0)
            return std::string("tmpfs: ") + std::strerror(errno);
        m_mount = Folder();
        return {};
    }

    // Writes a file until the disk says it is full; true when it did.
    bool FillDisk() {
        std::string filler = Folder() + "/filler";
        int fd = ::open(filler.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        if (fd < 0) return false;
        std::string block(4096, 'x');
        bool full = false;
        for (int i = 0; i < 1 << 20 && !full; ++i) {
            if (::write(fd, block.data(), block.size()) < 0) full = errno == ENOSPC;
        }
        for (int i = 0; i < 4096 && full; ++i)  // the last partial block
            if (::write(fd, "x", 1) < 0) break;
        ::close(fd);
        return full;
    }
    void FreeDisk() { std::filesystem::remove(Folder() + "/filler"); }

    // chattr +i / -i through the ioctl. Empty on success, else why not.
    std::string SetImmutable(const std::string& path, bool on) {
        int fd = ::open(path.c_str(), O_RDONLY);
        if (fd < 0) return std::string("open: ") + std::strerror(errno);
        int flags = 0;
        std::string why;
        if (::ioctl(fd, FS_IOC_GETFLAGS, &flags) != 0) {
            why = std::string("file flags: ") + std::strerror(errno);
        } else {
            flags = on ? (flags | FS_IMMUTABLE_FL) : (flags & ~FS_IMMUTABLE_FL);
            if (::ioctl(fd, FS_IOC_SETFLAGS, &flags) != 0)
                why = std::string("immutable flag: ") + std::strerror(errno);
        }
        ::close(fd);
        if (why.empty()) m_immutable = on ? path : std::string();
        return why;
    }

    // Boots, stores a first record with 11 coins and checks it is there.
    void SaveGoodRecord() {
        Boot();
        Frames(1);
        Record().Coins = 11;
        Manager().SaveData();
        ASSERT_TRUE(Logged("GameData Saved In PlayerPrefs: "));
        ASSERT_EQ(StoredCoins(PrefsPath()), 11);
        ClearLog();
    }

    // Makes the fault through the test file layer instead of the disk.
    void Simulate(test::StoreFaultVfs::Fault fault) {
        if (!m_vfs) m_vfs = std::make_unique<test::StoreFaultVfs>();
        test::StoreFaultVfs::Set(fault);
    }

    std::string m_mount;
    std::string m_immutable;
    std::unique_ptr<test::StoreFaultVfs> m_vfs;
};

TEST_F(StoreFaultTest, ASaveOnAFullDiskIsLoggedTheGameGoesOnAndTheLastRecordStays) {
    const bool realDisk = MountSmallDisk(256 * 1024).empty();
    if (!realDisk) Simulate(test::StoreFaultVfs::Fault::None);  // before the store opens
    SaveGoodRecord();
    if (realDisk)
        ASSERT_TRUE(FillDisk());
    else
        Simulate(test::StoreFaultVfs::Fault::Full);

    Record().Coins = 22;
    Record().PlayerName = std::string(16 * 1024, 'n');  // needs fresh pages in the log
    Manager().SaveData();
    EXPECT_TRUE(
        Logged("preferences: saving 'GameData' failed (database or disk is full); "
               "the last saved value is kept"));
    EXPECT_FALSE(Logged("GameData Saved In PlayerPrefs: "));
    EXPECT_TRUE(RunToScene("MainMenu", 12)) << "the game stopped after the failed save";
    EXPECT_EQ(StoredCoins(PrefsPath()), 11);

    // Once there is room again the next save goes through.
    if (realDisk)
        FreeDisk();
    else
        Simulate(test::StoreFaultVfs::Fault::None);
    ClearLog();
    Manager().SaveData();
    EXPECT_TRUE(Logged("GameData Saved In PlayerPrefs: "));
    EXPECT_EQ(StoredCoins(PrefsPath()), 22);
}

TEST_F(StoreFaultTest, AReadOnlyStoreIsReadSavesAreRefusedWithALineAndTheRecordStays) {
    SaveGoodRecord();
    Shutdown();
    if (!SetImmutable(PrefsPath(), true).empty()) Simulate(test::StoreFaultVfs::Fault::ReadOnly);

    Boot();
    Frames(1);
    EXPECT_TRUE(Logged("is read-only; progress cannot be saved"));
    EXPECT_TRUE(Logged("GameData Loaded From PlayerPrefs"));
    EXPECT_EQ(Record().Coins, 11) << "the last good record was not read";

    Record().Coins = 22;
    Manager().SaveData();
    EXPECT_TRUE(Logged("preferences: saving 'GameData' failed"));
    EXPECT_FALSE(Logged("GameData Saved In PlayerPrefs: "));
    EXPECT_TRUE(RunToScene("MainMenu", 12)) << "the game stopped after the refused save";
    engine->RequestQuit();  // the quit hook's save is refused the same way
    Frames(1);
    EXPECT_TRUE(engine->HasQuit());
    Shutdown();
    SetImmutable(PrefsPath(), false);
    m_vfs.reset();
    EXPECT_EQ(StoredCoins(PrefsPath()), 11);
}

// Runs SQL on a store file through its own connection; empty on success, else the error.
std::string RunSql(const std::string& path, const std::string& sql) {
    sqlite3* db = nullptr;
    std::string error;
    if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) !=
        SQLITE_OK) {
        error = sqlite3_errmsg(db);
    } else {
        char* msg = nullptr;
        if (sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &msg) != SQLITE_OK)
            error = msg ? msg : "failed";
        sqlite3_free(msg);
    }
    sqlite3_close(db);
    return error;
}

// The number of rows a store file holds under a key, or -1.
int RowsUnder(const std::string& path, const std::string& key) {
    sqlite3* db = nullptr;
    int rows = -1;
    sqlite3_stmt* st = nullptr;
    if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK &&
        sqlite3_prepare_v2(db, "SELECT COUNT(*) FROM prefs WHERE key = ?1", -1, &st, nullptr) ==
            SQLITE_OK) {
        sqlite3_bind_text(st, 1, key.c_str(), -1, SQLITE_TRANSIENT);
        if (sqlite3_step(st) == SQLITE_ROW) rows = sqlite3_column_int(st, 0);
    }
    sqlite3_finalize(st);
    sqlite3_close(db);
    return rows;
}

TEST_F(StoreFaultTest, AnOlderStoreWhoseTableHasNoKeyIsRebuiltInPlaceAndUsed) {
    // A table without a primary key, where a key was written twice (the later row is the last
    // save) and a second key sits beside it.
    ASSERT_EQ(RunSql(PrefsPath(),
                     "CREATE TABLE prefs(key TEXT, value TEXT);"
                     "INSERT INTO prefs VALUES('GameData', '{\"Coins\":3,\"FirstTime\":false}');"
                     "INSERT INTO prefs VALUES('sounds_settings_key', 'False');"
                     "INSERT INTO prefs VALUES('GameData', '{\"Coins\":5,\"FirstTime\":false}');"),
              "");
    Boot();
    Frames(1);
    EXPECT_FALSE(Logged("kept in memory"));
    EXPECT_TRUE(Logged("GameData Loaded From PlayerPrefs"));
    EXPECT_FALSE(Logged("played first time"));
    EXPECT_EQ(Record().Coins, 5) << "the last row of the repeated key wins";
    EXPECT_EQ(engine->prefs().GetString("sounds_settings_key"),
              std::optional<std::string>("False"));
    Record().Coins = 42;
    Manager().SaveData();
    EXPECT_TRUE(Logged("GameData Saved In PlayerPrefs: "));
    Shutdown();
    EXPECT_EQ(StoredCoins(PrefsPath()), 42) << "the save reached the file";
    EXPECT_EQ(RowsUnder(PrefsPath(), "GameData"), 1);
    EXPECT_EQ(RowsUnder(PrefsPath(), "sounds_settings_key"), 1);
}

TEST_F(StoreFaultTest, ASaveIntoAStoreThatFellBackToMemoryIsNotReportedAsSaved) {
    std::filesystem::create_directories(PrefsPath());  // the store's path is a folder
    Boot();
    Frames(1);
    ASSERT_TRUE(Logged("progress is kept in memory for this run only"));
    Record().Coins = 42;
    ClearLog();
    Manager().SaveData();
    EXPECT_FALSE(Logged("GameData Saved In PlayerPrefs"));
    EXPECT_TRUE(Logged("'GameData' is kept in memory only"));
    EXPECT_TRUE(RunToScene("MainMenu", 12)) << "the game goes on";
}

}  // namespace
}  // namespace test
