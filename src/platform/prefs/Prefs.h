// Prefs.h -- the preference store: text values by key in one SQLite file, kept across runs.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace ph {

// One file, table prefs(key TEXT PRIMARY KEY, value TEXT NOT NULL), write-ahead log. Every
// write is committed (and synced) before the call returns, so a killed process never loses or
// corrupts a finished write. Keys and values are bound as parameters, never spliced into SQL.
//
// A file that is not a database (or fails its integrity check) is moved aside, never deleted,
// and the store starts empty. A prefs table whose key is not unique (an older or hand-made
// file) is rebuilt in place with one, keeping every value (the last row of a repeated key).
// When the file cannot be opened for writing at all, the store keeps values in memory for the
// run and says so in the log; writes then still read back, but SetString returns false (with a
// line), since nothing was committed to the file. Writes that fail later (disk full, file made
// read-only) log one clear line, return false and leave the last committed value readable.
class Prefs {
public:
    // Opens (creating folders and the file as needed). ":memory:" (or an empty path) keeps
    // nothing across runs.
    explicit Prefs(std::string path);
    ~Prefs();
    Prefs(const Prefs&) = delete;
    Prefs& operator=(const Prefs&) = delete;

    std::optional<std::string> GetString(std::string_view key) const;
    std::string GetString(std::string_view key, std::string_view fallback) const;
    bool HasKey(std::string_view key) const;
    // Stores and commits; false (with a log line) when the write could not be committed to the
    // file (also when the store fell back to memory).
    bool SetString(std::string_view key, std::string_view value);
    bool DeleteKey(std::string_view key);
    // Writes are committed as they happen; this only asks for a WAL checkpoint.
    void Flush();

    const std::string& path() const { return m_path; }
    // True when values only live in memory (the file could not be opened).
    bool inMemory() const { return m_inMemory; }
    // Where a broken file was moved, when that happened at open.
    const std::string& movedAsideTo() const { return m_movedAside; }

    // The store of an app in the user's data folder: UserDataFolder(appFolder)/prefs.sqlite3
    // ($XDG_DATA_HOME/<appFolder>/prefs.sqlite3, or ~/.local/share/<appFolder>/prefs.sqlite3).
    static std::string DefaultPath(std::string_view appFolder);

    // Called after every committed write (and checkpoint) of any store, with its file: where
    // files only reach lasting storage when told to (the browser build's IndexedDB folder).
    // Main thread; empty by default.
    static void SetCommitHook(std::function<void(const std::string& path)> hook);

private:
    struct Db;
    enum class OpenResult { Ok, Broken, Unavailable };
    OpenResult Open(const std::string& file);
    void Committed() const;
    std::unique_ptr<Db> m_db;
    std::string m_path;
    std::string m_movedAside;
    bool m_inMemory = false;
    bool m_fellBack = false;  // in memory because the file could not be opened
};

}  // namespace ph
