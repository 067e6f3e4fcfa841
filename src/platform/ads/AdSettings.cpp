// AdSettings.cpp -- the key table of the ad settings, the JSON reader and the override parser.
#include "platform/ads/AdSettings.h"

#include "platform/core/Log.h"

#include <nlohmann/json.hpp>

#include <charconv>
#include <cmath>
#include <fstream>
#include <sstream>
#include <variant>
#include <vector>

namespace ph {
namespace {

// Turns dotted keys into fields of AdSettings and checks each value before storing it. A JSON
// document is flattened into keys such as primary.rewarded.fill, and an override arrives as one
// such key; both go through Store, which asks Resolve for the field and its range from the tables
// below. Parse fills a fresh object and ApplyOverride a copy, so a refused value never leaves the
// caller with a half-changed result. LoadOrDefaults adds the file reading and falls back to the
// constructor's defaults.
constexpr std::size_t kMaxFileBytes = 1 << 20;

// Leaves fillRate, loadErrorRate and completesAtEnd at their member defaults: 1, 0 and true.
AdFormatSettings MakeFormat(double latency, double duration, double closeDelay, double retry) {
    AdFormatSettings f;
    f.latencySeconds = latency;
    f.durationSeconds = duration;
    f.closeDelaySeconds = closeDelay;
    f.retrySeconds = retry;
    return f;
}

// One numeric key of a format with its inclusive range. The member pointer names a field without
// an object, so one table serves all six pairs of network and format.
struct NumberField {
    std::string_view key;
    double AdFormatSettings::*member;
    double min;
    double max;
};
constexpr NumberField kFormatNumbers[] = {
    {"latency", &AdFormatSettings::latencySeconds, 0.0, 600.0},
    {"fill", &AdFormatSettings::fillRate, 0.0, 1.0},
    {"error", &AdFormatSettings::loadErrorRate, 0.0, 1.0},
    {"duration", &AdFormatSettings::durationSeconds, 0.0, 3600.0},
    {"closeDelay", &AdFormatSettings::closeDelaySeconds, 0.0, 3600.0},
    {"retry", &AdFormatSettings::retrySeconds, 0.1, 3600.0},
};
struct BoolField {
    std::string_view key;
    bool AdFormatSettings::*member;
};
constexpr BoolField kFormatBools[] = {{"completes", &AdFormatSettings::completesAtEnd}};

constexpr std::string_view kInitLatencyKey = "initLatency";
constexpr double kInitLatencyMax = 600.0;

struct FormatField {
    std::string_view key;
    AdFormatSettings AdNetworkSettings::*member;
};
constexpr FormatField kFormats[] = {
    {"interstitial", &AdNetworkSettings::interstitial},
    {"rewarded", &AdNetworkSettings::rewarded},
    {"banner", &AdNetworkSettings::banner},
};
struct NetworkField {
    std::string_view key;
    AdNetworkSettings AdSettings::*member;
};
constexpr NetworkField kNetworks[] = {
    {"primary", &AdSettings::primary},
    {"secondary", &AdSettings::secondary},
};

// A settings value found by its dotted key: a number with its range, or a switch.
struct Slot {
    // Resolve sets exactly one of number and flag, and Store tests flag first. Both point into the
    // AdSettings given to Resolve, so a Slot is valid only while that object lives.
    double* number = nullptr;
    bool* flag = nullptr;
    double min = 0.0;
    double max = 0.0;
};

// Returns a pointer to the row inside the table, or null when no row has the key. The cast gives
// both returns the same type, which the deduced auto* needs.
template <typename Table>
auto* FindRow(const Table& table, std::string_view key) {
    for (const auto& row : table) {
        if (row.key == key) return &row;
    }
    return static_cast<decltype(&table[0])>(nullptr);
}

std::vector<std::string_view> SplitKey(std::string_view key) {
    std::vector<std::string_view> parts;
    std::size_t start = 0;
    while (true) {
        const std::size_t dot = key.find('.', start);
        // On the last part dot is npos, and substr cuts the overlong count to what is left. Empty
        // parts are kept, so "primary..fill" gives three parts and the empty one matches no table
        // row.
        parts.push_back(key.substr(start, dot - start));
        if (dot == std::string_view::npos) break;
        start = dot + 1;
    }
    return parts;
}

// Walks the tables part by part. Two parts can only be a network and initLatency; three are
// network, format and field, so "primary.banner.retry" gives the address of
// primary.banner.retrySeconds with the range 0.1 to 3600.
std::optional<Slot> Resolve(AdSettings& s, std::string_view key) {
    const std::vector<std::string_view> parts = SplitKey(key);
    if (parts.size() < 2 || parts.size() > 3) return std::nullopt;
    const NetworkField* net = FindRow(kNetworks, parts[0]);
    if (!net) return std::nullopt;
    AdNetworkSettings& network = s.*(net->member);
    if (parts.size() == 2) {
        if (parts[1] != kInitLatencyKey) return std::nullopt;
        return Slot{&network.initLatencySeconds, nullptr, 0.0, kInitLatencyMax};
    }
    const FormatField* fmt = FindRow(kFormats, parts[1]);
    if (!fmt) return std::nullopt;
    AdFormatSettings& format = network.*(fmt->member);
    if (const NumberField* n = FindRow(kFormatNumbers, parts[2])) {
        return Slot{&(format.*(n->member)), nullptr, n->min, n->max};
    }
    if (const BoolField* b = FindRow(kFormatBools, parts[2])) {
        return Slot{nullptr, &(format.*(b->member)), 0.0, 0.0};
    }
    return std::nullopt;
}

std::string RangeText(const Slot& slot) {
    std::ostringstream out;
    out << "a number in [" << slot.min << ", " << slot.max << "]";
    return out.str();
}

// Stores value into the slot for key; returns the reason it cannot, or an empty text.
std::string Store(AdSettings& s, std::string_view key, std::variant<double, bool> value,
                  std::string_view shown) {
    const std::optional<Slot> slot = Resolve(s, key);
    if (!slot) return "unknown key '" + std::string(key) + "'";
    if (slot->flag) {
        if (!std::holds_alternative<bool>(value)) {
            return std::string(key) + ": expected true or false, got " + std::string(shown);
        }
        *slot->flag = std::get<bool>(value);
        return {};
    }
    const double* number = std::get_if<double>(&value);
    // NaN compares false with both bounds and would slip through the range tests alone, hence
    // isfinite. Callers use NaN to mark a value that is neither a number nor a switch.
    if (!number || !std::isfinite(*number) || *number < slot->min || *number > slot->max) {
        return std::string(key) + ": expected " + RangeText(*slot) + ", got " + std::string(shown);
    }
    *slot->number = *number;
    return {};
}

std::string Shown(const nlohmann::json& v) {
    std::string text = v.dump();
    // A longer text becomes its first 37 bytes plus three dots, 40 in all.
    if (text.size() > 40) text = text.substr(0, 37) + "...";
    return text;
}

// Walks a document of at most two levels of objects under the root and stores every leaf.
std::string StoreDocument(AdSettings& s, const nlohmann::json& root) {
    if (!root.is_object()) return "expected a JSON object at the top";
    for (const auto& [netKey, net] : root.items()) {
        // Notes are skipped before the key lookup, so they may hold any JSON value.
        if (netKey.starts_with('_')) continue;
        if (!FindRow(kNetworks, netKey)) return "unknown key '" + netKey + "'";
        if (!net.is_object()) return netKey + ": expected an object";
        for (const auto& [key, value] : net.items()) {
            if (key.starts_with('_')) continue;
            std::vector<std::pair<std::string, const nlohmann::json*>> leaves;
            if (value.is_object()) {
                if (!FindRow(kFormats, key)) return "unknown key '" + netKey + "." + key + "'";
                for (const auto& [leafKey, leaf] : value.items()) {
                    if (!leafKey.starts_with('_')) {
                        leaves.emplace_back(netKey + "." + key + "." + leafKey, &leaf);
                    }
                }
            } else {
                // A plain value gets a two-part key, so "interstitial": 5 under primary is refused
                // by Store as unknown key 'primary.interstitial'.
                leaves.emplace_back(netKey + "." + key, &value);
            }
            for (const auto& [path, leaf] : leaves) {
                // Starts as NaN so that null, a string or an array reaches Store as a value that
                // neither a number field nor a switch accepts.
                std::variant<double, bool> v = std::nan("");
                if (leaf->is_boolean()) {
                    v = leaf->get<bool>();
                } else if (leaf->is_number()) {
                    v = leaf->get<double>();
                }
                if (std::string bad = Store(s, path, v, Shown(*leaf)); !bad.empty()) return bad;
            }
        }
    }
    return {};
}

std::string_view Trim(std::string_view t) {
    while (!t.empty() && (t.front() == ' ' || t.front() == '\t')) t.remove_prefix(1);
    while (!t.empty() && (t.back() == ' ' || t.back() == '\t')) t.remove_suffix(1);
    return t;
}

std::variant<double, bool> ParseOverrideValue(std::string_view text) {
    if (text == "true") return true;
    if (text == "false") return false;
    double number = 0.0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), number);
    // The whole text must be consumed: "5s" stops at the s and becomes NaN, which Store refuses.
    // Empty text ends the same way.
    if (ec != std::errc() || end != text.data() + text.size()) return std::nan("");
    return number;
}

}  // namespace

AdSettings::AdSettings() {
    primary.initLatencySeconds = 0.3;
    // The arguments are latency, duration, close delay and retry: this ad loads in 0.8 s, plays
    // for 5 s and can be closed after 2 s.
    primary.interstitial = MakeFormat(0.8, 5.0, 2.0, 5.0);
    primary.rewarded = MakeFormat(1.2, 15.0, 0.0, 5.0);
    primary.banner = MakeFormat(0.5, 0.0, 0.0, 10.0);
    secondary.initLatencySeconds = 0.5;
    secondary.interstitial = MakeFormat(1.0, 5.0, 2.0, 5.0);
    secondary.rewarded = MakeFormat(1.5, 15.0, 0.0, 5.0);
    secondary.banner = MakeFormat(0.7, 0.0, 0.0, 10.0);
}

const AdNetworkSettings& AdSettings::Network(AdNetworkId network) const {
    return network == AdNetworkId::Primary ? primary : secondary;
}

const AdFormatSettings& AdSettings::Format(AdNetworkId network, AdFormat format) const {
    const AdNetworkSettings& n = Network(network);
    switch (format) {
        case AdFormat::Interstitial: return n.interstitial;
        case AdFormat::Rewarded: return n.rewarded;
        // Banner leaves the switch for the return below, which also covers a value outside the
        // enum.
        case AdFormat::Banner: break;
    }
    return n.banner;
}

std::optional<AdSettings> AdSettings::Parse(std::string_view jsonText, std::string_view source,
                                            std::string& error) {
    // With exceptions turned off, a syntax error gives a discarded value instead of a throw.
    const nlohmann::json root = nlohmann::json::parse(jsonText, nullptr, false);
    if (root.is_discarded()) {
        error = std::string(source) + ": not valid JSON";
        return std::nullopt;
    }
    AdSettings settings;
    if (std::string bad = StoreDocument(settings, root); !bad.empty()) {
        error = std::string(source) + ": " + bad;
        return std::nullopt;
    }
    return settings;
}

AdSettings AdSettings::LoadOrDefaults(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    if (!file) {
        Log::Warning("ads: settings file " + path + " cannot be read; using the built-in defaults");
        return AdSettings();
    }
    // Asks for one byte over the limit, so a file of exactly 1 MiB passes and a longer one is
    // noticed without reading the rest.
    std::string text(kMaxFileBytes + 1, '\0');
    file.read(text.data(), static_cast<std::streamsize>(text.size()));
    // A short read is the normal case; gcount tells how many bytes really arrived.
    text.resize(static_cast<std::size_t>(file.gcount()));
    if (text.size() > kMaxFileBytes) {
        Log::Error("ads: " + path + ": larger than 1 MiB; using the built-in defaults");
        return AdSettings();
    }
    std::string error;
    std::optional<AdSettings> settings = Parse(text, path, error);
    if (!settings) {
        Log::Error("ads: " + error + "; using the built-in defaults");
        return AdSettings();
    }
    return *settings;
}

bool AdSettings::ApplyOverride(std::string_view keyValue, std::string& error) {
    // Splits at the first '='; a second one stays in the value, which then fails to parse.
    const std::size_t eq = keyValue.find('=');
    if (eq == std::string_view::npos) {
        error = "ads override '" + std::string(keyValue) + "': expected key=value";
        return false;
    }
    const std::string_view key = Trim(keyValue.substr(0, eq));
    const std::string_view valueText = Trim(keyValue.substr(eq + 1));
    AdSettings changed = *this;
    if (std::string bad =
            Store(changed, key, ParseOverrideValue(valueText), "'" + std::string(valueText) + "'");
        !bad.empty()) {
        error = "ads override '" + std::string(keyValue) + "': " + bad;
        return false;
    }
    *this = changed;
    return true;
}

}  // namespace ph
