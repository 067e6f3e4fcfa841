// AnalyticsQueue.cpp -- schema, prepared statements and row checks of the analytics queue.
#include "platform/analytics/AnalyticsQueue.h"

#include <sqlite3.h>

#include <algorithm>
#include <cstdint>
#include <utility>

namespace ph {
namespace {

// Stores events as rows of one SQLite table and hands them back in sequence order. Open vets the
// file, creates the table in a new one and prepares five statements, which the other methods reuse
// for as long as the queue lives. Reading and deleting are separate steps: Oldest leaves the rows
// in place, and the caller passes the sequences to Remove when it is done with them. The methods
// share one connection and its cached statements, so calls must not overlap.
constexpr int kSchemaVersion = 1;
// AUTOINCREMENT keeps SQLite from reusing the number of a deleted row, so a sequence held from an
// earlier Oldest can never name a newer event. The version set at the end must equal
// kSchemaVersion, since Open decides by it whether the table still has to be created.
constexpr const char* kSchema =
    "CREATE TABLE events ("
    " seq INTEGER PRIMARY KEY AUTOINCREMENT,"
    " created REAL NOT NULL,"
    " kind TEXT NOT NULL,"  // 'design' or 'progression'
    " event_id TEXT,"       // design id
    " value REAL,"          // design value, NULL when none
    " status TEXT,"         // progression status
    " text1 TEXT, text2 TEXT, text3 TEXT);"
    "PRAGMA user_version = 1;";

struct Statement {
    sqlite3_stmt* stmt = nullptr;
    ~Statement() { sqlite3_finalize(stmt); }
};

// Resets a cached statement whatever path the caller leaves by.
struct Use {
    sqlite3_stmt* stmt;
    explicit Use(sqlite3_stmt* s) : stmt(s) {}
    ~Use() {
        // The reset ends the statement's read or write, so no lock or old snapshot outlives the
        // call. Clearing the bindings matters for Append, which binds just the columns of the
        // event's kind: without it a progression row would inherit the id of the design event
        // before it.
        sqlite3_reset(stmt);
        sqlite3_clear_bindings(stmt);
    }
};

std::string ColumnText(sqlite3_stmt* s, int column, bool& isNull) {
    isNull = sqlite3_column_type(s, column) == SQLITE_NULL;
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(s, column));
    return text ? std::string(text, static_cast<std::size_t>(sqlite3_column_bytes(s, column)))
                : std::string();
}

// SQLITE_TRANSIENT makes SQLite copy the bytes. Append needs this, because its local status text
// is gone before the statement is stepped.
int BindText(sqlite3_stmt* s, int index, const std::string& text) {
    return sqlite3_bind_text(s, index, text.data(), static_cast<int>(text.size()),
                             SQLITE_TRANSIENT);
}

}  // namespace

struct AnalyticsQueue::Impl {
    sqlite3* db = nullptr;
    Statement insert, oldest, remove, drop, count;

    ~Impl() {
        // Statements first, then the connection (members are destroyed after this body).
        sqlite3_finalize(insert.stmt);
        sqlite3_finalize(oldest.stmt);
        sqlite3_finalize(remove.stmt);
        sqlite3_finalize(drop.stmt);
        sqlite3_finalize(count.stmt);
        // The Statement destructors still run after this body; finalizing a null pointer does
        // nothing, so no statement is freed twice.
        insert.stmt = oldest.stmt = remove.stmt = drop.stmt = count.stmt = nullptr;
        sqlite3_close_v2(db);
    }

    // SQLite keeps the message of the latest call on the connection, so read it before making
    // another one. db is null when SQLite could not allocate the connection.
    std::string Error() const { return db ? sqlite3_errmsg(db) : "out of memory"; }

    bool Prepare(Statement& s, const char* sql) {
        return sqlite3_prepare_v2(db, sql, -1, &s.stmt, nullptr) == SQLITE_OK;
    }

    // -1 on a fault.
    std::int64_t SingleInteger(const char* sql) {
        Statement s;
        if (!Prepare(s, sql) || sqlite3_step(s.stmt) != SQLITE_ROW) return -1;
        return sqlite3_column_int64(s.stmt, 0);
    }

    bool Exec(const char* sql) {
        return sqlite3_exec(db, sql, nullptr, nullptr, nullptr) == SQLITE_OK;
    }
};

AnalyticsQueue::AnalyticsQueue(std::unique_ptr<Impl> impl) : m_impl(std::move(impl)) {}
AnalyticsQueue::~AnalyticsQueue() = default;

std::unique_ptr<AnalyticsQueue> AnalyticsQueue::Open(const std::string& path, std::string& error) {
    auto impl = std::make_unique<Impl>();
    // NOMUTEX turns off SQLite's own locking of the connection, which leaves it to the caller to
    // serialise calls.
    const int flags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX;
    if (sqlite3_open_v2(path.c_str(), &impl->db, flags, nullptr) != SQLITE_OK) {
        error = "cannot open the event queue: " + impl->Error();
        return nullptr;
    }
    sqlite3_busy_timeout(impl->db, 2000);
    // SQLite opens files lazily, so these reads are the first to notice that a file is not a
    // database. A new or empty file gives version 0 and 0 tables and goes on to be created. The
    // refusals based on these two numbers must stay ahead of the journal mode change, which writes
    // to the file.
    const std::int64_t version = impl->SingleInteger("PRAGMA user_version");
    const std::int64_t tables = impl->SingleInteger("SELECT count(*) FROM sqlite_master");
    if (version < 0 || tables < 0) {
        error = "the event queue file is not a database: " + impl->Error();
        return nullptr;
    }
    if (version == 0 && tables > 0) {
        error = "the event queue file holds other data; it is left untouched";
        return nullptr;
    }
    if (version > kSchemaVersion) {
        error = "the event queue file has an unknown format " + std::to_string(version);
        return nullptr;
    }
    // WAL: appends never wait for the uploader's reads, and a killed game loses nothing committed.
    if (!impl->Exec("PRAGMA journal_mode=WAL") || !impl->Exec("PRAGMA synchronous=NORMAL")) {
        error = "cannot set up the event queue: " + impl->Error();
        return nullptr;
    }
    // Table and version number are committed together, so an interrupted creation leaves version 0
    // and no tables, and the next Open starts afresh. The error text is taken before ROLLBACK can
    // replace it.
    if (version == 0 &&
        (!impl->Exec("BEGIN IMMEDIATE") || !impl->Exec(kSchema) || !impl->Exec("COMMIT"))) {
        error = "cannot create the event queue: " + impl->Error();
        impl->Exec("ROLLBACK");
        return nullptr;
    }
    // Preparing also checks the layout: a missing table or column makes it fail, even when the
    // version number matches.
    const bool prepared =
        impl->Prepare(impl->insert,
                      "INSERT INTO events (created, kind, event_id, value, status, text1, text2,"
                      " text3) VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8)") &&
        impl->Prepare(impl->oldest,
                      "SELECT seq, created, kind, event_id, value, status, text1, text2, text3"
                      " FROM events ORDER BY seq LIMIT ?1") &&
        impl->Prepare(impl->remove, "DELETE FROM events WHERE seq = ?1") &&
        impl->Prepare(impl->drop,
                      "DELETE FROM events WHERE seq IN"
                      " (SELECT seq FROM events ORDER BY seq LIMIT ?1)") &&
        impl->Prepare(impl->count, "SELECT count(*) FROM events");
    if (!prepared) {
        error = "the event queue file has an unexpected layout: " + impl->Error();
        return nullptr;
    }
    return std::unique_ptr<AnalyticsQueue>(new AnalyticsQueue(std::move(impl)));
}

bool AnalyticsQueue::Append(const AnalyticsEvent& e, std::string& error) {
    sqlite3_stmt* s = m_impl->insert.stmt;
    Use use(s);
    sqlite3_bind_double(s, 1, e.createdUnixSeconds);
    const bool design = e.kind == AnalyticsEvent::Kind::Design;
    sqlite3_bind_text(s, 2, design ? "design" : "progression", -1, SQLITE_STATIC);
    if (design) {
        BindText(s, 3, e.id);
        // Without a value the parameter stays unbound and is stored as NULL, which Oldest turns
        // back into an event without one.
        if (e.value) sqlite3_bind_double(s, 4, static_cast<double>(*e.value));
    } else {
        const std::string status(ToString(e.status));
        BindText(s, 5, status);
        for (std::size_t i = 0; i < e.texts.size() && i < 3; ++i) {
            BindText(s, static_cast<int>(6 + i), e.texts[i]);
        }
    }
    if (sqlite3_step(s) != SQLITE_DONE) {
        error = "cannot append to the event queue: " + m_impl->Error();
        return false;
    }
    return true;
}

AnalyticsQueue::Batch AnalyticsQueue::Oldest(std::size_t max) {
    Batch batch;
    sqlite3_stmt* s = m_impl->oldest.stmt;
    Use use(s);
    // SQLite reads a negative LIMIT as no limit, so a huge max is capped rather than allowed to
    // wrap below zero.
    sqlite3_bind_int64(s, 1, static_cast<sqlite3_int64>(std::min<std::uint64_t>(max, INT64_MAX)));
    while (sqlite3_step(s) == SQLITE_ROW) {
        AnalyticsEvent e;
        e.sequence = sqlite3_column_int64(s, 0);
        e.createdUnixSeconds = sqlite3_column_double(s, 1);
        bool isNull = false;
        const std::string kind = ColumnText(s, 2, isNull);
        std::string problem;
        if (kind == "design") {
            e.kind = AnalyticsEvent::Kind::Design;
            e.id = ColumnText(s, 3, isNull);
            if (sqlite3_column_type(s, 4) != SQLITE_NULL) {
                e.value = static_cast<float>(sqlite3_column_double(s, 4));
            }
        } else if (kind == "progression") {
            e.kind = AnalyticsEvent::Kind::Progression;
            const std::optional<ProgressionStatus> status =
                ProgressionStatusFromString(ColumnText(s, 5, isNull));
            if (status) e.status = *status;
            if (!status) problem = "status start, complete or fail";
            // Result columns count from 0 while bound parameters count from 1. NULL columns are
            // skipped, so a row with two texts yields exactly two.
            for (int column = 6; column <= 8; ++column) {
                std::string text = ColumnText(s, column, isNull);
                if (!isNull) e.texts.push_back(std::move(text));
            }
        } else {
            problem = "kind design or progression";
        }
        if (problem.empty()) {
            // Applies the rules for new events to stored rows too, so a row altered in the file
            // ends up in bad instead of being returned as an event. Its sequence lets the caller
            // remove it.
            if (std::string bad = e.Validate(); !bad.empty())
                problem = "a valid event (" + bad + ")";
        }
        if (problem.empty()) {
            batch.events.push_back(std::move(e));
        } else {
            batch.bad.push_back(e.sequence);
            batch.problems.push_back("stored event " + std::to_string(e.sequence) + ": expected " +
                                     problem);
        }
    }
    return batch;
}

std::int64_t AnalyticsQueue::Remove(const std::vector<std::int64_t>& sequences) {
    if (sequences.empty()) return 0;
    // IMMEDIATE takes the write lock at the start, so waiting for another writer happens here and
    // not halfway through the deletions.
    if (!m_impl->Exec("BEGIN IMMEDIATE")) return -1;
    std::int64_t removed = 0;
    for (std::int64_t seq : sequences) {
        sqlite3_stmt* s = m_impl->remove.stmt;
        Use use(s);
        sqlite3_bind_int64(s, 1, seq);
        if (sqlite3_step(s) != SQLITE_DONE) {
            m_impl->Exec("ROLLBACK");
            return -1;
        }
        // Adds 1 for a deleted row and 0 for a sequence already gone: removing 4, 5 and 9 when 9
        // no longer exists returns 2. On a fault the rollback keeps all of them.
        removed += sqlite3_changes(m_impl->db);
    }
    if (!m_impl->Exec("COMMIT")) {
        m_impl->Exec("ROLLBACK");
        return -1;
    }
    return removed;
}

std::int64_t AnalyticsQueue::DropOldest(std::int64_t count) {
    // Must come before the binding: a negative count would act as no limit and empty the whole
    // queue.
    if (count <= 0) return 0;
    sqlite3_stmt* s = m_impl->drop.stmt;
    Use use(s);
    sqlite3_bind_int64(s, 1, count);
    if (sqlite3_step(s) != SQLITE_DONE) return -1;
    return sqlite3_changes(m_impl->db);
}

std::int64_t AnalyticsQueue::Count() {
    sqlite3_stmt* s = m_impl->count.stmt;
    Use use(s);
    if (sqlite3_step(s) != SQLITE_ROW) return -1;
    return sqlite3_column_int64(s, 0);
}

}  // namespace ph
