// StringTable.h -- one language's translations of the interface's English texts, keyed by the
// English text itself, with formats for texts that carry numbers or other texts.
#pragma once

#include <cstddef>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace ph {

// Read from a JSON object of "English text": "translation" (content/strings/<language>.json).
// A key holding placeholders {0} to {9} is a format: "Up to {0} characters" matches the shown
// text "Up to 16 characters", and the translation gets the matched part put back into its own
// placeholder. A matched part is itself shown through the table ("{0}. {1}" turns "1. Open the
// fridge" into "1. " and the translation of "Open the fridge"). Exact entries win over formats;
// among formats the one with the most fixed text is tried first. Lookups are const and safe from
// any thread.
class StringTable {
public:
    // The result of one lookup: what to show, and whether every part with letters in it found a
    // translation (texts without letters, "00:00" or "+", need none).
    struct Lookup {
        std::string text;
        bool complete = false;
    };

    // Parses a table; nullopt with `error` saying what is wrong (not an object, a value that is
    // not text, a format with two placeholders side by side or a placeholder the key lacks).
    static std::optional<StringTable> Parse(std::string_view json, std::string& error);

    // The exact translation of `english`, or nullptr.
    const std::string* Find(std::string_view english) const;
    Lookup Translate(std::string_view english) const;

    std::size_t size() const { return m_exact.size() + m_formats.size(); }
    bool empty() const { return size() == 0; }
    // Every key, exact entries and formats, in sorted order.
    std::vector<std::string> Keys() const;

    // True when the text holds an ASCII letter: texts without one are shown as they stand.
    static bool HasLetters(std::string_view text);

private:
    struct Format {
        std::string key;
        std::vector<std::string> literals;  // one more than the slots: before, between, after
        std::vector<int> slots;             // placeholder number of each gap
        std::string translation;
        std::size_t fixedChars = 0;
    };
    bool Match(const Format& f, std::string_view text, std::vector<std::string_view>& parts) const;
    Lookup Translate(std::string_view english, int depth) const;

    std::map<std::string, std::string, std::less<>> m_exact;
    std::vector<Format> m_formats;
};

}  // namespace ph
