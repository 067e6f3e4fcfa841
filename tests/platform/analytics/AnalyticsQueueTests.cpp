// AnalyticsQueueTests.cpp -- the SQLite event queue: durability, order, foreign and bad data.
#include "platform/analytics/AnalyticsQueue.h"

#include "TempDir.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <fstream>

namespace ph {
namespace {

// Runs AnalyticsQueue against real SQLite files in a directory made for each test. Events go in
// through Append and come back from Oldest as a batch, which this helper turns into dump lines so
// that content and order are compared in one step. The sequence numbers in a batch are what Remove
// takes to delete events. Exec goes around the queue with its own connection, to plant foreign
// databases and damaged rows that the queue must then refuse or report.
std::vector<std::string> QueueLines(const AnalyticsQueue::Batch& b) {
    std::vector<std::string> out;
    for (const AnalyticsEvent& e : b.events) out.push_back(e.ToLine());
    return out;
}

// An ASSERT in here leaves only this helper, not the calling test, which runs on with the failure
// recorded.
void Exec(const std::string& path, const char* sql) {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(db, sql, nullptr, nullptr, nullptr), SQLITE_OK) << sqlite3_errmsg(db);
    sqlite3_close(db);
}

class AnalyticsQueueTest : public ::testing::Test {
protected:
    test::TempDir dir;
    // Built from dir, so it must stay declared after it. A queue held by a test body is closed
    // before the fixture, and with it the directory, is destroyed.
    std::string path = dir.File("analytics.db");

    // Each call opens the same path again, so a call made after the earlier queue is destroyed
    // sees what reached the disk.
    std::unique_ptr<AnalyticsQueue> OpenQueue() {
        std::string error;
        auto q = AnalyticsQueue::Open(path, error);
        EXPECT_TRUE(q) << error;
        return q;
    }
};

TEST_F(AnalyticsQueueTest, AppendedEventsSurviveClosingAndReopeningInOrder) {
    {
        auto q = OpenQueue();
        std::string error;
        AnalyticsEvent level = AnalyticsEvent::Design("Level Completed:", 4.0f);
        // The half second shows that fractions are stored, and the size needs a double: near 1.7
        // billion, neighbouring floats lie 128 apart.
        level.createdUnixSeconds = 1700000000.5;
        ASSERT_TRUE(q->Append(level, error)) << error;
        ASSERT_TRUE(q->Append(AnalyticsEvent::Progression(ProgressionStatus::Complete,
                                                          {"Next Button For Level ", "5"}),
                              error));
        ASSERT_TRUE(q->Append(AnalyticsEvent::Design("GamePaused"), error));
    }  // closed without any explicit flush
    // The first queue went out of scope with its block, so these events can only come from the
    // file.
    auto q = OpenQueue();
    const AnalyticsQueue::Batch all = q->Oldest(100);
    EXPECT_EQ(QueueLines(all),
              (std::vector<std::string>{R"(design "Level Completed:" 4)",
                                        R"(progression complete "Next Button For Level " "5")",
                                        R"(design "GamePaused")"}));
    EXPECT_DOUBLE_EQ(all.events[0].createdUnixSeconds, 1700000000.5);
    // Sequence numbers rise in the order of appending, across the reopening too.
    EXPECT_LT(all.events[0].sequence, all.events[1].sequence);
    EXPECT_EQ(q->Count(), 3);
    EXPECT_EQ(QueueLines(q->Oldest(2)).size(), 2u);
}

TEST_F(AnalyticsQueueTest, RemoveAndDropTakeExactlyTheEventsAsked) {
    auto q = OpenQueue();
    std::string error;
    for (const char* id : {"a", "b", "c", "d"}) q->Append(AnalyticsEvent::Design(id), error);
    const AnalyticsQueue::Batch first = q->Oldest(4);
    // Takes "b" and "d" by the sequence numbers read above and returns how many rows went. Leaving
    // gaps shows that removal goes by number, not by position from the front.
    EXPECT_EQ(q->Remove({first.events[1].sequence, first.events[3].sequence}), 2);
    EXPECT_EQ(QueueLines(q->Oldest(10)),
              (std::vector<std::string>{R"(design "a")", R"(design "c")"}));
    // Of the remaining "a" and "c", "a" is the older.
    EXPECT_EQ(q->DropOldest(1), 1);
    EXPECT_EQ(QueueLines(q->Oldest(10)), std::vector<std::string>{R"(design "c")"});
    // A number whose event is gone counts as zero removed, so repeating a removal does no harm to
    // "c".
    EXPECT_EQ(q->Remove({first.events[0].sequence}), 0) << "already gone";
}

TEST_F(AnalyticsQueueTest, TheQueueFileIsInWalMode) {
    // The returned pointer is dropped at the end of this statement, which closes the queue. WAL
    // mode is recorded in the database file, so the plain connection below still reports it.
    OpenQueue();
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
    sqlite3_stmt* s = nullptr;
    sqlite3_prepare_v2(db, "PRAGMA journal_mode", -1, &s, nullptr);
    ASSERT_EQ(sqlite3_step(s), SQLITE_ROW);
    EXPECT_STREQ(reinterpret_cast<const char*>(sqlite3_column_text(s, 0)), "wal");
    sqlite3_finalize(s);
    sqlite3_close(db);
}

TEST_F(AnalyticsQueueTest, AFileThatIsNotAQueueIsRefusedAndLeftUntouched) {
    const std::string text = dir.File("notes.txt");
    // The temporary stream closes at the end of the statement, so the text is on disk before its
    // size is taken.
    std::ofstream(text) << "this is not a database, and it is long enough to have a header......";
    const std::string other = dir.File("prefs.db");
    Exec(other,
         "CREATE TABLE prefs(key TEXT PRIMARY KEY, value TEXT);"
         "INSERT INTO prefs VALUES('GameData', '{}');");
    const std::string newer = dir.File("newer.db");
    // This database has no tables, so its version number is what sets it apart from an empty one.
    Exec(newer, "PRAGMA user_version = 9;");
    for (const std::string& p : {text, other, newer}) {
        SCOPED_TRACE(p);
        const auto before = std::filesystem::file_size(p);
        std::string error;
        EXPECT_FALSE(AnalyticsQueue::Open(p, error));
        EXPECT_FALSE(error.empty());
        EXPECT_EQ(std::filesystem::file_size(p), before);
    }
    // An equal size does not prove equal content, so the foreign table is read again and must
    // still hold its one row.
    sqlite3* db = nullptr;
    sqlite3_open(other.c_str(), &db);
    sqlite3_stmt* s = nullptr;
    EXPECT_EQ(sqlite3_prepare_v2(db, "SELECT count(*) FROM prefs", -1, &s, nullptr), SQLITE_OK);
    EXPECT_EQ(sqlite3_step(s), SQLITE_ROW);
    EXPECT_EQ(sqlite3_column_int(s, 0), 1);
    sqlite3_finalize(s);
    sqlite3_close(db);
}

TEST_F(AnalyticsQueueTest, StoredRowsThatDoNotReadBackAreReportedNotReturned) {
    {
        auto q = OpenQueue();
        std::string error;
        q->Append(AnalyticsEvent::Design("good"), error);
    }
    // The queue was opened and closed first so that the events table exists. The four rows have,
    // in turn, an unknown kind, an unknown status, a progression without text and a design event
    // without an id.
    Exec(path,
         "INSERT INTO events (created, kind, event_id) VALUES (0, 'purchase', 'x');"
         "INSERT INTO events (created, kind, status, text1) VALUES (0, 'progression', 'won', 'x');"
         "INSERT INTO events (created, kind, status) VALUES (0, 'progression', 'start');"
         "INSERT INTO events (created, kind, event_id) VALUES (0, 'design', NULL);");
    auto q = OpenQueue();
    const AnalyticsQueue::Batch b = q->Oldest(10);
    // Bad rows do not hide the good one stored before them, and the call still returns a batch.
    EXPECT_EQ(QueueLines(b), std::vector<std::string>{R"(design "good")"});
    ASSERT_EQ(b.bad.size(), 4u);
    // Problems come in the order the rows were inserted, so each index matches one INSERT above.
    EXPECT_NE(b.problems[0].find("expected kind design or progression"), std::string::npos);
    EXPECT_NE(b.problems[1].find("expected status start, complete or fail"), std::string::npos);
    EXPECT_NE(b.problems[2].find("one to three texts"), std::string::npos);
    EXPECT_NE(b.problems[3].find("design id is empty"), std::string::npos);
}

}  // namespace
}  // namespace ph
