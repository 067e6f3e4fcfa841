// Utf8.cpp -- UTF-8 decoding with replacement of invalid sequences, and encoding.
#include "platform/render/Utf8.h"

namespace ph {
namespace {

bool IsContinuation(unsigned char b) {
    return (b & 0xC0) == 0x80;
}

// Length of the sequence a lead byte starts and the allowed range of the byte after it, which
// is what rules out overlong forms, surrogates and values past U+10FFFF.
struct LeadInfo {
    int length;  // 0 for a byte that cannot start a sequence
    unsigned char secondMin;
    unsigned char secondMax;
};

LeadInfo ClassifyLead(unsigned char b) {
    if (b < 0x80) return {1, 0, 0};
    if (b < 0xC2) return {0, 0, 0};  // continuation byte, or overlong C0/C1
    if (b < 0xE0) return {2, 0x80, 0xBF};
    if (b == 0xE0) return {3, 0xA0, 0xBF};
    if (b == 0xED) return {3, 0x80, 0x9F};  // would encode a surrogate above 0x9F
    if (b < 0xF0) return {3, 0x80, 0xBF};
    if (b == 0xF0) return {4, 0x90, 0xBF};
    if (b < 0xF4) return {4, 0x80, 0xBF};
    if (b == 0xF4) return {4, 0x80, 0x8F};  // above 0x8F would pass U+10FFFF
    return {0, 0, 0};
}

}  // namespace

Utf8Char DecodeUtf8(std::string_view text, std::size_t byteOffset) {
    if (byteOffset >= text.size()) return {0, 0};
    const auto* bytes = reinterpret_cast<const unsigned char*>(text.data()) + byteOffset;
    const std::size_t available = text.size() - byteOffset;
    const unsigned char lead = bytes[0];
    const LeadInfo info = ClassifyLead(lead);
    if (info.length == 1) return {lead, 1};
    if (info.length == 0) return {kReplacementCharacter, 1};

    static constexpr unsigned char kLeadMask[5] = {0, 0, 0x1F, 0x0F, 0x07};
    char32_t cp = lead & kLeadMask[info.length];
    for (int i = 1; i < info.length; ++i) {
        if (static_cast<std::size_t>(i) >= available)
            return {kReplacementCharacter, std::size_t(i)};
        const unsigned char b = bytes[i];
        const bool ok = i == 1 ? (b >= info.secondMin && b <= info.secondMax) : IsContinuation(b);
        if (!ok) return {kReplacementCharacter, std::size_t(i)};
        cp = (cp << 6) | (b & 0x3F);
    }
    return {cp, std::size_t(info.length)};
}

std::u32string DecodeUtf8String(std::string_view text) {
    std::u32string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size();) {
        Utf8Char c = DecodeUtf8(text, i);
        out.push_back(c.codepoint);
        i += c.length;
    }
    return out;
}

void AppendUtf8(std::string& out, char32_t cp) {
    if (cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) cp = kReplacementCharacter;
    if (cp < 0x80) {
        out.push_back(char(cp));
    } else if (cp < 0x800) {
        out.push_back(char(0xC0 | (cp >> 6)));
        out.push_back(char(0x80 | (cp & 0x3F)));
    } else if (cp < 0x10000) {
        out.push_back(char(0xE0 | (cp >> 12)));
        out.push_back(char(0x80 | ((cp >> 6) & 0x3F)));
        out.push_back(char(0x80 | (cp & 0x3F)));
    } else {
        out.push_back(char(0xF0 | (cp >> 18)));
        out.push_back(char(0x80 | ((cp >> 12) & 0x3F)));
        out.push_back(char(0x80 | ((cp >> 6) & 0x3F)));
        out.push_back(char(0x80 | (cp & 0x3F)));
    }
}

std::size_t PreviousUtf8Offset(std::string_view text, std::size_t byteOffset) {
    if (byteOffset > text.size()) byteOffset = text.size();
    if (byteOffset == 0) return 0;
    std::size_t i = byteOffset - 1;
    for (int steps = 0; steps < 3 && i > 0; ++steps) {
        if (!IsContinuation(static_cast<unsigned char>(text[i]))) break;
        --i;
    }
    // A lone continuation byte is a code point of its own (one U+FFFD), so the step back only
    // stands when decoding from there ends exactly at byteOffset.
    if (i + DecodeUtf8(text, i).length == byteOffset) return i;
    return byteOffset - 1;
}

}  // namespace ph
