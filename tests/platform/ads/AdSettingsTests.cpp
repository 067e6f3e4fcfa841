// AdSettingsTests.cpp -- the ad settings file, its error messages and command-line overrides.
#include "platform/ads/AdSettings.h"

#include "platform/core/Log.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>

namespace ph {
namespace {

// Feeds AdSettings whole JSON documents, through Parse and LoadOrDefaults, and single key=value
// texts, through ApplyOverride. Expected results are mostly a default AdSettings, with a field
// changed where the input should change it, compared as a whole, so a stray change to another
// compared field fails as well. Refusals are table-driven: each row pairs an input with a piece of
// the message it must produce. The shipped file is found under PH_SOURCE_DIR when that environment
// variable is set, otherwise under the path compiled in.
std::string SourceDir() {
    const char* dir = std::getenv("PH_SOURCE_DIR");
    return dir ? dir : PH_ADS_TEST_SOURCE_DIR;
}

// Ties the content file to the defaults in code: changing a value in one without the other fails
// here.
TEST(AdSettings, TheShippedFileHoldsTheBuiltInDefaults) {
    const std::string path = SourceDir() + "/content/ads/networks.json";
    std::ifstream file(path);
    ASSERT_TRUE(file) << path;
    // The empty braces make an end-of-stream iterator, so the string receives the file up to its
    // end.
    const std::string text((std::istreambuf_iterator<char>(file)), {});
    std::string error;
    const std::optional<AdSettings> parsed = AdSettings::Parse(text, "networks.json", error);
    ASSERT_TRUE(parsed) << error;
    EXPECT_TRUE(*parsed == AdSettings());
    EXPECT_EQ(AdSettings().primary.interstitial.fillRate, 1.0) << "ads work by default";
}

// Keys that start with an underscore are skipped at the top, network and format levels, whatever
// their value type. The one real key, fill, must change fillRate alone.
TEST(AdSettings, NotesAndMissingKeysKeepTheDefaults) {
    std::string error;
    const auto s = AdSettings::Parse(
        R"({"_about": "notes", "primary": {"_n": 1, "interstitial": {"_c": "x", "fill": 0.25}}})",
        "networks.json", error);
    ASSERT_TRUE(s) << error;
    AdSettings expected;
    expected.primary.interstitial.fillRate = 0.25;
    EXPECT_TRUE(*s == expected);
}

// One refused document. messagePart is matched as a substring, so a row may leave out the end of
// the message, as the zero retry row does.
struct BadDocument {
    const char* behaviour;
    const char* json;
    const char* messagePart;
};

TEST(AdSettings, ABadDocumentFailsWholeWithAMessageNamingFileAndKey) {
    // The lower bounds differ by key: latencies may be 0, but retry starts at 0.1, so a retry of 0
    // is refused.
    const BadDocument cases[] = {
        {"text that is not JSON", "{\"primary\": ", "networks.json: not valid JSON"},
        {"a top level that is not an object", "[1, 2]", "expected a JSON object at the top"},
        {"an unknown network", R"({"tertiary": {}})", "unknown key 'tertiary'"},
        {"a network that is not an object", R"({"primary": 3})", "primary: expected an object"},
        {"an unknown format", R"({"primary": {"video": {}}})", "unknown key 'primary.video'"},
        {"an unknown field", R"({"primary": {"interstitial": {"fil": 1}}})",
         "unknown key 'primary.interstitial.fil'"},
        {"a rate above one", R"({"primary": {"interstitial": {"fill": 1.5}}})",
         "primary.interstitial.fill: expected a number in [0, 1], got 1.5"},
        {"a number written as text", R"({"secondary": {"rewarded": {"latency": "1"}}})",
         "secondary.rewarded.latency: expected a number in [0, 600], got \"1\""},
        {"a negative init latency", R"({"primary": {"initLatency": -1}})",
         "primary.initLatency: expected a number in [0, 600], got -1"},
        {"a retry time of zero", R"({"primary": {"banner": {"retry": 0}}})",
         "primary.banner.retry: expected a number in [0.1, 3600]"},
        {"a switch written as a number", R"({"primary": {"rewarded": {"completes": 1}}})",
         "primary.rewarded.completes: expected true or false, got 1"},
    };
    for (const BadDocument& c : cases) {
        SCOPED_TRACE(c.behaviour);
        std::string error;
        EXPECT_FALSE(AdSettings::Parse(c.json, "networks.json", error));
        EXPECT_NE(error.find(c.messagePart), std::string::npos) << error;
        // Searching backwards from position 0 can match just at the start, so this checks that the
        // message begins with the name given to Parse.
        EXPECT_EQ(error.rfind("networks.json", 0), 0u) << error;
    }
}

// The fill of 0 is valid by itself and comes before the bad latency of -4. Had it been kept,
// fillRate would be 0 instead of the default 1 and the comparison below would fail.
TEST(AdSettings, AFileThatCannotBeUsedIsLoggedOnceAndGivesTheDefaults) {
    const auto dir = std::filesystem::temp_directory_path();
    const std::string bad = (dir / "ph-ads-settings-bad.json").string();
    // The temporary stream is destroyed at the end of this statement, which flushes and closes the
    // file before it is loaded.
    std::ofstream(bad) << R"({"primary": {"interstitial": {"fill": 0, "latency": -4}}})";
    std::vector<std::string> lines;
    // The sink holds a reference to lines, so it is removed before lines goes out of scope. Each
    // view is copied into a string to outlast the call.
    const int sink = Log::AddSink([&](std::string_view l) { lines.emplace_back(l); });
    Log::SetStdout(false);
    const AdSettings fromBad = AdSettings::LoadOrDefaults(bad);
    const AdSettings fromMissing = AdSettings::LoadOrDefaults((dir / "ph-no-such.json").string());
    Log::SetStdout(true);
    Log::RemoveSink(sink);
    std::filesystem::remove(bad);

    EXPECT_TRUE(fromBad == AdSettings()) << "nothing of a bad file is applied";
    EXPECT_TRUE(fromMissing == AdSettings());
    // Stops the test before the indexing below if a line is missing. The order of the two lines
    // follows the order of the two loads.
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_NE(lines[0].find("ph-ads-settings-bad.json: primary.interstitial.latency"),
              std::string::npos)
        << lines[0];
    EXPECT_NE(lines[1].find("ph-no-such.json"), std::string::npos) << lines[1];
}

struct OverrideCase {
    const char* text;
    const char* errorPart;  // nullptr when the override applies
};

TEST(AdSettings, OverridesApplyOneKeyOrChangeNothing) {
    // A row that applies must pick a value different from the default, because the loop checks
    // just that something changed. The refused numbers include nan, which no range comparison
    // accepts, and 1e400, which is too large for a double.
    const OverrideCase cases[] = {
        {"primary.interstitial.fill=0", nullptr},
        {" secondary.rewarded.completes = false ", nullptr},
        {"primary.initLatency=2.5", nullptr},
        {"primary.interstitial.fill=2", "expected a number in [0, 1], got '2'"},
        {"primary.interstitial.fill=abc", "expected a number in [0, 1], got 'abc'"},
        {"primary.interstitial.latency=nan", "expected a number in [0, 600]"},
        {"primary.interstitial.latency=1e400", "expected a number in [0, 600]"},
        {"primary.interstitial.fill", "expected key=value"},
        {"primary.fill=1", "unknown key 'primary.fill'"},
        {"tertiary.interstitial.fill=1", "unknown key 'tertiary.interstitial.fill'"},
        {"primary.interstitial.completes=1", "expected true or false, got '1'"},
    };
    for (const OverrideCase& c : cases) {
        SCOPED_TRACE(c.text);
        // Fresh settings for each row, so an earlier override cannot hide or imitate a change.
        AdSettings s;
        std::string error;
        const bool applied = s.ApplyOverride(c.text, error);
        EXPECT_EQ(applied, c.errorPart == nullptr);
        if (c.errorPart) {
            EXPECT_NE(error.find(c.errorPart), std::string::npos) << error;
            EXPECT_TRUE(s == AdSettings()) << "a refused override changes nothing";
        } else {
            EXPECT_FALSE(s == AdSettings());
        }
    }
    // Checks what the loop does not: that the key reaches the field it names.
    AdSettings s;
    std::string error;
    ASSERT_TRUE(s.ApplyOverride("primary.interstitial.fill=0", error));
    EXPECT_EQ(s.primary.interstitial.fillRate, 0.0);
    ASSERT_TRUE(s.ApplyOverride("secondary.rewarded.completes=false", error));
    EXPECT_FALSE(s.secondary.rewarded.completesAtEnd);
}

}  // namespace
}  // namespace ph
