// TextLocale.h -- the language and the text size the interface is shown in, for one run.
#pragma once

#include <deque>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/ui/StringTable.h"

namespace ph {

class Text;

// Texts are written in English everywhere (scene content, code, scripts and logs read them so);
// what a Text element shows is its text through the current language's table, at its font size
// times the text scale. Main thread only. One per engine run (Engine::RunState).
class TextLocale {
public:
    // The languages the game has: code and name (in that language), English first.
    struct Language {
        std::string_view code;
        std::string_view name;
    };
    static std::span<const Language> Languages();
    static bool Known(std::string_view code);

    // The current engine's (or, without an engine, the process's) locale.
    static TextLocale& Current();

    // Switches to a language by code, reading <contentDir>/strings/<code>.json (English needs no
    // table). An unknown code, a missing or broken table leaves English in place, with one log
    // line naming the file and the fault (once a run: asking again for that language is refused
    // quietly); false then.
    bool SetLanguage(std::string_view code, const std::string& contentDir);
    const std::string& language() const { return m_language; }
    const StringTable& table() const { return m_table; }

    // Multiplies every interface text's font size (1 normal; Large is kLargeTextScale).
    void SetTextScale(float scale) { m_textScale = scale; }
    float textScale() const { return m_textScale; }

    // The text a Text element shows now. The view stays valid until the language changes or the
    // next BeginFrame.
    std::string_view Shown(const Text& text);
    // The same for any English text (`translate` off shows it as it stands).
    std::string_view Shown(std::string_view english, bool translate = true);
    // Forgets last frame's formatted texts; the draw list calls it before it views any.
    void BeginFrame();

    // The device's preferred languages, most wanted first, as the window reports them (language
    // codes such as "de" or "es-MX"); none headless. Process-wide: it is a fact of the device.
    static void SetSystemLanguages(std::vector<std::string> codes);
    // The first game language among the device's, else English.
    static std::string SystemLanguage();

private:
    std::string m_language = "en";
    std::string m_failed;  // the language whose table could not be read this run
    StringTable m_table;
    float m_textScale = 1;
    std::deque<std::string> m_formatted;  // texts made by formats this frame (stable addresses)
};

inline constexpr float kLargeTextScale = 1.25f;

}  // namespace ph
