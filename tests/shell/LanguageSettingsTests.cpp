// LanguageSettingsTests.cpp -- the language and text size rows of Settings: each press stored,
// shown on screen at once (the drawn texts change, the elements keep their English), kept across
// a restart; the device's language as the default; damaged stored texts.
#include "MenuFixture.h"
#include "platform/prefs/Prefs.h"
#include "platform/present/UiDrawList.h"
#include "platform/ui/Text.h"
#include "platform/ui/TextLocale.h"
#include "platform/ui/UiLayout.h"

namespace test {
namespace {

constexpr const char* kDisplay = "Canvas/SettingPanel/Frame/Content/Display/";
// Serves as the sample text: its element keeps the English "Settings" while the drawn text follows
// the language and the text size.
constexpr const char* kTitle = "Canvas/SettingPanel/Frame/Content/Title";

// Separates what an element holds (Shown) from what reaches the screen (Drawn). Translation and
// text size take effect only in the drawn list, so a test must pick the right one of the two.
class LanguageSettingsTest : public MenuFixture {
protected:
    // The device languages are set through a static function and do not go away with the engine.
    // Clearing them keeps one test's languages from becoming the default of the next.
    void TearDown() override {
        ph::TextLocale::SetSystemLanguages({});
        MenuFixture::TearDown();
    }
    void OpenSettings() {
        OpenScene("MainMenu");
        ASSERT_TRUE(Click("Canvas/MainPanel/SettingsBtn"));
        Seconds(1.3);
    }
    // What the screen draws for one element now: its text and its pixel size.
    ph::UiDrawItem Drawn(const std::string& path) {
        const ph::Vec2 screen(1280, 720);
        // Built anew on each call, so a change made by the last press shows up without running
        // another frame.
        m_items = ph::BuildUiDrawList(ph::UiLayout::Collect(*engine, screen), screen, 0);
        for (const ph::UiDrawItem& item : m_items)
            if (item.kind == ph::UiDrawItem::Kind::Text && item.object == engine->Find(path))
                return item;
        // This records the failure but does not leave the function, so an empty item is returned
        // for the caller to go on with.
        ADD_FAILURE() << "nothing drawn for " << path;
        return {};
    }
    std::string Shown(const std::string& path) {
        auto* text = engine->Find(path) ? engine->Find(path)->GetComponent<ph::Text>() : nullptr;
        return text ? text->text : "(none)";
    }
    std::string Stored(const char* key) { return engine->prefs().GetString(key, "(absent)"); }
    std::vector<ph::UiDrawItem> m_items;
};

// The button goes from English to German, Spanish and back to English. Three presses therefore end
// at the default, yet "en" is still written to the store.
TEST_F(LanguageSettingsTest, EachLanguageIsStoredShownAtOnceAndKeptAcrossARestart) {
    const struct {
        int presses;
        const char* stored;
        const char* name;   // on the row's button
        const char* title;  // the panel's title as drawn
    } cases[] = {
        {1, "de", "Deutsch", "Optionen"},
        {2, "es", "Espa\u00f1ol", "Ajustes"},
        {3, "en", "English", "Settings"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.stored);
        OpenSettings();
        EXPECT_EQ(std::string(Drawn(kTitle).text), "Settings") << "English by default headless";
        for (int i = 0; i < c.presses; ++i)
            ASSERT_TRUE(Click(kDisplay + std::string("Language/ToggleBtn")));
        EXPECT_EQ(Stored("language"), c.stored);
        EXPECT_EQ(Shown(kDisplay + std::string("Language/ToggleBtn/Label")), c.name);
        EXPECT_EQ(std::string(Drawn(kTitle).text), c.title) << "in the same frame as the press";
        EXPECT_EQ(Shown(kTitle), "Settings") << "scripts and logs keep reading English";
        EXPECT_TRUE(Logged(std::string("Setting language: ") + c.stored));
        Shutdown();
        Boot();
        Frames(1);
        // Checked before the menu or its settings are opened, so the language must come from the
        // boot itself.
        EXPECT_EQ(ph::TextLocale::Current().language(), c.stored) << "applied at the next boot";
        Manager().ChangeScene("MainMenu", false);
        Frames(2);
        // This button has the same English text as the panel's title, so the same translation is
        // expected on it.
        EXPECT_EQ(std::string(Drawn("Canvas/MainPanel/SettingsBtn/Label").text), c.title);
        engine->prefs().DeleteKey("language");
        Shutdown();
    }
}

TEST_F(LanguageSettingsTest, LargeTextIsStoredDrawnAtOnceAndKeptAcrossARestart) {
    OpenSettings();
    // Measured in this run and used as the base for the later comparisons, so the test does not
    // depend on the title's actual size.
    const float normal = Drawn(kTitle).textOptions.pixelSize;
    ASSERT_TRUE(Click(kDisplay + std::string("TextSize/ToggleBtn")));
    EXPECT_EQ(Stored("text_size"), "Large");
    EXPECT_EQ(Shown(kDisplay + std::string("TextSize/ToggleBtn/Label")), "Large");
    EXPECT_FLOAT_EQ(Drawn(kTitle).textOptions.pixelSize, normal * ph::kLargeTextScale);
    Shutdown();
    OpenScene("MainMenu");
    EXPECT_FLOAT_EQ(ph::TextLocale::Current().textScale(), ph::kLargeTextScale);
    ASSERT_TRUE(Click("Canvas/MainPanel/SettingsBtn"));
    Seconds(1.3);
    // The second run starts with large text, so a single press has to lead back to normal.
    ASSERT_TRUE(Click(kDisplay + std::string("TextSize/ToggleBtn")));
    EXPECT_EQ(Stored("text_size"), "Normal");
    EXPECT_FLOAT_EQ(Drawn(kTitle).textOptions.pixelSize, normal);
}

TEST_F(LanguageSettingsTest, WithNothingStoredTheDevicesLanguageIsShown) {
    // Has to be set before OpenSettings, as the default is chosen during the boot. The list is
    // tried in order: French is not offered, so "es-MX" decides, and its region is dropped to give
    // "es".
    ph::TextLocale::SetSystemLanguages({"fr-CA", "es-MX"});
    OpenSettings();
    EXPECT_EQ(ph::TextLocale::Current().language(), "es");
    EXPECT_EQ(Shown(kDisplay + std::string("Language/ToggleBtn/Label")), "Espa\u00f1ol");
    EXPECT_EQ(std::string(Drawn(kTitle).text), "Ajustes");
    EXPECT_EQ(Stored("language"), "(absent)") << "the default is not written";
    ASSERT_TRUE(Click(kDisplay + std::string("Language/ToggleBtn")));
    EXPECT_EQ(Stored("language"), "en") << "the next after Spanish, starting over";
}

// A known code in the wrong case, "DE", counts as damaged just like an unknown word. The title and
// the text scale are checked in each case, so a bad value in one setting must not disturb the
// other.
TEST_F(LanguageSettingsTest, ADamagedStoredTextReadsAsTheDefaultWithOneLineARun) {
    const struct {
        const char* key;
        const char* stored;
        const char* row;
        const char* shown;
    } cases[] = {
        {"language", "klingon", "Language", "English"},
        {"language", "DE", "Language", "English"},
        {"text_size", "huge", "TextSize", "Normal"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.key) + " = " + c.stored);
        Boot();
        engine->prefs().SetString(c.key, c.stored);
        Shutdown();
        // Nothing clears the log after this, so the count below covers the boot and the opening of
        // the panel together: the bad text may be reported once in all.
        ClearLog();
        Boot();
        Frames(1);
        Manager().ChangeScene("MainMenu", false);
        Frames(2);
        ASSERT_TRUE(Click("Canvas/MainPanel/SettingsBtn"));
        Seconds(1.3);
        EXPECT_EQ(Shown(kDisplay + std::string(c.row) + "/ToggleBtn/Label"), c.shown);
        EXPECT_EQ(std::string(Drawn(kTitle).text), "Settings");
        EXPECT_FLOAT_EQ(ph::TextLocale::Current().textScale(), 1.0f);
        // The search text ends in a quotation mark, which tells this line from the "Setting
        // language: de" kind that a press logs.
        EXPECT_EQ(CountLogged(std::string("Setting ") + c.key + " \""), 1) << "one line a run";
        EXPECT_EQ(Stored(c.key), c.stored) << "reading leaves the store alone";
        engine->prefs().DeleteKey(c.key);
        Shutdown();
    }
}

}  // namespace
}  // namespace test
