// AnalyticsSettings.h -- keys, collector address and upload limits of the analytics client.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace ph {

// Settings of the analytics client, read from content/analytics/settings.json and then from the
// environment (PH_ANALYTICS_GAME_KEY, PH_ANALYTICS_SECRET_KEY, PH_ANALYTICS_COLLECTOR_URL, which
// win over the file). Keys and the address are settings only, never written into code. The
// secret key is never logged, printed or sent: uploads carry an HMAC-SHA-256 signature of their
// body made with it. JSON keys are given after each field.
struct AnalyticsSettings {
    std::string gameKey;       // "gameKey": identifies the game to the collector [Limit: one line]
    std::string secretKey;     // "secretKey": signs uploads; empty sends them unsigned
    std::string collectorUrl;  // "collectorUrl": http(s) address; empty keeps events queued
    int batchSize = 50;        // "batchSize": events per upload [1, 1000]
    double flushIntervalSeconds = 5.0;   // "flushIntervalSeconds": wait after an upload emptied
                                         // the queue, unless a full batch is queued [0, 3600]
    double retryInitialSeconds = 2.0;    // "retryInitialSeconds": first back-off [0.01, 3600]
    double retryMaxSeconds = 300.0;      // "retryMaxSeconds": back-off cap, doubling stops here
                                         // [retryInitialSeconds, 86400]
    int maxQueuedEvents = 100000;        // "maxQueuedEvents": beyond it the oldest are dropped
                                         // [10, 10000000]
    double requestTimeoutSeconds = 5.0;  // "requestTimeoutSeconds": one upload [0.1, 60]

    bool operator==(const AnalyticsSettings&) const = default;

    // Checks ranges; returns the first problem (never quoting a key), or an empty text.
    std::string Validate() const;
    // Reads a settings document; keys starting with '_' are notes. Any unknown key, wrong type
    // or bad value fails the whole document: returns empty and sets error, naming source and key.
    static std::optional<AnalyticsSettings> Parse(std::string_view jsonText,
                                                  std::string_view source, std::string& error);
    // Reads path (a missing file gives the defaults; a bad one is logged and gives the
    // defaults), then applies the environment variables.
    static AnalyticsSettings Load(const std::string& path);
    // Replaces keys and address by the environment variables that are set.
    void ApplyEnvironment();
    // One line for logs: the address and whether the keys are set; never a key itself.
    std::string Describe() const;
};

}  // namespace ph
