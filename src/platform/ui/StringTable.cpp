// StringTable.cpp -- reading a language's table, exact lookups and format matching.
#include "platform/ui/StringTable.h"

#include <algorithm>

#include <nlohmann/json.hpp>

namespace ph {
namespace {

// Turns English interface texts into another language, by exact lookup first and by formats with
// numbered gaps second. Parse checks and splits each key once, so later lookups can rely on two
// rules: a format has one more literal than slots, and its key and translation use the same
// placeholder numbers. Translate asks Find, then tries Match on the formats in their sorted order,
// and sends the matched parts through itself again one level deeper.
constexpr int kMaxNesting = 4;  // a part shown through the table, shown through it again...

// Splits a key into its fixed parts and placeholder numbers; false when it is not a usable format.
bool SplitFormat(std::string_view key, std::vector<std::string>& literals,
                 std::vector<int>& slots) {
    // The list starts with one empty literal, which keeps it one longer than the slots. Slots are
    // only appended to, so the caller must pass an empty list.
    literals.assign(1, std::string());
    for (size_t i = 0; i < key.size(); ++i) {
        // A placeholder is exactly one digit in braces; "{10}" or a lone "{" stays fixed text. The
        // length test comes first so that both reads ahead stay inside the key.
        if (key[i] == '{' && i + 2 < key.size() && key[i + 1] >= '0' && key[i + 1] <= '9' &&
            key[i + 2] == '}') {
            if (!slots.empty() && literals.back().empty()) return false;  // "{0}{1}" is ambiguous
            slots.push_back(key[i + 1] - '0');
            literals.emplace_back();
            i += 2;
        } else {
            literals.back() += key[i];
        }
    }
    return true;
}

bool HoldsPlaceholder(std::string_view text, int slot) {
    // The mark has room for one digit, so slot must be 0 to 9; the closing zero ends the C string
    // that find reads.
    const char mark[4] = {'{', char('0' + slot), '}', 0};
    return text.find(mark) != std::string_view::npos;
}

}  // namespace

bool StringTable::HasLetters(std::string_view text) {
    return std::any_of(text.begin(), text.end(),
                       [](char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); });
}

std::optional<StringTable> StringTable::Parse(std::string_view text, std::string& error) {
    // With exceptions switched off, broken JSON comes back as a discarded value, which the next
    // test catches.
    nlohmann::json doc = nlohmann::json::parse(text, nullptr, false);
    if (doc.is_discarded() || !doc.is_object()) {
        error = "not a JSON object of texts";
        return std::nullopt;
    }
    StringTable table;
    for (auto& [key, value] : doc.items()) {
        if (!value.is_string()) {
            error = "\"" + key + "\": the translation is not text";
            return std::nullopt;
        }
        const std::string& translation = value.get_ref<const std::string&>();
        Format f;
        if (!SplitFormat(key, f.literals, f.slots)) {
            error = "\"" + key + "\": two placeholders side by side";
            return std::nullopt;
        }
        if (f.slots.empty()) {
            table.m_exact.emplace(key, translation);
            continue;
        }
        for (int slot : f.slots) {
            if (!HoldsPlaceholder(translation, slot)) {
                error = "\"" + key + "\": the translation drops {" + std::to_string(slot) + "}";
                return std::nullopt;
            }
        }
        // The reverse check: a placeholder only the translation has would make Translate read an
        // unfilled Lookup and show nothing in that place.
        for (size_t i = 0; i + 2 < translation.size(); ++i) {
            const char d = translation[i + 1];
            if (translation[i] == '{' && d >= '0' && d <= '9' && translation[i + 2] == '}' &&
                std::find(f.slots.begin(), f.slots.end(), d - '0') == f.slots.end()) {
                error = "\"" + key + "\": the translation has {" + std::string(1, d) +
                        "}, the text has not";
                return std::nullopt;
            }
        }
        f.key = key;
        f.translation = translation;
        // "Up to {0} characters" has literals of 6 and 11 bytes, so fixedChars is 17.
        for (const std::string& l : f.literals) f.fixedChars += l.size();
        table.m_formats.push_back(std::move(f));
    }
    // Translate takes the first format that matches, so the 17 fixed bytes of "Up to {0}
    // characters" must come before the 2 of "{0}. {1}". Equal counts keep the order they were
    // added in.
    std::stable_sort(table.m_formats.begin(), table.m_formats.end(),
                     [](const Format& a, const Format& b) { return a.fixedChars > b.fixedChars; });
    return table;
}

const std::string* StringTable::Find(std::string_view english) const {
    auto it = m_exact.find(english);
    return it == m_exact.end() ? nullptr : &it->second;
}

std::vector<std::string> StringTable::Keys() const {
    std::vector<std::string> keys;
    for (const auto& [key, value] : m_exact) keys.push_back(key);
    for (const Format& f : m_formats) keys.push_back(f.key);
    std::sort(keys.begin(), keys.end());
    return keys;
}

// Each placeholder takes at least one character; the earliest place the next fixed part fits is
// tried first.
bool StringTable::Match(const Format& f, std::string_view text,
                        std::vector<std::string_view>& parts) const {
    const std::string& head = f.literals.front();
    const std::string& tail = f.literals.back();
    // Keeps head and tail from overlapping and the substr calls below in range. "Up to 16
    // characters" has 19 bytes and needs at least 17 + 1.
    if (text.size() < f.fixedChars + f.slots.size()) return false;
    if (text.substr(0, head.size()) != head) return false;
    if (text.substr(text.size() - tail.size()) != tail) return false;
    const size_t end = text.size() - tail.size();
    parts.assign(f.slots.size(), {});
    // Fills the gap `slot` starting at `pos`, then recurses for the rest. For "{0}. {1}" and "1.
    // Open the fridge", ". " is found at 1, so part 0 is "1"; the last gap runs from 3 to the end,
    // 18.
    std::function<bool(size_t, size_t)> from = [&](size_t slot, size_t pos) {
        if (slot + 1 == f.slots.size()) {
            if (end <= pos) return false;
            parts[slot] = text.substr(pos, end - pos);
            return true;
        }
        const std::string& next = f.literals[slot + 1];
        // Searching from pos + 1 leaves the gap at least one character. If the later gaps fail,
        // the next place is tried.
        for (size_t q = text.find(next, pos + 1); q != std::string_view::npos && q < end;
             q = text.find(next, q + 1)) {
            parts[slot] = text.substr(pos, q - pos);
            if (from(slot + 1, q + next.size())) return true;
        }
        return false;
    };
    return from(0, head.size());
}

StringTable::Lookup StringTable::Translate(std::string_view english) const {
    return Translate(english, 0);
}

StringTable::Lookup StringTable::Translate(std::string_view english, int depth) const {
    if (const std::string* exact = Find(english)) return {*exact, true};
    if (depth < kMaxNesting) {
        std::vector<std::string_view> parts;
        for (const Format& f : m_formats) {
            if (!Match(f, english, parts)) continue;
            // One pass over the translation, so a part holding "{1}" is never replaced again.
            std::vector<Lookup> shown(10);
            Lookup out{std::string(), true};
            for (size_t i = 0; i < f.slots.size(); ++i) {
                // Parts come in the key's order, shown is indexed by placeholder number: for "{1}
                // of {0}" the first part lands in shown[1]. This lets a translation reorder or
                // repeat its placeholders.
                shown[size_t(f.slots[i])] = Translate(parts[i], depth + 1);
                out.complete = out.complete && shown[size_t(f.slots[i])].complete;
            }
            const std::string& t = f.translation;
            for (size_t i = 0; i < t.size(); ++i) {
                if (t[i] == '{' && i + 2 < t.size() && t[i + 1] >= '0' && t[i + 1] <= '9' &&
                    t[i + 2] == '}') {
                    out.text += shown[size_t(t[i + 1] - '0')].text;
                    i += 2;
                } else {
                    out.text += t[i];
                }
            }
            return out;
        }
    }
    // Reached when nothing matched or the nesting limit was hit: the English stays, and counts as
    // complete only if it has no letters.
    return {std::string(english), !HasLetters(english)};
}

}  // namespace ph
