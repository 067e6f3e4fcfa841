// AdSettings.h -- latency, fill and playback settings of the two simulated ad networks.
#pragma once

#include "platform/ads/AdTypes.h"

#include <optional>
#include <string>
#include <string_view>

namespace ph {

// How one format of one network behaves. Keys in content/ads/networks.json and in overrides are
// given after each field.
struct AdFormatSettings {
    double latencySeconds = 1.0;     // "latency": request to loaded or failed, unscaled s [0, 600]
    double fillRate = 1.0;           // "fill": chance a load without error yields an ad [0, 1]
    double loadErrorRate = 0.0;      // "error": chance a load fails with a load error [0, 1]
    double durationSeconds = 15.0;   // "duration": full-screen ad length, unscaled s [0, 3600]
    double closeDelaySeconds = 0.0;  // "closeDelay": interstitial close control after, s [0, 3600]
    bool completesAtEnd = true;      // "completes": at the countdown's end the ad counts as
                                     // watched to the end and closes; false waits at zero for
                                     // Complete() or Close()
    double retrySeconds = 5.0;       // "retry": banners and secondary placements load again this
                                     // long after a failed load, s [0.1, 3600]

    bool operator==(const AdFormatSettings&) const = default;
};

struct AdNetworkSettings {
    double initLatencySeconds = 0.3;  // "initLatency": initialise to ready, unscaled s [0, 600]
    AdFormatSettings interstitial;
    AdFormatSettings rewarded;
    AdFormatSettings banner;

    bool operator==(const AdNetworkSettings&) const = default;
};

// Settings of both networks. Defaults make every ad load within about a second and always fill,
// so the game's ads work with no settings file at all.
struct AdSettings {
    AdNetworkSettings primary;
    AdNetworkSettings secondary;

    AdSettings();  // the built-in defaults, the same values as content/ads/networks.json
    bool operator==(const AdSettings&) const = default;

    const AdNetworkSettings& Network(AdNetworkId network) const;
    const AdFormatSettings& Format(AdNetworkId network, AdFormat format) const;

    // Reads a settings document: {"primary": {"initLatency": 0.3, "interstitial": {"fill": 1,
    // ...}, ...}, "secondary": {...}}. Missing keys keep their defaults; keys starting with '_'
    // are notes and ignored. Any unknown key, wrong type or out-of-range value fails the whole
    // document: returns empty and sets error to a message naming source and key.
    static std::optional<AdSettings> Parse(std::string_view jsonText, std::string_view source,
                                           std::string& error);
    // Reads the file at path; on any error logs it and returns the built-in defaults.
    static AdSettings LoadOrDefaults(const std::string& path);

    // Applies one "network.format.key=value" or "network.initLatency=value" override, e.g.
    // "primary.interstitial.fill=0". On a bad key or value returns false, sets error and
    // changes nothing.
    bool ApplyOverride(std::string_view keyValue, std::string& error);
};

}  // namespace ph
