// TextLocale.cpp -- switching languages, the shown form of texts, the device's languages.
#include "platform/ui/TextLocale.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <fstream>
#include <mutex>
#include <sstream>

#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/ui/Text.h"

namespace ph {
namespace {

// Keeps the interface's current language and hands out the text to draw for each English one.
// SetLanguage replaces the table, falling back to English when a load fails; Shown then reads that
// table and stores the texts built from formats in m_formatted, which BeginFrame empties. The
// device's language list is separate from a run's locale: it is process-wide and guarded by a
// mutex.
constexpr std::array<TextLocale::Language, 3> kLanguages = {{
    {"en", "English"},
    {"de", "Deutsch"},
    {"es", "Espa\u00f1ol"},
}};

std::mutex g_systemMutex;
std::vector<std::string> g_systemLanguages;

}  // namespace

std::span<const TextLocale::Language> TextLocale::Languages() {
    return kLanguages;
}

bool TextLocale::Known(std::string_view code) {
    return std::any_of(kLanguages.begin(), kLanguages.end(),
                       [&](const Language& l) { return l.code == code; });
}

TextLocale& TextLocale::Current() {
    return Engine::CurrentRunState<TextLocale>();
}

bool TextLocale::SetLanguage(std::string_view code, const std::string& contentDir) {
    // These texts were built from the old table, so they go before it is replaced; views handed
    // out earlier end here.
    m_formatted.clear();
    if (code == "en" || !Known(code)) {
        m_language = "en";
        m_table = StringTable();
        if (code != "en")
            Log::Warning("language \"" + std::string(code) + "\" is not known; using en");
        return code == "en";
    }
    if (code == m_failed) return false;  // said once this run; the fault is in the content
    const std::string path = contentDir + "/strings/" + std::string(code) + ".json";
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    if (in) text << in.rdbuf();
    std::string error = in ? std::string() : "cannot be read";
    // An unopened file skips Parse, so `error` keeps the "cannot be read" set above; otherwise
    // Parse fills it in.
    std::optional<StringTable> table =
        in ? StringTable::Parse(text.str(), error) : std::optional<StringTable>();
    if (!table) {
        Log::Warning("strings " + path + ": " + error + "; using en");
        m_failed = std::string(code);
        m_language = "en";
        m_table = StringTable();
        return false;
    }
    m_language = std::string(code);
    m_table = std::move(*table);
    return true;
}

std::string_view TextLocale::Shown(const Text& text) {
    return Shown(text.text, text.translate);
}

std::string_view TextLocale::Shown(std::string_view english, bool translate) {
    if (!translate || m_table.empty() || !StringTable::HasLetters(english)) return english;
    // Asked before Translate because the view can then point into the table itself, with no copy
    // to store.
    if (const std::string* exact = m_table.Find(english)) return *exact;
    StringTable::Lookup lookup = m_table.Translate(english);
    // Nothing changed, so the caller's own text is returned and m_formatted does not grow.
    if (lookup.text == english) return english;
    // Appending to a deque does not move its elements, so views returned earlier in the frame stay
    // valid.
    return m_formatted.emplace_back(std::move(lookup.text));
}

void TextLocale::BeginFrame() {
    m_formatted.clear();
}

void TextLocale::SetSystemLanguages(std::vector<std::string> codes) {
    std::lock_guard lock(g_systemMutex);
    g_systemLanguages = std::move(codes);
}

std::string TextLocale::SystemLanguage() {
    std::lock_guard lock(g_systemMutex);
    // The first known language wins: with "fr-CA" then "es-MX", "fr" is not in kLanguages, so the
    // result is "es".
    for (const std::string& code : g_systemLanguages) {
        // "de-AT", "es_MX", "ES": the language part, in small letters.
        std::string base = code.substr(0, code.find_first_of("-_"));
        std::transform(base.begin(), base.end(), base.begin(),
                       [](unsigned char c) { return char(std::tolower(c)); });
        if (Known(base)) return base;
    }
    return "en";
}

}  // namespace ph
