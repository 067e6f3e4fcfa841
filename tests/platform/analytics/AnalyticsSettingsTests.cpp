// AnalyticsSettingsTests.cpp -- the analytics settings file, environment keys, and no secret
// ever shown.
#include "platform/analytics/AnalyticsSettings.h"

#include "platform/core/Log.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

namespace ph {
namespace {

// Checks how analytics settings come about: Parse turns a JSON text into settings or an error, and
// Load reads a file, lets environment variables override it and falls back to the defaults when
// the file is missing. Errors and Describe() are searched for key texts, which must not appear in
// them. The shipped settings file is found through this helper, where PH_SOURCE_DIR, if set, wins
// over the directory compiled in.
std::string SourceDir() {
    const char* dir = std::getenv("PH_SOURCE_DIR");
    return dir ? dir : PH_ANALYTICS_TEST_SOURCE_DIR;
}

// A marker text placed in the file or the environment; finding it in an error or a description
// means a key leaked.
constexpr const char* kSettingsSecret = "s3cr3t-never-shown";

TEST(AnalyticsSettings, TheShippedFileHoldsTheDefaultsAndNoKeys) {
    const std::string path = SourceDir() + "/content/analytics/settings.json";
    std::ifstream file(path);
    ASSERT_TRUE(file) << path;
    const std::string text((std::istreambuf_iterator<char>(file)), {});
    std::string error;
    const std::optional<AnalyticsSettings> s = AnalyticsSettings::Parse(text, path, error);
    ASSERT_TRUE(s) << error;
    EXPECT_TRUE(*s == AnalyticsSettings());
    // Equality with the defaults would still hold if a default carried a key, so both fields are
    // checked for emptiness as well.
    EXPECT_TRUE(s->secretKey.empty());
    EXPECT_TRUE(s->collectorUrl.empty());
}

// One bad entry rejects the whole document, even beside valid ones. In the last case the secret
// itself is valid and the timeout of 0 fails, so the error must name the timeout without quoting
// its neighbour. The retry case fails because the cap of 5 lies below the start of 10.
TEST(AnalyticsSettings, ABadDocumentFailsWholeAndNeverQuotesAText) {
    const struct {
        const char* behaviour;
        std::string json;
        const char* problem;
    } cases[] = {
        {"not JSON", "{", "expected a JSON object"},
        {"an unknown key", R"({"colectorUrl": "http://x"})", "unknown key 'colectorUrl'"},
        {"a secret that is not a text", R"({"secretKey": 12})", "secretKey: expected a text"},
        {"a batch size of zero", R"({"batchSize": 0})", "batchSize: expected a whole number"},
        {"a fractional batch size", R"({"batchSize": 2.5})", "batchSize: expected a whole"},
        {"a cap below the back-off start", R"({"retryInitialSeconds": 10, "retryMaxSeconds": 5})",
         "retryMaxSeconds"},
        {"a game key over two lines", R"({"gameKey": "a\r\nX-Other: b"})", "gameKey"},
        {"a bad value next to the secret",
         std::string(R"({"secretKey": ")") + kSettingsSecret + R"(", "requestTimeoutSeconds": 0})",
         "requestTimeoutSeconds"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.behaviour);
        std::string error;
        EXPECT_FALSE(AnalyticsSettings::Parse(c.json, "settings.json", error));
        EXPECT_NE(error.find(c.problem), std::string::npos) << error;
        EXPECT_EQ(error.find(kSettingsSecret), std::string::npos);
    }
}

TEST(AnalyticsSettings, EnvironmentKeysWinOverTheFileAndDescribeHidesThem) {
    const auto path = std::filesystem::temp_directory_path() / "ph-analytics-settings.json";
    std::ofstream(path)
        << R"({"gameKey": "from-file", "secretKey": "file-secret", "batchSize": 7})";
    ::setenv("PH_ANALYTICS_SECRET_KEY", kSettingsSecret, 1);
    ::setenv("PH_ANALYTICS_COLLECTOR_URL", "http://127.0.0.1:9/collect", 1);
    // The variables must be set during this call and are removed right after it, so that later
    // tests in the same process do not pick them up.
    const AnalyticsSettings s = AnalyticsSettings::Load(path.string());
    ::unsetenv("PH_ANALYTICS_SECRET_KEY");
    ::unsetenv("PH_ANALYTICS_COLLECTOR_URL");
    std::filesystem::remove(path);

    EXPECT_EQ(s.gameKey, "from-file");
    EXPECT_EQ(s.secretKey, kSettingsSecret);
    EXPECT_EQ(s.collectorUrl, "http://127.0.0.1:9/collect");
    // No variable was set for the batch size or the game key, so both keep the file's values.
    EXPECT_EQ(s.batchSize, 7);
    const std::string shown = s.Describe();
    EXPECT_EQ(shown.find(kSettingsSecret), std::string::npos);
    // The game key is hidden too; the description only says that a secret key is set.
    EXPECT_EQ(shown.find("from-file"), std::string::npos);
    EXPECT_NE(shown.find("secret key set"), std::string::npos) << shown;
}

TEST(AnalyticsSettings, AMissingFileGivesTheDefaultsSilently) {
    std::vector<std::string> lines;
    const int sink = Log::AddSink([&](std::string_view l) { lines.emplace_back(l); });
    const AnalyticsSettings s = AnalyticsSettings::Load("/nonexistent/ph/settings.json");
    // The sink holds a reference to lines, so it is removed before that vector goes away.
    Log::RemoveSink(sink);
    EXPECT_TRUE(s == AnalyticsSettings());
    EXPECT_TRUE(lines.empty());
}

}  // namespace
}  // namespace ph
