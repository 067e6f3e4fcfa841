// StorageTests.cpp -- the preference store and the JSON record format.
#include <sys/stat.h>

#include <cstdlib>
#include <optional>

#include "CoreFixture.h"
#include "StoreFaultVfs.h"
#include "platform/prefs/JsonRecord.h"
#include "platform/prefs/Prefs.h"
#include "platform/prefs/UserFolders.h"

namespace ph::test {
namespace {

// The tests fill it by position, so the order of the members matters to them. The order of the
// Field calls is the order in which the JSON members are written.
struct Sample {
    int32_t Count = 0;
    float Rate = 0;
    std::optional<std::string> Name;
    bool Flag = false;
    static void Describe(TypeBuilder<Sample>& t) {
        t.Field("Count", &Sample::Count);
        t.Field("Rate", &Sample::Rate);
        t.Field("Name", &Sample::Name);
        t.Field("Flag", &Sample::Flag);
    }
};

class StorageTest : public CoreTest {
protected:
    std::string File() const { return (m_dir / "prefs.sqlite3").string(); }
};

TEST_F(StorageTest, ValuesSurviveReopeningAndKeysAreNeverSql) {
    // Pasted into a statement, this key would close the quoted value and drop the table. It has to
    // come back as an ordinary key instead.
    const std::string tricky = "GameData'); DROP TABLE prefs; --";
    {
        // The inner scope closes the store, so the second one reads from the file and not from
        // memory.
        Prefs p(File());
        EXPECT_TRUE(p.SetString("GameData", "{\"a\":1}"));
        EXPECT_TRUE(p.SetString(tricky, "x"));
        EXPECT_TRUE(p.SetString("GameData", "{\"a\":2}"));
    }
    Prefs p(File());
    // Saving an existing key replaces its value, so the later of the two saves is the one found.
    EXPECT_EQ(p.GetString("GameData"), std::optional<std::string>("{\"a\":2}"));
    EXPECT_EQ(p.GetString(tricky), std::optional<std::string>("x"));
    EXPECT_FALSE(p.GetString("missing").has_value());
    EXPECT_TRUE(p.DeleteKey("GameData"));
    EXPECT_FALSE(p.HasKey("GameData"));
}

TEST_F(StorageTest, AFileThatIsNotADatabaseIsMovedAsideAndTheStoreStartsEmpty) {
    Write("prefs.sqlite3", "this is not a database at all, just some text that is long enough");
    Prefs p(File());
    // The unreadable file is moved and not deleted, and a new database takes over its path, so the
    // store works on disk as usual.
    EXPECT_FALSE(p.inMemory());
    EXPECT_FALSE(p.movedAsideTo().empty());
    EXPECT_TRUE(std::filesystem::exists(p.movedAsideTo()));
    EXPECT_TRUE(p.SetString("k", "v"));
    EXPECT_TRUE(Logged("moved aside"));
}

TEST_F(StorageTest, AReadOnlyStoreKeepsItsLastValueAndSavesFailWithALogLine) {
    {
        // Written and closed before the fault is set, since the read-only store needs a value to
        // keep.
        Prefs p(File());
        p.SetString("GameData", "old");
    }
    // Write-protected as a file the user cannot write is, whoever runs the test (root ignores
    // file permissions, so they cannot make this fault).
    ::test::StoreFaultVfs faults;
    ::test::StoreFaultVfs::Set(::test::StoreFaultVfs::Fault::ReadOnly);
    // Opened once the fault is in force, so opening itself meets it. Declared after the fault
    // object, the store is also destroyed before it.
    Prefs p(File());
    EXPECT_TRUE(Logged("is read-only; progress cannot be saved"));
    EXPECT_EQ(p.GetString("GameData"), std::optional<std::string>("old"));
    EXPECT_FALSE(p.SetString("GameData", "new"));
    EXPECT_TRUE(Logged("preferences: saving 'GameData' failed"));
    // The refused value must not show up in reads, not even for the rest of the run.
    EXPECT_EQ(p.GetString("GameData"), std::optional<std::string>("old"));
}

// A fault that strikes an open store between saves: the save fails with its line naming the
// cause, the store keeps reading the last good value, and the next save once the fault is gone
// goes through.
TEST_F(StorageTest, ASaveMetByADiskFaultFailsWithItsCauseAndTheLastValueStays) {
    using Fault = ::test::StoreFaultVfs::Fault;
    // The causes are SQLite's own messages for these errors, and they are expected word for word
    // in the log line.
    const struct {
        Fault fault;
        const char* cause;
    } cases[] = {
        {Fault::Full, "database or disk is full"},
        {Fault::IoError, "disk I/O error"},
        {Fault::Busy, "database is locked"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.cause);
        // Gives each case a new database. The previous case's store was closed at the end of its
        // pass through the loop.
        std::filesystem::remove(File());
        ::test::StoreFaultVfs faults;
        Prefs p(File());
        // Saved before the fault strikes, so there is a last good value to fall back on, and the
        // table already exists.
        ASSERT_TRUE(p.SetString("GameData", "old"));
        ::test::StoreFaultVfs::Set(c.fault);
        // 65536 characters fill many database pages of the usual size, so the save has to make the
        // file grow and can't just rewrite a page in place.
        EXPECT_FALSE(p.SetString("GameData", std::string(64 * 1024, 'n')));
        // The log is kept across the cases, so the cause in the text ties the line to the current
        // one.
        EXPECT_TRUE(Logged(std::string("preferences: saving 'GameData' failed (") + c.cause +
                           "); the last saved value is kept"));
        ::test::StoreFaultVfs::Set(Fault::None);
        EXPECT_EQ(p.GetString("GameData"), std::optional<std::string>("old"));
        // The same open store takes the save, so a fault that has passed needs no reopening.
        EXPECT_TRUE(p.SetString("GameData", "new"));
        EXPECT_EQ(p.GetString("GameData"), std::optional<std::string>("new"));
    }
}

TEST_F(StorageTest, AStoreWhoseFileCannotBeOpenedKeepsValuesForTheRunButReportsNoCommit) {
    // SQLite can't open a folder as a database, which makes the failure independent of file
    // permissions.
    std::filesystem::create_directories(File());  // the path is a folder
    Prefs p(File());
    EXPECT_TRUE(p.inMemory());
    // The result tells whether the value was committed, not whether it can be read: false here,
    // although the next line reads it back.
    EXPECT_FALSE(p.SetString("GameData", "v")) << "nothing reached the file";
    EXPECT_EQ(p.GetString("GameData"), std::optional<std::string>("v"));
    EXPECT_TRUE(Logged("'GameData' is kept in memory only"));
    Prefs asked(":memory:");  // a store asked to live in memory commits there
    // Memory is what this store was asked for, so the same save counts as committed and returns
    // true.
    EXPECT_TRUE(asked.SetString("GameData", "v"));
}

TEST(JsonRecord, WritesCompactMembersInFieldOrderWithTextKeptExactly) {
    // Mixes the cases of text output: the two-byte letter is written as it is, while the quotes,
    // the backslash and the tab are escaped.
    Sample s{3, 0.5f, std::string("Zo\xc3\xab \"Q\" \\ tab\t"), true};
    EXPECT_EQ(
        RecordToJson(s),
        "{\"Count\":3,\"Rate\":0.5,\"Name\":\"Zo\xc3\xab \\\"Q\\\" \\\\ tab\\t\",\"Flag\":true}");
    // An empty optional is written as null and its member is not dropped.
    s.Name.reset();
    EXPECT_EQ(RecordToJson(s), "{\"Count\":3,\"Rate\":0.5,\"Name\":null,\"Flag\":true}");
}

TEST(JsonRecord, ReadsByNameAndMissingMembersReadAsZero) {
    // Starts with a value in every field, so a missing member that was merely skipped would show:
    // Rate would stay 9 and Name "old". The unknown member Extra is passed over, and the order of
    // the members does not matter.
    Sample s{9, 9, std::string("old"), true};
    auto r = RecordFromJson(s, R"({"Flag":false,"Extra":[1,2],"Count":4})");
    ASSERT_EQ(r.status, RecordReadResult::Status::Loaded);
    EXPECT_EQ(s.Count, 4);
    EXPECT_EQ(s.Rate, 0);
    EXPECT_FALSE(s.Name.has_value());
    EXPECT_FALSE(s.Flag);
    Sample back;
    // Writing and reading back has to return the same text, with three-byte characters, quotes and
    // a backslash at the end.
    Sample orig{-7, 1.25f, std::string("\xe6\x97\xa5\xe6\x9c\xac \"x\"\\"), true};
    ASSERT_EQ(RecordFromJson(back, RecordToJson(orig)).status, RecordReadResult::Status::Loaded);
    EXPECT_EQ(back.Count, orig.Count);
    EXPECT_EQ(back.Name, orig.Name);
}

TEST(JsonRecord, BadTextLeavesTheRecordExactlyAsItWas) {
    struct Case {
        const char* what;
        std::string text;
        RecordReadResult::Status status;
    };
    // Empty text and null mean that there is no record, which is not an error. 2147483648 is one
    // more than an int32_t holds, and the huge text has 2097152 letters, a full 2 MiB.
    const Case cases[] = {
        {"empty", "", RecordReadResult::Status::NoRecord},
        {"null", "null", RecordReadResult::Status::NoRecord},
        {"malformed", "{\"Count\":", RecordReadResult::Status::Error},
        {"wrong member type", R"({"Count":"3"})", RecordReadResult::Status::Error},
        {"fraction for an integer", R"({"Count":3.5})", RecordReadResult::Status::Error},
        {"integer out of range", R"({"Count":2147483648})", RecordReadResult::Status::Error},
        {"not an object", "[1,2]", RecordReadResult::Status::Error},
        {"deeply nested", std::string(5000, '[') + std::string(5000, ']'),
         RecordReadResult::Status::Error},
        {"huge", "{\"Name\":\"" + std::string(2 << 20, 'a') + "\"}",
         RecordReadResult::Status::Error},
        {"invalid UTF-8", "{\"Name\":\"\xff\xfe\"}", RecordReadResult::Status::Error},
    };
    for (const Case& c : cases) {
        // Set to values that none of the texts would produce, so a field written before the
        // reading failed would show.
        Sample s{5, 2.5f, std::string("keep"), true};
        auto r = RecordFromJson(s, c.text);
        EXPECT_EQ(r.status, c.status) << c.what;
        EXPECT_EQ(s.Count, 5) << c.what;
        EXPECT_EQ(s.Name, std::optional<std::string>("keep")) << c.what;
        EXPECT_TRUE(s.Flag) << c.what;
        // An error has to say what was wrong. With no record there is nothing to explain, so the
        // message is not checked.
        if (c.status == RecordReadResult::Status::Error) {
            EXPECT_FALSE(r.error.empty()) << c.what;
        }
    }
}

// Sets (or, with nullptr, unsets) an environment variable for one scope.
class EnvVar {
public:
    EnvVar(const char* name, const char* value) : m_name(name) {
        // Copied because setenv can invalidate the pointer getenv returned. The optional stays
        // empty for a variable that was unset, which is different from one set to an empty text.
        if (const char* old = std::getenv(name)) m_old = old;
        // The 1 makes setenv overwrite an existing value.
        value ? ::setenv(name, value, 1) : ::unsetenv(name);
    }
    // Puts the old value back, or unsets a variable that did not exist before, so later tests see
    // the environment as it was.
    ~EnvVar() { m_old ? ::setenv(m_name, m_old->c_str(), 1) : ::unsetenv(m_name); }
    // A copy would restore the variable a second time, at the end of its own scope.
    EnvVar(const EnvVar&) = delete;
    EnvVar& operator=(const EnvVar&) = delete;

private:
    // The pointer is kept and the text is not copied, so the name has to outlive the object, as a
    // string literal does.
    const char* m_name;
    std::optional<std::string> m_old;
};

TEST(UserFolders, AnAppsFoldersFollowTheXdgVariablesThenHome) {
    struct Case {
        const char* xdg;
        const char* home;
        const char* data;
        const char* cache;
    };
    // The xdg value goes into both variables. An empty one counts as unset and leads to the
    // folders below HOME, and with HOME unset as well the paths start at the current folder.
    const Case cases[] = {
        {"/x", "/home/p", "/x/pranks", "/x/pranks"},
        {nullptr, "/home/p", "/home/p/.local/share/pranks", "/home/p/.cache/pranks"},
        {"", "/home/p", "/home/p/.local/share/pranks", "/home/p/.cache/pranks"},
        {nullptr, nullptr, "./.local/share/pranks", "./.cache/pranks"},
    };
    for (const Case& c : cases) {
        // The null checks are needed because a std::string can't be built from a null pointer.
        SCOPED_TRACE(std::string(c.xdg ? c.xdg : "(unset)") + " " + (c.home ? c.home : "(unset)"));
        // Lasts for one case: the variables are restored at the end of each pass.
        EnvVar home("HOME", c.home), data("XDG_DATA_HOME", c.xdg), cache("XDG_CACHE_HOME", c.xdg);
        EXPECT_EQ(UserDataFolder("pranks"), c.data);
        EXPECT_EQ(UserCacheFolder("pranks"), c.cache);
        EXPECT_EQ(Prefs::DefaultPath("pranks"), std::string(c.data) + "/prefs.sqlite3");
    }
}

// The engine names no folder of its own: without a store file, the app's folder decides where
// the store lives, and with neither the run keeps its preferences in memory.
TEST_F(StorageTest, WithoutAStoreFileTheAppsFolderHoldsItAndWithoutOneItStaysInMemory) {
    // Points the user data folder into the test's own directory, so the store file is removed with
    // it in TearDown.
    EnvVar data("XDG_DATA_HOME", m_dir.string().c_str());
    // Built by hand and not through Boot, which would set prefsPath to memory and hide the choice
    // tested here.
    EngineOptions named;
    named.contentDir = m_dir.string();
    named.appFolder = "pranks";
    {
        // The store is opened by the constructor, so Start is not needed. The scope ends this
        // engine before the second one is built.
        Engine e(named);
        EXPECT_EQ(e.prefs().path(), (m_dir / "pranks" / "prefs.sqlite3").string());
        EXPECT_TRUE(e.prefs().SetString("k", "v"));
    }
    EXPECT_TRUE(std::filesystem::exists(m_dir / "pranks" / "prefs.sqlite3"));
    EngineOptions unnamed;
    unnamed.contentDir = m_dir.string();
    Engine e(unnamed);
    EXPECT_EQ(e.prefs().path(), ":memory:");
    // The value saved under the app's folder must not reach an engine that names no folder.
    EXPECT_FALSE(e.prefs().GetString("k").has_value());
}

}  // namespace
}  // namespace ph::test
