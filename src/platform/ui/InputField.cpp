// InputField.cpp -- editing the name field, UTF-8 checked.
#include "platform/ui/InputField.h"

#include "platform/core/GameObject.h"
#include "platform/ui/Text.h"

namespace ph {
namespace {

// Length of the UTF-8 sequence starting at s[i] (0 when invalid), with its code point.
size_t SequenceLength(std::string_view s, size_t i, uint32_t& cp) {
    // Where char is signed, bytes from 0x80 up would be negative and pass the ASCII test below,
    // hence the cast.
    auto b = [&](size_t k) { return static_cast<unsigned char>(s[k]); };
    unsigned char c = b(i);
    size_t n;
    if (c < 0x80) {
        cp = c;
        return 1;
    }
    if ((c & 0xE0) == 0xC0)
        n = 2, cp = c & 0x1F;
    else if ((c & 0xF0) == 0xE0)
        n = 3, cp = c & 0x0F;
    else if ((c & 0xF8) == 0xF0)
        n = 4, cp = c & 0x07;
    else
        return 0;
    // Must come before the loop, which reads all n bytes; a sequence cut off by the end of s is
    // invalid.
    if (i + n > s.size()) return 0;
    // Each continuation byte adds six bits: C3 A9 starts with cp = 3 and ends as 0xE9.
    for (size_t k = 1; k < n; ++k) {
        if ((b(i + k) & 0xC0) != 0x80) return 0;
        cp = (cp << 6) | (b(i + k) & 0x3F);
    }
    // Overlong forms, surrogates and values past U+10FFFF are not valid UTF-8.
    if ((n == 2 && cp < 0x80) || (n == 3 && cp < 0x800) || (n == 4 && cp < 0x10000) ||
        (cp >= 0xD800 && cp <= 0xDFFF) || cp > 0x10FFFF)
        return 0;
    return n;
}

bool IsControl(uint32_t cp) {
    return cp < 0x20 || (cp >= 0x7F && cp < 0xA0) || cp == 0x2028 || cp == 0x2029;
}

}  // namespace

bool IsValidUtf8(std::string_view s) {
    for (size_t i = 0; i < s.size();) {
        uint32_t cp;
        size_t n = SequenceLength(s, i, cp);
        if (!n) return false;
        i += n;
    }
    return true;
}

size_t Utf8Length(std::string_view s) {
    size_t count = 0;
    for (size_t i = 0; i < s.size();) {
        uint32_t cp;
        size_t n = SequenceLength(s, i, cp);
        // An invalid byte counts as one character, which also keeps the loop moving forward.
        i += n ? n : 1;
        ++count;
    }
    return count;
}

// Stops at the first invalid byte even when maxChars isn't reached, so the result is always valid
// UTF-8.
std::string TruncateUtf8(std::string_view s, size_t maxChars) {
    size_t i = 0, count = 0;
    while (i < s.size() && count < maxChars) {
        uint32_t cp;
        size_t n = SequenceLength(s, i, cp);
        if (!n) break;
        i += n;
        ++count;
    }
    return std::string(s.substr(0, i));
}

void InputField::Describe(TypeBuilder<InputField>& t) {
    t.Field("textComponent", &InputField::textComponent);
    t.Field("placeholder", &InputField::placeholder);
    t.Field("characterLimit", &InputField::characterLimit);
    t.Field("text", &InputField::text);
    t.Operation("Focus", &InputField::Focus);
    t.Operation("Blur", &InputField::Blur);
    t.Operation("Backspace", &InputField::Backspace);
    t.Operation("InsertText", &InputField::TypeText);
}

void InputField::Start() {
    Mirror();
}

size_t InputField::Length() const {
    return Utf8Length(text);
}

// Refused characters are skipped, not treated as the end of the input, and what fits is kept. With
// limit 16 and 15 characters present, "ab" adds only "a" and returns false. A limit of zero or
// less means none.
bool InputField::InsertText(std::string_view utf8) {
    bool clean = true;
    size_t limit = characterLimit > 0 ? static_cast<size_t>(characterLimit) : SIZE_MAX;
    size_t length = Length();
    for (size_t i = 0; i < utf8.size();) {
        uint32_t cp;
        size_t n = SequenceLength(utf8, i, cp);
        if (!n) {  // not UTF-8: refuse this byte
            clean = false;
            // Skipping a single byte lets decoding resume at the next valid lead byte.
            ++i;
            continue;
        }
        if (IsControl(cp)) {
            clean = false;
        } else if (length >= limit) {
            clean = false;
        } else {
            text.append(utf8.substr(i, n));
            ++length;
        }
        i += n;
    }
    Mirror();
    return clean;
}

void InputField::Backspace() {
    if (text.empty()) return;
    // Steps back over continuation bytes (10xxxxxx) to the lead byte, so a two-byte character goes
    // whole. A separate combining accent counts as its own character.
    size_t i = text.size() - 1;
    while (i > 0 && (static_cast<unsigned char>(text[i]) & 0xC0) == 0x80) --i;
    text.erase(i);
    Mirror();
}

// The limit and control filter apply here too, but refusals aren't reported. The argument must not
// view text itself, which is cleared first.
void InputField::SetText(std::string_view utf8) {
    text.clear();
    InsertText(utf8);
}

void InputField::Focus() {
    m_focused = true;
}
void InputField::Blur() {
    m_focused = false;
}

// Must run after each change to text, or the label and placeholder go stale. Either reference may
// be unset.
void InputField::Mirror() {
    if (Text* t = textComponent.Get()) t->text = text;
    if (GameObject* p = placeholder.Get()) p->SetActive(text.empty());
}

}  // namespace ph
