// Utf8Tests.cpp -- UTF-8 decoding, replacement of invalid input, encoding and stepping back.
#include "platform/render/Utf8.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "CaseNames.h"

namespace ph {
namespace {

using test::PrintTo;

// Both sides are counted strings rather than C strings, so a row can hold a NUL byte as long as it
// gives the length itself.
struct DecodeCase {
    const char* what;
    std::string bytes;
    std::u32string expected;
};

class Utf8Decode : public testing::TestWithParam<DecodeCase> {};

TEST_P(Utf8Decode, DecodesOrReplaces) {
    const DecodeCase& c = GetParam();
    EXPECT_EQ(DecodeUtf8String(c.bytes), c.expected) << c.what;
}

constexpr char32_t R = kReplacementCharacter;

// The replacement counts follow one rule: the longest start of a sequence that could still have
// become valid is replaced as a unit, and decoding goes on at the next byte. E2 82 is a good start
// of a three-byte form, so it gives one replacement. E0 80 is not, since E0 needs A0..BF next, so
// E0, 80 and AF give one each.
INSTANTIATE_TEST_SUITE_P(
    Cases, Utf8Decode,
    testing::Values(
        DecodeCase{"plain ASCII passes through", "Go!", U"Go!"},
        DecodeCase{"two-byte Latin-1 letter", "\xC3\xA9t\xC3\xA9", U"\u00E9t\u00E9"},
        DecodeCase{"Latin Extended-A letter", "\xC5\x81\xC3\xB3\xC5\xBA", U"\u0141\u00F3\u017A"},
        DecodeCase{"three-byte euro sign", "\xE2\x82\xAC", U"\u20AC"},
        DecodeCase{"four-byte emoji", "\xF0\x9F\x98\x80", U"\U0001F600"},
        DecodeCase{"lone continuation byte is one replacement", "a\x80z", {U'a', R, U'z'}},
        DecodeCase{"overlong two-byte form is rejected byte by byte", "\xC0\xAF", {R, R}},
        DecodeCase{"overlong three-byte form is rejected", "\xE0\x80\xAF", {R, R, R}},
        DecodeCase{"UTF-16 surrogate is rejected", "\xED\xA0\x80", {R, R, R}},
        DecodeCase{"value above U+10FFFF is rejected", "\xF4\x90\x80\x80", {R, R, R, R}},
        DecodeCase{"bytes F5..FF never start a sequence", "\xF5\xFF", {R, R}},
        DecodeCase{
            "sequence cut short by the end is one replacement", "ok\xE2\x82", {U'o', U'k', R}},
        DecodeCase{"sequence cut short by a new lead resynchronises",
                   "\xE2\x82"
                   "A",
                   {R, U'A'}},
        DecodeCase{"four-byte lead alone at the end", "\xF0", {R}},
        DecodeCase{"embedded NUL is a character", std::string("a\0b", 3),
                   std::u32string(U"a\0b", 3)}),
    test::CaseName<DecodeCase>);

TEST(Utf8, DecodeNeverReadsPastTheView) {
    // The view stops inside a three-byte sequence; the byte after it must not be consumed.
    const std::string storage = "\xE2\x82\xAC";
    // The third byte is still in memory behind the view and would complete the euro sign, so a
    // decoder that looks past the end returns U+20AC here and fails.
    std::string_view cut(storage.data(), 2);
    Utf8Char c = DecodeUtf8(cut, 0);
    EXPECT_EQ(c.codepoint, kReplacementCharacter);
    EXPECT_EQ(c.length, 2u);
    // At or beyond the end the length is 0, so a loop that advances by length has to check for the
    // end itself or it would never stop.
    EXPECT_EQ(DecodeUtf8(cut, 2).length, 0u);
    EXPECT_EQ(DecodeUtf8(cut, 99).length, 0u);
}

// The values cover each encoded length from one to four bytes, including the highest code point.
// U+FFFD is among them because a replacement character that was really in the text must survive as
// itself.
TEST(Utf8, EncodeRoundTripsEveryKindOfCodePoint) {
    for (char32_t cp : {U'A', U'\u00FF', U'\u0100', U'\u017F', U'\u20AC', U'\uFFFD', U'\U0001F600',
                        U'\U0010FFFF'}) {
        std::string s;
        AppendUtf8(s, cp);
        EXPECT_EQ(DecodeUtf8String(s), std::u32string(1, cp)) << std::hex << unsigned(cp);
    }
}

TEST(Utf8, EncodeReplacesValuesThatAreNotCharacters) {
    // These are the first and last surrogates and the first value past the Unicode range. Written
    // out as they are, they would give bytes that the decoder above rejects.
    for (char32_t cp : {char32_t(0xD800), char32_t(0xDFFF), char32_t(0x110000)}) {
        std::string s;
        AppendUtf8(s, cp);
        EXPECT_EQ(s, "\xEF\xBF\xBD");
    }
}

TEST(Utf8, PreviousOffsetStepsOverWholeCodePoints) {
    const std::string text =
        "a\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80"
        "b";  // a é € 😀 b
    std::vector<std::size_t> starts;
    // The loop ends only because each step returns a smaller offset. The characters take 1, 2, 3,
    // 4 and 1 bytes, so walking back from 11 must visit 10, 6, 3, 1 and 0.
    for (std::size_t at = text.size(); at > 0;) {
        at = PreviousUtf8Offset(text, at);
        starts.push_back(at);
    }
    EXPECT_EQ(starts, (std::vector<std::size_t>{10, 6, 3, 1, 0}));
}

// Stepping back must not swallow continuation bytes that have no lead byte before them, so it
// matches the decoder, which makes each of them one character. At offset 0 it stays at 0 instead
// of wrapping round.
TEST(Utf8, PreviousOffsetTreatsStrayContinuationBytesAsTheirOwnCharacters) {
    const std::string text = "a\x80\x80";
    EXPECT_EQ(PreviousUtf8Offset(text, 3), 2u);
    EXPECT_EQ(PreviousUtf8Offset(text, 2), 1u);
    EXPECT_EQ(PreviousUtf8Offset(text, 1), 0u);
    EXPECT_EQ(PreviousUtf8Offset(text, 0), 0u);
}

}  // namespace
}  // namespace ph
