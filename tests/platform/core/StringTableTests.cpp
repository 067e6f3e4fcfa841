// StringTableTests.cpp -- a language's table: exact texts, formats with numbers and nested texts,
// what counts as translated, refused tables, and the locale that reads them.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "platform/core/Log.h"
#include "platform/ui/StringTable.h"
#include "platform/ui/Text.h"
#include "platform/ui/TextLocale.h"

namespace ph {
namespace {

// Checks a language table from raw JSON to the text on screen. The table tests hand JSON straight
// to StringTable::Parse, then translate through the result or read the error string. The locale
// tests write the same kind of JSON into a temporary strings folder and go through TextLocale,
// which adds the file name, the fallback to English and the log line. Log sinks and the system
// language list are set through static calls and outlive a test, so the fixture undoes both in
// TearDown.
constexpr const char* kTable = R"({
  "Settings": "Optionen",
  "Open the fridge": "Öffne den Kühlschrank",
  "Up to {0} characters": "Bis zu {0} Zeichen",
  "{0}. {1}": "{0}. {1}",
  "Mode {0} · {1} levels": "Modus {0} · {1} Level",
  "LEVEL {0}": "LEVEL {0}",
  "{1} of {0}": "{0}: {1}",
  "{0} characters": "{0} Buchstaben"
})";

struct LookupCase {
    const char* what;
    const char* english;
    const char* shown;
    // False when a part with letters found no translation, even if the text around it matched a
    // format.
    bool complete;
};

// Placeholders are filled from the English side by number: in "3 of 4" the format "{1} of {0}"
// takes 3 as {1} and 4 as {0}, so "{0}: {1}" gives "4: 3". "Up to 9 characters" also fits "{0}
// characters" with "Up to 9" as {0}; the longer fixed text has to win or the result would end in
// Buchstaben.
const LookupCase kLookups[] = {
    {"an exact text", "Settings", "Optionen", true},
    {"a number in a format", "Up to 16 characters", "Bis zu 16 Zeichen", true},
    {"two numbers in one format", "Mode 2 · 8 levels", "Modus 2 · 8 Level", true},
    {"a format's part shown through the table", "1. Open the fridge", "1. Öffne den Kühlschrank",
     true},
    {"a part with no translation is kept and counted", "2. Jump", "2. Jump", false},
    {"placeholders may swap places", "3 of 4", "4: 3", true},
    {"the format with the most fixed text wins", "Up to 9 characters", "Bis zu 9 Zeichen", true},
    {"the shorter format where only it matches", "9 characters", "9 Buchstaben", true},
    {"exact texts win over formats", "Settings", "Optionen", true},
    {"a text without letters needs none", "00:42", "00:42", true},
    {"a symbol", "\u2713", "\u2713", true},
    {"an unknown text stays English", "Jump", "Jump", false},
    {"a format needs text in each placeholder", "Mode  \u00b7 8 levels", "Mode  \u00b7 8 levels",
     false},
};

TEST(StringTableTest, LookupsShowTheTranslationAndSayWhetherItIsComplete) {
    std::string error;
    auto table = StringTable::Parse(kTable, error);
    ASSERT_TRUE(table) << error;
    // Exact texts and formats count together: two exact texts and six formats.
    EXPECT_EQ(table->size(), 8u);
    for (const LookupCase& c : kLookups) {
        SCOPED_TRACE(c.what);
        StringTable::Lookup l = table->Translate(c.english);
        EXPECT_EQ(l.text, c.shown);
        EXPECT_EQ(l.complete, c.complete);
    }
}

TEST(StringTableTest, ATableThatCannotBeReadSaysWhy) {
    // The error is a fragment looked for inside the message, so wording around it may change. Two
    // placeholders side by side are refused because no fixed text marks where the first value
    // ends.
    const struct {
        const char* json;
        const char* error;
    } cases[] = {
        {"[1, 2]", "not a JSON object"},
        {"{\"a\": ", "not a JSON object"},
        {R"({"Play": 3})", "\"Play\": the translation is not text"},
        {R"({"{0}{1}": "{0}{1}"})", "two placeholders side by side"},
        {R"({"Up to {0}": "Bis zu"})", "the translation drops {0}"},
        {R"({"Up to {0}": "{0} {1}"})", "the translation has {1}, the text has not"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.json);
        std::string error;
        EXPECT_FALSE(StringTable::Parse(c.json, error));
        EXPECT_NE(error.find(c.error), std::string::npos) << error;
    }
}

class TextLocaleTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The test's name in the path gives the tests separate folders, so a table written by one
        // is not found by another.
        m_dir = std::filesystem::temp_directory_path() /
                ("ph-strings-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
                 "-" + ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::create_directories(m_dir / "strings");
        // The sink writes into m_log through this, so it must be removed before the fixture goes
        // away.
        m_sink = Log::AddSink([this](std::string_view line) { m_log.emplace_back(line); });
    }
    void TearDown() override {
        Log::RemoveSink(m_sink);
        TextLocale::SetSystemLanguages({});
        std::filesystem::remove_all(m_dir);
    }
    void Write(const char* code, const char* json) {
        // The stream is a temporary that closes at the end of the statement, so the table is
        // complete on disk when Write returns.
        std::ofstream(m_dir / "strings" / (std::string(code) + ".json")) << json;
    }
    std::filesystem::path m_dir;
    std::vector<std::string> m_log;
    int m_sink = 0;
};

TEST_F(TextLocaleTest, ALanguageIsShownFromItsTableAndABadTableLeavesEnglishWithOneLine) {
    Write("de", kTable);
    Write("es", "{\"Settings\": ");
    TextLocale locale;
    Text settings, name;
    settings.text = "Settings";
    name.text = "Settings";  // a player named so: shown as typed
    name.translate = false;

    EXPECT_TRUE(locale.SetLanguage("de", m_dir.string()));
    EXPECT_EQ(locale.language(), "de");
    EXPECT_EQ(locale.Shown(settings), "Optionen");
    EXPECT_EQ(locale.Shown(name), "Settings");
    EXPECT_EQ(locale.Shown("Up to 12 characters"), "Bis zu 12 Zeichen");
    EXPECT_EQ(settings.text, "Settings") << "the element keeps its English text";

    m_log.clear();
    // A failed switch does not keep the German table that was showing; the locale goes back to
    // English and returns false.
    EXPECT_FALSE(locale.SetLanguage("es", m_dir.string()));
    EXPECT_EQ(locale.language(), "en");
    EXPECT_EQ(locale.Shown(settings), "Settings");
    ASSERT_EQ(m_log.size(), 1u);
    EXPECT_NE(m_log[0].find("strings/es.json: not a JSON object of texts; using en"),
              std::string::npos)
        << m_log[0];

    // The log is not cleared before this call, so a count still at 1 means the repeat added
    // nothing.
    EXPECT_FALSE(locale.SetLanguage("es", m_dir.string()));
    EXPECT_EQ(m_log.size(), 1u) << "asked again in the same run: no second line";

    std::filesystem::remove(m_dir / "strings" / "de.json");
    m_log.clear();
    TextLocale fresh;
    // German loaded without trouble earlier in the test, so this is its first failure and its line
    // is due, although Spanish has already had its own.
    EXPECT_FALSE(fresh.SetLanguage("de", m_dir.string()));
    EXPECT_EQ(fresh.language(), "en");
    ASSERT_EQ(m_log.size(), 1u);
    EXPECT_NE(m_log[0].find("strings/de.json: cannot be read; using en"), std::string::npos);
}

TEST_F(TextLocaleTest, TheDefaultIsTheFirstOfTheDevicesLanguagesTheGameHas) {
    // The region is dropped after either a hyphen or an underscore and case is ignored: fr-FR has
    // no match, es_MX then gives es before de is reached, and DE-at gives de. An empty list or one
    // without a match gives en.
    const struct {
        std::vector<std::string> device;
        const char* language;
    } cases[] = {
        {{}, "en"},        {{"de"}, "de"},       {{"fr-FR", "es_MX", "de"}, "es"},
        {{"DE-at"}, "de"}, {{"fr", "it"}, "en"},
    };
    for (const auto& c : cases) {
        TextLocale::SetSystemLanguages(c.device);
        EXPECT_EQ(TextLocale::SystemLanguage(), c.language) << c.device.size();
    }
}

}  // namespace
}  // namespace ph
