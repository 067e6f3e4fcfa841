// AnalyticsEvent.cpp -- validation and text form of analytics events.
#include "platform/analytics/AnalyticsEvent.h"

#include <nlohmann/json.hpp>

#include <array>
#include <charconv>
#include <cmath>

namespace ph {
namespace {

// Builds, checks and prints a single event. The factories merely fill in fields, so an event
// counts as usable once Validate has returned an empty text. ToLine depends on that, because its
// JSON quoting throws on text that is not UTF-8. Both conversions between a status and its word go
// through this table; the enum value is the index, so the order here must match the enumerators of
// ProgressionStatus.
constexpr std::array<std::string_view, 3> kStatusNames{"start", "complete", "fail"};

// Strict UTF-8 check: no overlong forms, no surrogates, nothing above U+10FFFF.
bool IsUtf8(std::string_view s) {
    std::size_t i = 0;
    while (i < s.size()) {
        const auto c = static_cast<unsigned char>(s[i]);
        std::size_t extra = 0;
        std::uint32_t cp = 0;
        if (c < 0x80) {
            ++i;
            continue;
        }
        if ((c & 0xe0) == 0xc0) {
            extra = 1;
            cp = c & 0x1f;
        } else if ((c & 0xf0) == 0xe0) {
            extra = 2;
            cp = c & 0x0f;
        } else if ((c & 0xf8) == 0xf0) {
            extra = 3;
            cp = c & 0x07;
        } else {
            return false;
        }
        // i + extra is the index of the last byte of this character, so it must lie inside the
        // text before the loop reads ahead.
        if (i + extra >= s.size()) return false;  // cut off before its continuation bytes
        for (std::size_t k = 1; k <= extra; ++k) {
            const auto d = static_cast<unsigned char>(s[i + k]);
            if ((d & 0xc0) != 0x80) return false;
            cp = (cp << 6) | (d & 0x3f);
        }
        // Smallest code point for each count of continuation bytes; anything lower is an overlong
        // form. C3 A9 gives 3, then (3 << 6) | 0x29 = 0xE9, which is accepted; C0 80 gives 0,
        // below 0x80, and is refused.
        constexpr std::uint32_t kMinimum[] = {0, 0x80, 0x800, 0x10000};
        if (cp < kMinimum[extra] || cp > 0x10ffff || (cp >= 0xd800 && cp <= 0xdfff)) return false;
        i += extra + 1;
    }
    return true;
}

std::string CheckText(std::string_view text, const char* what) {
    if (text.empty()) return std::string(what) + " is empty";
    if (text.size() > AnalyticsEvent::kMaxTextBytes) {
        return std::string(what) + " is longer than 256 bytes";
    }
    // NUL is valid UTF-8, so the next check would let it pass.
    if (text.find('\0') != std::string_view::npos) return std::string(what) + " holds a NUL byte";
    if (!IsUtf8(text)) return std::string(what) + " is not UTF-8";
    return {};
}

std::string Quote(const std::string& text) {
    return nlohmann::json(text).dump();
}

}  // namespace

// The creation time and the sequence stay 0 here and in Progression; neither factory checks its
// arguments.
AnalyticsEvent AnalyticsEvent::Design(std::string_view id, std::optional<float> value) {
    AnalyticsEvent e;
    e.kind = Kind::Design;
    e.id = std::string(id);
    e.value = value;
    return e;
}

AnalyticsEvent AnalyticsEvent::Progression(ProgressionStatus status,
                                           std::vector<std::string> texts) {
    AnalyticsEvent e;
    e.kind = Kind::Progression;
    e.status = status;
    e.texts = std::move(texts);
    return e;
}

// Looks just at the fields of the event's own kind and returns the first problem found.
std::string AnalyticsEvent::Validate() const {
    if (kind == Kind::Design) {
        if (value && !std::isfinite(*value)) return "design value is not a finite number";
        return CheckText(id, "design id");
    }
    if (static_cast<std::size_t>(status) >= kStatusNames.size()) return "unknown status";
    if (texts.empty() || texts.size() > kMaxProgressionTexts) {
        return "a progression event needs one to three texts";
    }
    for (const std::string& t : texts) {
        if (std::string bad = CheckText(t, "progression text"); !bad.empty()) return bad;
    }
    return {};
}

std::string AnalyticsEvent::ToLine() const {
    if (kind == Kind::Design) {
        std::string line = "design " + Quote(id);
        if (value) {
            char buffer[32];
            // Writes the shortest digits that read back as the same float, whatever the locale:
            // 4.0f becomes "4". The buffer holds the longest such form, so the result code is not
            // tested.
            const auto result = std::to_chars(buffer, buffer + sizeof(buffer), *value);
            line += " " + std::string(buffer, result.ptr);
        }
        return line;
    }
    std::string line = "progression " + std::string(ToString(status));
    for (const std::string& t : texts) line += " " + Quote(t);
    return line;
}

std::string_view ToString(ProgressionStatus status) {
    const auto i = static_cast<std::size_t>(status);
    return i < kStatusNames.size() ? kStatusNames[i] : std::string_view("?");
}

std::optional<ProgressionStatus> ProgressionStatusFromString(std::string_view text) {
    for (std::size_t i = 0; i < kStatusNames.size(); ++i) {
        if (kStatusNames[i] == text) return static_cast<ProgressionStatus>(i);
    }
    return std::nullopt;
}

}  // namespace ph
