// AnalyticsSettings.cpp -- the key table, JSON reader and environment overrides of the analytics
// settings.
#include "platform/analytics/AnalyticsSettings.h"

#include "platform/core/Log.h"

#include <nlohmann/json.hpp>

#include <cmath>
#include <cstdlib>
#include <fstream>
#include <sstream>

namespace ph {
namespace {

// Reads the analytics settings from a JSON file and lets environment variables override the text
// ones. Three tables tie each key to a struct member, and the numeric ones also to its range;
// Store and Validate both work from them, so a new setting of these types needs just a member and
// a row. Load passes the file to Parse, which stores each value and then validates the whole. A
// file that fails anywhere is dropped entirely in favour of the defaults, never applied in part.
constexpr std::size_t kMaxFileBytes = 1 << 20;

struct TextField {
    std::string_view key;
    std::string AnalyticsSettings::*member;
    const char* environment;
};
constexpr TextField kTexts[] = {
    {"gameKey", &AnalyticsSettings::gameKey, "PH_ANALYTICS_GAME_KEY"},
    {"secretKey", &AnalyticsSettings::secretKey, "PH_ANALYTICS_SECRET_KEY"},
    {"collectorUrl", &AnalyticsSettings::collectorUrl, "PH_ANALYTICS_COLLECTOR_URL"},
};

struct IntField {
    std::string_view key;
    int AnalyticsSettings::*member;
    int min;
    int max;
};
constexpr IntField kInts[] = {
    {"batchSize", &AnalyticsSettings::batchSize, 1, 1000},
    {"maxQueuedEvents", &AnalyticsSettings::maxQueuedEvents, 10, 10000000},
};

struct NumberField {
    std::string_view key;
    double AnalyticsSettings::*member;
    double min;
    double max;
};
constexpr NumberField kNumbers[] = {
    {"flushIntervalSeconds", &AnalyticsSettings::flushIntervalSeconds, 0.0, 3600.0},
    {"retryInitialSeconds", &AnalyticsSettings::retryInitialSeconds, 0.01, 3600.0},
    {"retryMaxSeconds", &AnalyticsSettings::retryMaxSeconds, 0.01, 86400.0},
    {"requestTimeoutSeconds", &AnalyticsSettings::requestTimeoutSeconds, 0.1, 60.0},
};

// The null pointer is cast to the row pointer type because the deduced return type must be the
// same in both returns.
template <typename Table>
auto* FindRow(const Table& table, std::string_view key) {
    for (const auto& row : table) {
        if (row.key == key) return &row;
    }
    return static_cast<decltype(&table[0])>(nullptr);
}

// Streams print six significant digits by default, so the upper bound 10000000 appears as 1e+07.
std::string Range(double min, double max) {
    std::ostringstream out;
    out << "[" << min << ", " << max << "]";
    return out.str();
}

// Stores one document value; returns the problem, or an empty text. Text values are never
// quoted back: one of them is the secret.
std::string Store(AnalyticsSettings& s, const std::string& key, const nlohmann::json& v) {
    if (const TextField* t = FindRow(kTexts, key)) {
        if (!v.is_string()) return key + ": expected a text";
        s.*(t->member) = v.get<std::string>();
        return {};
    }
    if (const IntField* i = FindRow(kInts, key)) {
        if (!v.is_number_integer()) return key + ": expected a whole number";
        // Compared as long long before narrowing, so a large number cannot wrap into range as an
        // int. 20.0 does not get this far, because JSON holds it as a floating-point number.
        const auto n = v.get<long long>();
        if (n < i->min || n > i->max) {
            return key + ": expected a whole number in " + Range(i->min, i->max);
        }
        s.*(i->member) = static_cast<int>(n);
        return {};
    }
    if (const NumberField* n = FindRow(kNumbers, key)) {
        if (!v.is_number()) return key + ": expected a number";
        // The range is not tested here; Validate does that once Parse has stored all the keys.
        s.*(n->member) = v.get<double>();
        return {};
    }
    return "unknown key '" + key + "'";
}

// The length 3 is given explicitly because the set includes a NUL, at which a plain literal would
// end.
bool IsOneLine(const std::string& text) {
    return text.find_first_of(std::string_view("\r\n\0", 3)) == std::string::npos;
}

}  // namespace

std::string AnalyticsSettings::Validate() const {
    for (const IntField& f : kInts) {
        const int v = this->*(f.member);
        if (v < f.min || v > f.max) {
            return std::string(f.key) + ": expected a whole number in " + Range(f.min, f.max);
        }
    }
    for (const NumberField& f : kNumbers) {
        const double v = this->*(f.member);
        // NaN compares false with both bounds, so it needs the separate finiteness test. The
        // bounds themselves are allowed.
        if (!std::isfinite(v) || v < f.min || v > f.max) {
            return std::string(f.key) + ": expected a number in " + Range(f.min, f.max);
        }
    }
    // Each value can be within its own range and the pair still be wrong: an initial 10 with a
    // maximum of 5 is refused, equal values pass.
    if (retryMaxSeconds < retryInitialSeconds) {
        return "retryMaxSeconds: expected at least retryInitialSeconds";
    }
    if (!IsOneLine(gameKey)) return "gameKey: expected one line of text";
    return {};
}

std::optional<AnalyticsSettings> AnalyticsSettings::Parse(std::string_view jsonText,
                                                          std::string_view source,
                                                          std::string& error) {
    // With exceptions turned off, malformed text comes back as a discarded value, which the next
    // test catches.
    const nlohmann::json root = nlohmann::json::parse(jsonText, nullptr, false);
    if (root.is_discarded() || !root.is_object()) {
        error = std::string(source) + ": expected a JSON object";
        return std::nullopt;
    }
    AnalyticsSettings s;
    for (const auto& [key, value] : root.items()) {
        // Keys with a leading underscore may hold any value; other unknown keys fail the whole
        // document.
        if (key.starts_with('_')) continue;
        if (std::string bad = Store(s, key, value); !bad.empty()) {
            error = std::string(source) + ": " + bad;
            return std::nullopt;
        }
    }
    if (std::string bad = s.Validate(); !bad.empty()) {
        error = std::string(source) + ": " + bad;
        return std::nullopt;
    }
    return s;
}

AnalyticsSettings AnalyticsSettings::Load(const std::string& path) {
    AnalyticsSettings s;
    std::ifstream file(path, std::ios::binary);
    if (file) {
        // One byte more than the limit is requested, so an oversized file shows without being read
        // in full: 1048576 bytes pass, while anything longer yields 1048577 and is refused.
        std::string text(kMaxFileBytes + 1, '\0');
        file.read(text.data(), static_cast<std::streamsize>(text.size()));
        text.resize(static_cast<std::size_t>(file.gcount()));
        std::string error;
        std::optional<AnalyticsSettings> parsed;
        if (text.size() > kMaxFileBytes) {
            error = path + ": larger than 1 MiB";
        } else {
            parsed = Parse(text, path, error);
        }
        if (parsed) {
            s = *parsed;
        } else {
            Log::Error("analytics: " + error + "; using the built-in defaults");
        }
    }
    // Runs last so that the environment wins over the file, and also applies when the file is
    // missing or rejected. A missing file is not logged.
    s.ApplyEnvironment();
    return s;
}

// An unset variable leaves its member alone; one that is set but empty clears it.
void AnalyticsSettings::ApplyEnvironment() {
    for (const TextField& t : kTexts) {
        if (const char* value = std::getenv(t.environment)) this->*(t.member) = value;
    }
}

// Tells only whether the address and keys are present, never their contents, so the secret does
// not reach whoever prints this.
std::string AnalyticsSettings::Describe() const {
    return std::string("collector ") + (collectorUrl.empty() ? "none" : "set") + ", game key " +
           (gameKey.empty() ? "not set" : "set") + ", secret key " +
           (secretKey.empty() ? "not set" : "set") + ", batch " + std::to_string(batchSize);
}

}  // namespace ph
