// TextFitTests.cpp -- every panel of every scene laid out in each language at both text sizes: no
// text may leave its box, every player-facing text has a translation, the font has every letter.
#include <fstream>
#include <map>
#include <set>
#include <sstream>

#include "MenuFixture.h"
#include "level/FirstHints.h"
#include "level/GamePlayHandler.h"
#include "level/Subtitles.h"
#include "level/UIManager.h"
#include "platform/content/Content.h"
#include "platform/render/FontAtlas.h"
#include "platform/render/TextLayout.h"
#include "platform/render/Utf8.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/StringTable.h"
#include "platform/ui/Text.h"
#include "platform/ui/TextLocale.h"
#include "platform/ui/UiLayout.h"
#include "services/RewardedVideoControl.h"
#include "shell/ControlSettings.h"
#include "shell/ShownTexts.h"

namespace test {
namespace {

// One text in one box, in reference pixels.
struct TextBox {
    std::string where;  // scene: object path
    std::string text;   // English
    // Size before the player's text scale, which the fit test multiplies in.
    float fontSize = 28;
    bool bold = false;
    bool wrap = true;
    // When false, the text is measured as it stands in every language and is not reported as
    // untranslated.
    bool translate = true;
    // The canvas scale is already divided out, so it compares directly with measured text.
    ph::Vec2 size{0};
};

// A text as a JSON string.
std::string Quoted(const std::string& text) {
    // Working byte by byte is fine for UTF-8, since the bytes of a multi-byte letter never equal a
    // quote, a backslash or a newline. For example, a"b becomes "a\"b" with its outer quotes.
    std::string out = "\"";
    for (char c : text) {
        if (c == '"' || c == '\\') out += '\\';
        if (c == '\n')
            out += "\\n";
        else
            out += c;
    }
    return out + "\"";
}

// The table is keyed by the English text, so the entry for English keeps an empty one.
struct Language {
    std::string code;
    ph::StringTable table;
};

class TextFitTest : public MenuFixture {
protected:
    // Opens a scene with every element of its canvases shown at full scale (panels open, every
    // level's task list out), and collects the box of each text: the scene's own texts, then the
    // texts the code puts into its boxes.
    std::vector<TextBox> SceneBoxes(const std::string& scene) {
        OpenScene(scene);
        for (ph::Component* c : engine->FindComponents(ph::RecordOf<ph::Canvas>(), true)) {
            auto* canvas = static_cast<ph::Canvas*>(c);
            canvas->SetEnabled(true);
            // Walks up to the root as well, because an inactive parent would keep the canvas
            // hidden however many of its children are switched on.
            for (ph::GameObject* g = canvas->gameObject(); g; g = g->Parent()) g->SetActive(true);
            ShowAll(*canvas->gameObject());
        }
        // Must come after everything is switched on and before the first AddBox, which looks its
        // objects up in this snapshot.
        m_elements = ph::UiLayout::Collect(*engine, {1280, 720});
        std::vector<TextBox> boxes;
        for (const ph::UiElement& e : m_elements) {
            const auto* text = e.object->GetComponent<ph::Text>();
            if (text && !text->text.empty()) boxes.push_back(Box(e, text->text, scene));
        }
        // A path that finds no object is passed on as null, so AddBox reports it as a failure and
        // a renamed box cannot drop out of the test unnoticed.
        for (const ShownText& s : CodeShownTexts())
            if (s.scene == scene) AddBox(boxes, engine->Find(s.box), std::string(s.text), scene);
        if (scene == "GamePlay") {
            // The first-time hints' bubbles and the sound cues' captions, from their own tables.
            for (const FirstHint& hint : FirstHints::Hints())
                AddBox(boxes, engine->Find("HUD/Hints/Bubble/Text"), std::string(hint.text), scene);
            for (const SubtitleCue& cue : Subtitles::Cues())
                AddBox(boxes, engine->Find("HUD/Subtitles/Line"), std::string(cue.caption), scene);
        }
        AddCatalogueBoxes(boxes, scene);
        for (ph::Component* c : engine->FindComponents(ph::RecordOf<ControlSettings>(), true)) {
            for (const ControlSettingRow& row : ControlSettings::Rows()) {
                // A row shows its setting either in a Value text or on the label of a toggle
                // button, so the second path is tried when the first finds nothing.
                ph::GameObject* value = c->gameObject()->Find(std::string(row.row) + "/Value");
                if (!value)
                    value = c->gameObject()->Find(std::string(row.row) + "/ToggleBtn/Label");
                if (!value) continue;  // a row of another group (or the run-long object)
                // Each value the row can show is measured, not just the one now set.
                for (std::string_view shown : row.shown)
                    AddBox(boxes, value, std::string(shown), scene);
            }
        }
        for (ph::Component* c :
             engine->FindComponents(ph::RecordOf<RewardedVideoControl>(), true)) {
            auto* video = static_cast<RewardedVideoControl*>(c);
            ph::GameObject* label = video->Label.Get() ? video->Label.Get()->gameObject() : nullptr;
            // Both texts share one label, so each has to fit it. An empty text is skipped, but a
            // text without a label fails in AddBox.
            for (const std::string& t : {video->ReadyText, video->NotReadyText})
                if (!t.empty()) AddBox(boxes, label, t, scene);
        }
        return boxes;
    }

    void AddCatalogueBoxes(std::vector<TextBox>& boxes, const std::string& scene) {
        GamePlayHandler* play = GamePlayHandler::instance.Get();
        UIManager* ui = UIManager::instance.Get();
        // Scenes without both managers have no level catalogue to show, so they add nothing here.
        if (!play || !ui) return;
        ph::GameObject* task = ui->TaskText.Get() ? ui->TaskText.Get()->gameObject() : nullptr;
        // The objective is written on the panel's first child, so the order of the children
        // matters. AddBox fails if that child carries no text.
        ph::GameObject* objective =
            ui->ObjectivePanelStart.Get() ? ui->ObjectivePanelStart.Get()->GetChild(0) : nullptr;
        for (const GameModes& mode : play->Modes) {
            for (const GameLevels& level : mode.Levels) {
                // The texts of all modes and levels go through the same task box, so each is
                // recorded as a separate entry against it.
                for (const std::string& t : level.TasksText) AddBox(boxes, task, t, scene);
                AddBox(boxes, objective, level.ObjectiveText, scene);
            }
        }
    }

    // Returns void because the ASSERT macros need it. A failed one leaves this method alone, and
    // the caller goes on to collect the remaining boxes.
    void AddBox(std::vector<TextBox>& boxes, ph::GameObject* object, const std::string& text,
                const std::string& scene) {
        const ph::UiElement* e = object ? ph::UiLayout::Find(m_elements, object) : nullptr;
        ASSERT_NE(e, nullptr) << scene << ": no laid-out text box for \"" << text << "\"";
        ASSERT_NE(e->object->GetComponent<ph::Text>(), nullptr) << e->object->Path();
        boxes.push_back(Box(*e, text, scene));
    }

    static TextBox Box(const ph::UiElement& e, const std::string& text, const std::string& scene) {
        const auto* t = e.object->GetComponent<ph::Text>();
        // Brings the box back to reference pixels: 300 wide at scale 1.5 gives 200. A scale of 0
        // or less counts as 1, which avoids dividing by zero.
        const float k = e.scale > 0 ? e.scale : 1;
        return {scene + ": " + e.object->Path(),
                text,
                t->fontSize,
                t->bold,
                t->wrap,
                t->translate,
                (e.max - e.min) / k};
    }

    static void ShowAll(ph::GameObject& g) {
        g.SetActive(true);
        ph::Vec3 s = g.localScale();
        // A panel may be hidden by a zero scale while it is active, and its box would then have no
        // size to measure. Other scales are kept, since they are part of the layout.
        if (s.x == 0 || s.y == 0) g.SetLocalScale(ph::Vec3(1));
        for (ph::GameObject* child : g.Children()) ShowAll(*child);
    }

    // A load failure is recorded here and null is returned, so callers must check the pointer
    // before they use it.
    static std::shared_ptr<ph::FontAtlas> Font(const char* path) {
        auto font = ph::FontAtlas::Load(path);
        EXPECT_TRUE(font) << path;
        return font ? font.Value() : nullptr;
    }

    static std::vector<Language> Languages() {
        std::vector<Language> out;
        for (const ph::TextLocale::Language& l : ph::TextLocale::Languages()) {
            Language lang{std::string(l.code), {}};
            if (lang.code != "en") {
                // A file that cannot be opened leaves the stream empty, and Parse is then given an
                // empty text.
                std::ifstream in(ContentDir() + "/strings/" + lang.code + ".json");
                std::stringstream text;
                text << in.rdbuf();
                std::string error;
                auto table = ph::StringTable::Parse(text.str(), error);
                EXPECT_TRUE(table) << lang.code << ": " << error;
                // After a parse error the language stays in the list with an empty table, so the
                // tests still run over it.
                if (table) lang.table = std::move(*table);
            }
            out.push_back(std::move(lang));
        }
        return out;
    }

    std::vector<ph::UiElement> m_elements;
};

// The room a text takes in its box: the widest line, or the widest word when a word had to be
// broken to fit; the height of its lines, where the last one counts from the top of its line
// to the font's em size below (the rest of a line's height is room under the letters).
glm::vec2 Needed(const ph::FontAtlas& font, const std::string& text, glm::vec2 box,
                 const ph::TextLayoutOptions& o) {
    const ph::TextLayout layout = ph::LayoutText(font, text, box, o);
    glm::vec2 need = layout.sizePx;
    // Takes the room under the last line off the height: a layout 68 high with lines of 34 at a
    // size of 28 needs 62. The limit at zero keeps a line height below the em size from adding to
    // the need.
    need.y -= std::max(layout.lineHeightPx - o.pixelSize, 0.0f);
    // Without wrapping no word is broken, so the layout's width is already the full one.
    if (!o.wrap) return need;
    std::string word;
    // Runs one step past the last character so that the final word is measured too. The measure is
    // needed because a word broken to fit leaves the layout no wider than the box, which would
    // hide the overflow.
    for (size_t i = 0; i <= text.size(); ++i) {
        if (i == text.size() || text[i] == ' ' || text[i] == '\n') {
            need.x = std::max(need.x, ph::MeasureText(font, word, o.pixelSize).x);
            word.clear();
        } else {
            word += text[i];
        }
    }
    return need;
}

TEST_F(TextFitTest, EveryTextOfEveryPanelFitsItsBoxInEveryLanguageAtBothSizes) {
    // This run serves only to read the scene names, which are copied so that they outlive it.
    Boot();
    const std::vector<std::string> scenes = engine->content().SceneNames();
    Shutdown();
    std::vector<TextBox> boxes;
    for (const std::string& scene : scenes) {
        auto more = SceneBoxes(scene);
        // The entries hold copies of their texts and sizes, so they remain valid once the scene's
        // engine is gone.
        boxes.insert(boxes.end(), more.begin(), more.end());
        Shutdown();
    }
    // Without this floor, a collection that came back nearly empty would pass the fit check.
    ASSERT_GT(boxes.size(), 200u) << "every scene's texts, the catalogue's and the code's";

    auto regular = Font(ph::kDefaultFontPath), bold = Font(ph::kDefaultBoldFontPath);
    ASSERT_TRUE(regular && bold);
    // A set, because the same text comes up at both sizes and often in several boxes but should be
    // listed once.
    std::map<std::string, std::set<std::string>> missing;  // language -> English texts
    std::vector<std::string> overflows;
    for (const Language& lang : Languages()) {
        for (float scale : {1.0f, ph::kLargeTextScale}) {
            for (const TextBox& box : boxes) {
                std::string shown = box.text;
                if (box.translate && lang.code != "en") {
                    ph::StringTable::Lookup l = lang.table.Translate(box.text);
                    // An incomplete translation is noted, and whatever the lookup returned is
                    // still measured.
                    if (!l.complete) missing[lang.code].insert(box.text);
                    shown = l.text;
                }
                ph::TextLayoutOptions o;
                // The letters grow with the text scale while the box keeps its size, so the large
                // setting is the harder case.
                o.pixelSize = box.fontSize * scale;
                o.wrap = box.wrap;
                const ph::FontAtlas& font = box.bold ? *bold : *regular;
                const glm::vec2 need = Needed(font, shown, box.size, o);
                // Half a pixel of slack absorbs rounding: a box 200 wide accepts 200.5.
                if (need.x > box.size.x + 0.5f || need.y > box.size.y + 0.5f) {
                    std::ostringstream line;
                    line << lang.code << (scale == 1 ? " normal " : " large ") << box.where
                         << ": \"" << shown << "\" needs " << need.x << "x" << need.y << ", box "
                         << box.size.x << "x" << box.size.y;
                    overflows.push_back(line.str());
                }
            }
        }
    }
    std::ostringstream report;
    for (const std::string& line : overflows) report << "\n  " << line;
    // Overflows are gathered first and reported together, so one run shows them all.
    EXPECT_TRUE(overflows.empty()) << overflows.size() << " texts leave their box:" << report.str();

    // Ready to paste into content/strings/<language>.json.
    for (const auto& [code, texts] : missing) {
        std::ostringstream list;
        for (const std::string& t : texts) list << "\n  " << Quoted(t) << ": \"\",";
        // Does not end the test, so each language with gaps gets its own list.
        ADD_FAILURE() << code << ": " << texts.size()
                      << " texts have no translation:" << list.str();
    }
}

TEST_F(TextFitTest, BothInterfaceFontsHaveEveryLetterOfEveryLanguage) {
    auto regular = Font(ph::kDefaultFontPath), bold = Font(ph::kDefaultBoldFontPath);
    ASSERT_TRUE(regular && bold);
    for (const Language& lang : Languages()) {
        for (const std::string& key : lang.table.Keys()) {
            const std::string shown = lang.table.Translate(key).text;
            // The key is checked along with its translation because English has no table of its
            // own, and its letters come in as the keys of the other languages.
            for (char32_t cp : ph::DecodeUtf8String(key + shown)) {
                // A newline only breaks the line and needs no glyph.
                if (cp == U'\n') continue;
                EXPECT_TRUE(regular->HasGlyph(cp) && bold->HasGlyph(cp))
                    << lang.code << ": U+" << std::hex << uint32_t(cp) << " in \"" << shown << "\"";
            }
        }
    }
    // These accented letters and marks are required even when no current translation uses them.
    for (char32_t cp :
         std::u32string(U"\u00e4\u00f6\u00fc\u00c4\u00d6\u00dc\u00df\u00e9\u00e1\u00ed\u00f3\u00fa"
                        U"\u00f1\u00d1\u00bf\u00a1\u00fc\u201e\u201c"))
        EXPECT_TRUE(regular->HasGlyph(cp) && bold->HasGlyph(cp)) << std::hex << uint32_t(cp);
}

// Tests the measure itself, since a Needed that reported too little would let the large fit test
// pass with texts outside their boxes.
TEST_F(TextFitTest, TheMeasureCountsABrokenWordAndExtraLinesAsOverflow) {
    auto font = Font(ph::kDefaultFontPath);
    ASSERT_TRUE(font);
    // The cases separate the two directions: "Look speed" keeps its width of 90 and fails on
    // height alone, while "Einstellungen" has height to spare and fails on width.
    const struct {
        const char* text;
        glm::vec2 box;
        bool wrap;
        bool fits;
    } cases[] = {
        {"Settings", {200, 40}, true, true},
        {"Settings", {60, 40}, true, false},          // the word is broken to fit
        {"Look speed", {90, 80}, true, true},         // two lines, room for both
        {"Look speed", {90, 40}, true, false},        // two lines, room for one
        {"Einstellungen", {120, 200}, false, false},  // one line, too wide
        {"\u2713", {32, 32}, true, true},             // the line's room under the letters
    };
    for (const auto& c : cases) {
        ph::TextLayoutOptions o;
        o.pixelSize = 28;
        o.wrap = c.wrap;
        const glm::vec2 need = Needed(*font, c.text, c.box, o);
        // Uses the same half-pixel slack as the fit test, so the two must be changed together.
        EXPECT_EQ(need.x <= c.box.x + 0.5f && need.y <= c.box.y + 0.5f, c.fits)
            << c.text << " in " << c.box.x << "x" << c.box.y << " needs " << need.x << "x"
            << need.y;
    }
}

}  // namespace
}  // namespace test
