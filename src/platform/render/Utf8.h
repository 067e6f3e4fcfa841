// Utf8.h -- UTF-8 decoding and encoding that never reads past the end of the text.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace ph {

inline constexpr char32_t kReplacementCharacter = 0xFFFD;

// One decoded code point and how many bytes of the text it used.
struct Utf8Char {
    char32_t codepoint = 0;
    std::size_t length = 0;  // bytes consumed; 0 only at or past the end of the text
};

// Decodes the code point starting at byteOffset. An invalid or truncated sequence, an overlong
// form, a surrogate or a value above U+10FFFF yields U+FFFD and consumes the longest invalid
// prefix (at least one byte), so decoding always advances and resynchronises on the next lead
// byte. Returns length 0 when byteOffset >= text.size().
Utf8Char DecodeUtf8(std::string_view text, std::size_t byteOffset);

// Decodes the whole text, replacing invalid sequences with U+FFFD.
std::u32string DecodeUtf8String(std::string_view text);

// Appends the UTF-8 form of a code point; surrogates and values above U+10FFFF append U+FFFD.
void AppendUtf8(std::string& out, char32_t codepoint);

// The byte offset of the code point that ends at byteOffset (for caret moves and backspace),
// with the same boundaries DecodeUtf8 uses for invalid bytes. Returns 0 at the start.
std::size_t PreviousUtf8Offset(std::string_view text, std::size_t byteOffset);

}  // namespace ph
