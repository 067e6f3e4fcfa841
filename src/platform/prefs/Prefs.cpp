// Prefs.cpp -- the SQLite-backed preference store.
#include "platform/prefs/Prefs.h"

#include <sqlite3.h>

#include <cstdlib>
#include <filesystem>

#include "platform/core/Log.h"
#include "platform/prefs/UserFolders.h"

namespace ph {

// Keeps string values by key in one SQLite table, with saves committed one by one. The constructor
// opens the file through Open, which checks it, creates or rebuilds the table and prepares three
// statements that the accessors reuse for the life of the store. A broken file is renamed and
// replaced; if no file can be opened, an in-memory database stands in and SetString reports false.
// Open publishes m_db only once everything succeeded, so a null m_db means no usable store.
// Successful changes and Flush end in Committed, which calls a process-wide hook for stores backed
// by a file.
struct Prefs::Db {
    sqlite3* db = nullptr;
    sqlite3_stmt* get = nullptr;
    sqlite3_stmt* set = nullptr;
    sqlite3_stmt* del = nullptr;

    // Statements are finalized before their connection is closed. Finalizing null does nothing, so
    // a half-opened Db can be destroyed at any stage, and the handle SQLite leaves behind after a
    // failed open is released too.
    ~Db() {
        sqlite3_finalize(get);
        sqlite3_finalize(set);
        sqlite3_finalize(del);
        if (db) sqlite3_close_v2(db);
    }
};

namespace {

bool Exec(sqlite3* db, const char* sql, std::string& error) {
    char* msg = nullptr;
    int rc = sqlite3_exec(db, sql, nullptr, nullptr, &msg);
    if (rc != SQLITE_OK) {
        // The message is allocated by SQLite, so it is copied out and then released with
        // sqlite3_free, which accepts null.
        error = msg ? msg : sqlite3_errstr(rc);
        sqlite3_free(msg);
        return false;
    }
    return true;
}

// "ok" from PRAGMA quick_check, or the first problem it reports.
std::string QuickCheck(sqlite3* db) {
    sqlite3_stmt* st = nullptr;
    // Opening a file reads little or nothing of it, so one that is not a database usually shows up
    // here, as a failed prepare or step.
    if (sqlite3_prepare_v2(db, "PRAGMA quick_check", -1, &st, nullptr) != SQLITE_OK)
        return sqlite3_errmsg(db);
    std::string result = "no result";
    int rc = sqlite3_step(st);
    if (rc == SQLITE_ROW) {
        const unsigned char* t = sqlite3_column_text(st, 0);
        result = t ? reinterpret_cast<const char*>(t) : "";
    } else {
        // The message has to be taken before the statement is finalized and the connection moves
        // on.
        result = sqlite3_errmsg(db);
    }
    sqlite3_finalize(st);
    return result;
}

// Whether prefs.key is the table's primary key or otherwise unique, which the upsert needs.
bool KeyIsUnique(sqlite3* db) {
    sqlite3_stmt* st = nullptr;
    // Only prepares the upsert and never runs it: SQLite refuses to compile ON CONFLICT(key) when
    // no unique constraint covers key.
    bool unique = sqlite3_prepare_v2(db,
                                     "INSERT INTO prefs(key, value) VALUES(?1, ?2) "
                                     "ON CONFLICT(key) DO UPDATE SET value = excluded.value",
                                     -1, &st, nullptr) == SQLITE_OK;
    sqlite3_finalize(st);
    return unique;
}

// Rebuilds a prefs table whose key is not unique (an older or hand-made file) as the store's
// own table, in one transaction: every row with a key is kept, and where a key repeats the
// last row written wins, as the last save did. False, with the table untouched, on failure.
bool MigrateToKeyedTable(sqlite3* db, std::string& error) {
    // IMMEDIATE takes the write lock at once, so no other connection can change prefs between the
    // copy and the drop.
    if (!Exec(db, "BEGIN IMMEDIATE;", error)) return false;
    // The chain stops at the first failure. Copying in rowid order lets later rows overwrite
    // earlier ones: (a, 1) then (a, 2) leaves a = 2. The cast makes a numeric 5 and the text '5'
    // the same key, and COALESCE satisfies NOT NULL.
    const bool ok =
        Exec(db, "DROP TABLE IF EXISTS prefs_keyed;", error) &&
        Exec(db, "CREATE TABLE prefs_keyed(key TEXT PRIMARY KEY, value TEXT NOT NULL);", error) &&
        Exec(db,
             "INSERT INTO prefs_keyed(key, value) "
             "SELECT CAST(key AS TEXT), COALESCE(value, '') FROM prefs "
             "WHERE key IS NOT NULL ORDER BY rowid "
             "ON CONFLICT(key) DO UPDATE SET value = excluded.value;",
             error) &&
        Exec(db, "DROP TABLE prefs;", error) &&
        Exec(db, "ALTER TABLE prefs_keyed RENAME TO prefs;", error) && Exec(db, "COMMIT;", error);
    if (!ok) {
        // A separate string, so that a failing rollback does not replace the error that caused it.
        std::string ignored;
        Exec(db, "ROLLBACK;", ignored);
    }
    return ok;
}

}  // namespace

std::string Prefs::DefaultPath(std::string_view appFolder) {
    return (std::filesystem::path(UserDataFolder(appFolder)) / "prefs.sqlite3").string();
}

Prefs::Prefs(std::string path) : m_path(std::move(path)) {
    if (m_path.empty()) m_path = ":memory:";
    if (m_path == ":memory:") {
        m_inMemory = true;
        Open(":memory:");
        return;
    }
    namespace fs = std::filesystem;
    std::error_code ec;
    fs::path p(m_path);
    // An error here is not examined, because Open then fails on the missing folder and reports it.
    if (p.has_parent_path()) fs::create_directories(p.parent_path(), ec);
    OpenResult first = Open(m_path);
    if (first == OpenResult::Ok) return;
    // A file that is not a sound store is moved aside (never deleted) and replaced.
    if (first == OpenResult::Broken && fs::exists(p, ec)) {
        std::string aside;
        // Picks the first unused number, so files moved aside earlier are not overwritten.
        for (int n = 1; n < 1000; ++n) {
            aside = m_path + ".broken-" + std::to_string(n);
            if (!fs::exists(aside, ec)) break;
        }
        // Open has already closed its connection by now, as its local Db died on return; some
        // platforms refuse to rename an open file.
        fs::rename(p, aside, ec);
        if (!ec) {
            // The write-ahead log and its index belong to the old database and are found by name.
            // Left in place, they would sit beside the new, empty file.
            for (const char* suffix : {"-wal", "-shm"}) {
                std::error_code ec2;
                if (fs::exists(m_path + suffix, ec2))
                    fs::rename(m_path + suffix, aside + suffix, ec2);
            }
            m_movedAside = aside;
            Log::Error("preferences: " + m_path +
                       " was not a usable preference store; moved aside to " + aside +
                       " and starting empty");
            if (Open(m_path) == OpenResult::Ok) return;
        }
    }
    Log::Error("preferences: cannot open " + m_path +
               " for writing; progress is kept in memory for this run only");
    // m_inMemory silences the commit hook, while m_fellBack makes SetString admit that nothing
    // reached the disk.
    m_inMemory = true;
    m_fellBack = true;
    Open(":memory:");
}

Prefs::~Prefs() = default;

Prefs::OpenResult Prefs::Open(const std::string& file) {
    // Held locally until the last step succeeds, so each early return closes the connection and
    // leaves m_db as it was.
    auto db = std::make_unique<Db>();
    // NOMUTEX drops SQLite's own locking of the connection, so two threads must not use one store
    // at the same time.
    int flags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX;
    if (sqlite3_open_v2(file.c_str(), &db->db, flags, nullptr) != SQLITE_OK) {
        if (file != ":memory:")
            Log::Error("preferences: cannot open " + file + ": " + sqlite3_errmsg(db->db));
        return OpenResult::Unavailable;
    }
    // Waits up to two seconds for another connection's lock before a statement fails as busy.
    sqlite3_busy_timeout(db->db, 2000);
    std::string error;
    std::string check = QuickCheck(db->db);
    if (check != "ok") {
        Log::Error("preferences: " + file + " failed its check: " + check);
        int code = sqlite3_errcode(db->db);
        // OK, ROW and DONE mean the check itself ran and reported damage. Other codes, such as a
        // busy or unreadable file, say nothing about its content, so the constructor must not move
        // it aside.
        bool broken = code == SQLITE_NOTADB || code == SQLITE_CORRUPT || code == SQLITE_OK ||
                      code == SQLITE_ROW || code == SQLITE_DONE;
        return broken ? OpenResult::Broken : OpenResult::Unavailable;
    }
    // SQLite may open a write-protected file read-only despite the READWRITE flag. The set-up
    // below writes, so it is skipped then. Otherwise WAL with synchronous FULL syncs the log at
    // each commit; an in-memory database ignores the WAL request without an error.
    bool readOnly = sqlite3_db_readonly(db->db, "main") == 1;
    if (readOnly) {
        // Keep reading what is there; every save will fail with its own log line.
        Log::Error("preferences: " + file + " is read-only; progress cannot be saved");
    } else if (!Exec(db->db, "PRAGMA journal_mode=WAL;", error) ||
               !Exec(db->db, "PRAGMA synchronous=FULL;", error) ||
               !Exec(db->db,
                     "CREATE TABLE IF NOT EXISTS prefs(key TEXT PRIMARY KEY, value TEXT NOT NULL);",
                     error)) {
        Log::Error("preferences: " + file + ": " + error);
        return OpenResult::Unavailable;
    }
    // Has to come before the statements are prepared, since the upsert does not compile without a
    // unique key.
    if (!readOnly && !KeyIsUnique(db->db)) {
        if (!MigrateToKeyedTable(db->db, error)) {
            Log::Error("preferences: " + file +
                       ": its prefs table has no unique key and could "
                       "not be rebuilt (" +
                       error + ")");
            return OpenResult::Unavailable;
        }
        Log::Info("preferences: " + file +
                  ": the prefs table had no unique key; rebuilt with "
                  "one, every value kept (the last of a repeated key)");
    }
    if (sqlite3_prepare_v2(db->db, "SELECT value FROM prefs WHERE key = ?1", -1, &db->get,
                           nullptr) != SQLITE_OK ||
        sqlite3_prepare_v2(db->db,
                           "INSERT INTO prefs(key, value) VALUES(?1, ?2) "
                           "ON CONFLICT(key) DO UPDATE SET value = excluded.value",
                           -1, &db->set, nullptr) != SQLITE_OK ||
        sqlite3_prepare_v2(db->db, "DELETE FROM prefs WHERE key = ?1", -1, &db->del, nullptr) !=
            SQLITE_OK) {
        Log::Error(std::string("preferences: ") + file + ": " + sqlite3_errmsg(db->db));
        return OpenResult::Unavailable;
    }
    m_db = std::move(db);
    return OpenResult::Ok;
}

std::optional<std::string> Prefs::GetString(std::string_view key) const {
    if (!m_db) return std::nullopt;
    sqlite3_stmt* st = m_db->get;
    // SQLite refuses to bind to a statement that is still running, so it is reset first.
    sqlite3_reset(st);
    // A string_view need not end in a zero, hence the explicit length. TRANSIENT makes SQLite copy
    // the bytes.
    sqlite3_bind_text(st, 1, key.data(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
    std::optional<std::string> result;
    int rc = sqlite3_step(st);
    if (rc == SQLITE_ROW) {
        // Reading bytes and a length keeps embedded zeros. SQLite returns a null pointer for a
        // zero-length value, which becomes an empty string and not an absent one.
        const void* blob = sqlite3_column_blob(st, 0);
        int n = sqlite3_column_bytes(st, 0);
        result = std::string(static_cast<const char*>(blob ? blob : ""), static_cast<size_t>(n));
    } else if (rc != SQLITE_DONE) {
        Log::Error(std::string("preferences: reading '") + std::string(key) +
                   "' failed: " + sqlite3_errmsg(m_db->db));
    }
    // Ends the read, so it does not hold back a checkpoint. It must follow the copy above, because
    // the column pointer is no longer valid afterwards.
    sqlite3_reset(st);
    sqlite3_clear_bindings(st);
    return result;
}

std::string Prefs::GetString(std::string_view key, std::string_view fallback) const {
    auto v = GetString(key);
    // The fallback also covers a failed read; a stored empty string is returned as it is.
    return v ? *v : std::string(fallback);
}

bool Prefs::HasKey(std::string_view key) const {
    return GetString(key).has_value();
}

bool Prefs::SetString(std::string_view key, std::string_view value) {
    if (!m_db) return false;
    sqlite3_stmt* st = m_db->set;
    sqlite3_reset(st);
    sqlite3_bind_text(st, 1, key.data(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
    sqlite3_bind_text(st, 2, value.data(), static_cast<int>(value.size()), SQLITE_TRANSIENT);
    // With no transaction open, a result of DONE means the row is already committed.
    int rc = sqlite3_step(st);
    sqlite3_reset(st);
    sqlite3_clear_bindings(st);
    if (rc != SQLITE_DONE) {
        Log::Error(std::string("preferences: saving '") + std::string(key) + "' failed (" +
                   sqlite3_errstr(rc) + "); the last saved value is kept");
        return false;
    }
    if (m_fellBack) {
        // Readable for the rest of the run, but nothing reached the file.
        Log::Error(std::string("preferences: '") + std::string(key) + "' is kept in memory only; " +
                   m_path + " could not be opened, so it is lost when the game ends");
        return false;
    }
    Committed();
    return true;
}

bool Prefs::DeleteKey(std::string_view key) {
    if (!m_db) return false;
    sqlite3_stmt* st = m_db->del;
    sqlite3_reset(st);
    sqlite3_bind_text(st, 1, key.data(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
    int rc = sqlite3_step(st);
    sqlite3_reset(st);
    sqlite3_clear_bindings(st);
    // Deleting a key that does not exist also ends in DONE and counts as success.
    if (rc != SQLITE_DONE) return false;
    Committed();
    return true;
}

void Prefs::Flush() {
    if (!m_db) return;
    // Saves are already committed; this moves what it can from the log into the main file without
    // waiting for other readers or writers.
    sqlite3_wal_checkpoint_v2(m_db->db, nullptr, SQLITE_CHECKPOINT_PASSIVE, nullptr, nullptr);
    Committed();
}

namespace {
std::function<void(const std::string&)>& CommitHook() {
    // Built on first use and shared by every store in the process, so setting a hook replaces the
    // previous one.
    static std::function<void(const std::string&)> hook;
    return hook;
}
}  // namespace

void Prefs::SetCommitHook(std::function<void(const std::string& path)> hook) {
    CommitHook() = std::move(hook);
}

void Prefs::Committed() const {
    // Runs the hook directly inside the save, delete or flush call, which waits for it to return.
    if (CommitHook() && !m_inMemory) CommitHook()(m_path);
}

}  // namespace ph
