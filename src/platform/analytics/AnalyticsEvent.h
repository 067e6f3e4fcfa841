// AnalyticsEvent.h -- one analytics event: a design event or a progression event.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace ph {

enum class ProgressionStatus { Start, Complete, Fail };

// A design event (an id, optionally a value) or a progression event (a status and one to three
// texts). Texts are kept byte for byte, trailing blanks and punctuation included.
struct AnalyticsEvent {
    enum class Kind { Design, Progression };

    static constexpr std::size_t kMaxTextBytes = 256;
    static constexpr std::size_t kMaxProgressionTexts = 3;

    Kind kind = Kind::Design;
    std::string id;                                       // design events
    std::optional<float> value;                           // design events, when given
    ProgressionStatus status = ProgressionStatus::Start;  // progression events
    std::vector<std::string> texts;                       // progression events, 1 to 3
    double createdUnixSeconds = 0.0;                      // wall-clock time of the call
    std::int64_t sequence = 0;                            // queue order, set by the queue

    static AnalyticsEvent Design(std::string_view id, std::optional<float> value = {});
    static AnalyticsEvent Progression(ProgressionStatus status, std::vector<std::string> texts);

    // Checks the event can be queued and sent as it is; returns the problem, or an empty text.
    // [Limit: ids and texts 1..256 bytes of UTF-8 without NUL; 1..3 progression texts]
    std::string Validate() const;
    // One line of the "analytics dump" text, e.g.  design "Level Completed:" 4  or
    // progression complete "Next Button For Level " "5". Texts are quoted with JSON escapes.
    std::string ToLine() const;
};

std::string_view ToString(ProgressionStatus status);  // "start", "complete", "fail"
std::optional<ProgressionStatus> ProgressionStatusFromString(std::string_view text);

}  // namespace ph
