// AnalyticsEventTests.cpp -- event checks and the exact dump text of the game's events.
#include "platform/analytics/AnalyticsEvent.h"

#include <gtest/gtest.h>

#include <limits>

namespace ph {
namespace {

// Builds events through the Design and Progression factories and checks the two answers they give:
// Validate(), which returns an empty text for a usable event and the problem otherwise, and
// ToLine(), the one-line dump. The table in this first test pins exact lines: 4.0f prints as 4,
// 0.1f as 0.1, an event without a value prints no number, and trailing colons and spaces stay. The
// second test covers the refusals and the values just inside the limits.
TEST(AnalyticsEvent, DumpLinesKeepEveryTextExactly) {
    const struct {
        AnalyticsEvent event;
        const char* line;
    } cases[] = {
        {AnalyticsEvent::Design("Level Completed:", 4.0f), R"(design "Level Completed:" 4)"},
        {AnalyticsEvent::Design("Main Menu"), R"(design "Main Menu")"},
        {AnalyticsEvent::Design("Level Fail", 0.1f), R"(design "Level Fail" 0.1)"},
        {AnalyticsEvent::Progression(ProgressionStatus::Complete, {"Next Button For Level ", "5"}),
         R"(progression complete "Next Button For Level " "5")"},
        {AnalyticsEvent::Progression(ProgressionStatus::Start, {"Game Paused"}),
         R"(progression start "Game Paused")"},
        {AnalyticsEvent::Progression(ProgressionStatus::Fail, {"a", "b", "c"}),
         R"(progression fail "a" "b" "c")"},
        {AnalyticsEvent::Design("quote \" and\nnewline"), R"(design "quote \" and\nnewline")"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line);
        EXPECT_EQ(c.event.Validate(), "");
        EXPECT_EQ(c.event.ToLine(), c.line);
    }
}

// Bad input still builds an event; the problem shows when Validate() is asked. The NUL case passes
// length 3 because a plain C string would end after the "a". The bytes c0 af spell a slash in two
// bytes, which UTF-8 allows only in one.
TEST(AnalyticsEvent, EventsThatCannotBeSentAsTheyAreAreRefused) {
    const struct {
        const char* behaviour;
        AnalyticsEvent event;
        const char* problem;
    } cases[] = {
        {"an empty design id", AnalyticsEvent::Design(""), "design id is empty"},
        {"a design id over the limit", AnalyticsEvent::Design(std::string(257, 'x')),
         "longer than 256 bytes"},
        {"a NUL inside an id", AnalyticsEvent::Design(std::string("a\0b", 3)), "NUL"},
        {"bytes that are not UTF-8", AnalyticsEvent::Design("caf\xe9"), "not UTF-8"},
        {"a cut-off UTF-8 sequence", AnalyticsEvent::Design("caf\xc3"), "not UTF-8"},
        {"an overlong UTF-8 form", AnalyticsEvent::Design("\xc0\xaf"), "not UTF-8"},
        {"a value that is not finite",
         AnalyticsEvent::Design("x", std::numeric_limits<float>::infinity()), "finite"},
        {"a progression with no text", AnalyticsEvent::Progression(ProgressionStatus::Start, {}),
         "one to three texts"},
        {"a progression with four texts",
         AnalyticsEvent::Progression(ProgressionStatus::Start, {"a", "b", "c", "d"}),
         "one to three texts"},
        {"an empty progression text",
         AnalyticsEvent::Progression(ProgressionStatus::Start, {"a", ""}), "text is empty"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.behaviour);
        // The problem is a fragment of the message, so the words around it may change. An event
        // wrongly accepted returns an empty text, holds no fragment and fails here too.
        EXPECT_NE(c.event.Validate().find(c.problem), std::string::npos) << c.event.Validate();
    }
    // The limit is inclusive: 256 bytes pass, 257 in the table do not.
    EXPECT_EQ(AnalyticsEvent::Design(std::string(256, 'x')).Validate(), "");
    EXPECT_EQ(AnalyticsEvent::Design("caf\xc3\xa9 \xf0\x9f\x8e\xae").Validate(), "");
}

}  // namespace
}  // namespace ph
