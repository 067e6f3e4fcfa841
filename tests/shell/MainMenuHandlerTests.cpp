// MainMenuHandlerTests.cpp -- the main menu: first visit, name entry, sound controls, panels,
// Play, the privacy link and exit, on the real "MainMenu" scene.
#include <optional>

#include "MenuFixture.h"
#include "platform/audio/AudioClipRef.h"
#include "platform/core/Scene.h"
#include "platform/core/Tween.h"
#include "platform/prefs/Prefs.h"
#include "platform/ui/InputField.h"
#include "platform/ui/Text.h"
#include "shell/MainMenuHandler.h"

namespace test {
namespace {

// Drives the real "MainMenu" scene through its buttons and handler methods, and checks what the
// player sees, what the game record holds and what reaches the stored preferences. A test opens
// the menu, acts by Click or by a direct call, lets time pass for the panel tweens, then reads
// texts, scales, sounds and the log. The log shows saves by their message and, once the ad manager
// is removed, banner requests by their "skipped" lines. Tests that need a fresh start for each
// case shut the engine down at the end of the round.
constexpr const char* kNameField = "Canvas/NamePanel/Body/NameField";
constexpr const char* kShownName = "Canvas/MainPanel/NameBadge/Name";
constexpr const char* kNameMessage = "Canvas/NamePanel/Body/Message";

class MainMenuTest : public MenuFixture {
protected:
    // Opens the menu on a new boot and returns its handler. A given switch value is written to the
    // preferences before the boot, so that the run starts with it; nullptr leaves the preferences
    // as they are.
    MainMenuHandler& Menu(const char* storedSoundSwitch = nullptr) {
        if (storedSoundSwitch)
            ph::Prefs(PrefsPath()).SetString("sounds_settings_key", storedSoundSwitch);
        OpenScene("MainMenu");
        return *MainMenuHandler::instance.Get();
    }
    GameData& Record() { return *Manager().Gdata; }
    // A missing object or text element gives a marker instead of a null dereference, so the
    // comparison fails with a readable value, distinct from a text that is merely empty.
    std::string TextAt(const std::string& path) {
        ph::GameObject* go = At(path);
        auto* t = go ? go->GetComponent<ph::Text>() : nullptr;
        return t ? t->text : "<no text>";
    }
    ph::InputField& Field() { return *At(kNameField)->GetComponent<ph::InputField>(); }
    // The saved record as text, or nothing while no save has been written, which lets a test tell
    // a real save from a change in memory.
    std::optional<std::string> Stored() { return engine->prefs().GetString("GameData"); }
};

TEST_F(MainMenuTest, AFirstVisitShowsTheShippedNameStartsTheMenuAndClearsFirstTimeInMemory) {
    MainMenuHandler& menu = Menu();
    EXPECT_EQ(TextAt(kShownName), "Player");
    // Already cleared when Menu returns, because the two frames it runs after the scene change
    // include the start hooks.
    EXPECT_FALSE(Record().FirstTime);
    EXPECT_FALSE(Stored()) << "clearing FirstTime saves nothing by itself";
    EXPECT_TRUE(menu.musicState());
    EXPECT_TRUE(menu.effectState());
    EXPECT_EQ(Sounds()->Background()->clip, ph::FindClip("MainMenuClip"));
    EXPECT_TRUE(Sounds()->Background()->isPlaying());
    EXPECT_EQ(TextAt("Canvas/NamePanel/Body/Limit"), "Up to 16 characters");
    // The Play button and the logo pulse endlessly: at 1.5 s they reach their small scale, at 3 s
    // they are back.
    EXPECT_EQ(ph::Tween::CountOn(*At("Canvas/MainPanel/PlayBtn")), 1);
    EXPECT_EQ(ph::Tween::CountOn(*At("Canvas/MainPanel/Logo")), 1);
    Seconds(1.5);
    EXPECT_NEAR(Scale("Canvas/MainPanel/PlayBtn"), 0.9f, 0.01f);
    EXPECT_NEAR(Scale("Canvas/MainPanel/Logo"), 0.7f, 0.01f);
    Seconds(1.5);
    EXPECT_NEAR(Scale("Canvas/MainPanel/PlayBtn"), 1.0f, 0.01f);
}

TEST_F(MainMenuTest, TheMainPanelShowsTheCoinsEarnedSoFar) {
    for (int32_t coins : {0, 345, 1000000}) {
        SCOPED_TRACE(coins);
        // The amount is in the record before the scene starts. The badge shows bare digits, so a
        // million reads "1000000" with no separators.
        OpenScene("MainMenu", [coins](GameManager& gm) { gm.Gdata->Coins = coins; });
        EXPECT_EQ(TextAt("Canvas/MainPanel/CoinsBadge/Coins"), std::to_string(coins));
        Shutdown();
    }
}

TEST_F(MainMenuTest, AnAbsentNameShowsAsEmpty) {
    Boot();
    Frames(1);
    // The name is optional in the record. It is removed before the menu starts, so the badge must
    // show an empty text and not fall back to the shipped "Player".
    Manager().Gdata->PlayerName.reset();
    Manager().ChangeScene("MainMenu", false);
    Frames(2);
    EXPECT_EQ(TextAt(kShownName), "");
}

TEST_F(MainMenuTest, PlaySavesTheVisitBeforeTheSceneChangesThenClicks) {
    MainMenuHandler& menu = Menu();
    menu.ChangeNameBtn();
    Field().InsertText("Ada");
    menu.SaveNameBtn();
    // Longer than the 0.6 s closing tween, so the menu has settled before Play is pressed.
    Seconds(0.7);  // the name panel closes
    ClearLog();
    // Saving the name has already stored the record. Deleting it here proves that the text found
    // after the click was written by Play.
    engine->prefs().DeleteKey("GameData");
    ASSERT_TRUE(Click("Canvas/MainPanel/PlayBtn"));
    // Saved at once, before the frame's scene switch.
    ASSERT_TRUE(Stored());
    EXPECT_NE(Stored()->find("\"PlayerName\":\"Ada\""), std::string::npos) << *Stored();
    EXPECT_NE(Stored()->find("\"FirstTime\":false"), std::string::npos) << *Stored();
    EXPECT_EQ(engine->ActiveScene()->name(), "MainMenu");
    // The loading screen picks its target by this flag: true leads to "ModeSelection", false to
    // "GamePlay".
    EXPECT_TRUE(Manager().ChangingSceneFromMainMenu);
    // Not an exact count, because this test also pressed other controls whose clicks may still be
    // sounding.
    EXPECT_GE(EffectsSounding(), 1) << "the click";
    Frames(1);
    EXPECT_EQ(engine->ActiveScene()->name(), "Loading");
}

TEST_F(MainMenuTest, SavingANameRefusesEmptyBlankAndMalformedTextAndKeepsOthersExactly) {
    struct Case {
        const char* what;
        const char* typed;         // through the text field; nullptr: written into the text element
        const char* raw;           // written into the text element directly when typed is nullptr
        const char* saved;         // the name saved and shown, or nullptr when refused
        const char* message = "";  // what the panel says about a refused name
    };
    // An empty name is refused without a message, while blank and malformed ones say why. The
    // limit counts characters, not bytes: the last row types twenty letters of two bytes each in
    // UTF-8 and keeps sixteen of them, 32 bytes, where a limit of 16 bytes would leave eight.
    const Case cases[] = {
        {"nothing typed", "", nullptr, nullptr},
        {"only spaces", "   ", nullptr, nullptr, MainMenuHandler::kBlankNameMessage},
        {"only Unicode blanks", "\u00a0\u3000\u2003", nullptr, nullptr,
         MainMenuHandler::kBlankNameMessage},
        {"only a zero-width space", "\u200b", nullptr, nullptr, MainMenuHandler::kBlankNameMessage},
        {"bytes that are not UTF-8", nullptr, "Bo\xff", nullptr,
         MainMenuHandler::kMalformedNameMessage},
        {"a plain name", "Zo\u00eb", nullptr, "Zo\u00eb"},
        {"blanks kept as typed", " Al ", nullptr, " Al "},
        {"markup shown as text", "<b>Bo</b>", nullptr, "<b>Bo</b>"},
        {"control characters dropped", "A\nb\tc\x01", nullptr, "Abc"},
        {"a long name cut at a character",
         "\u00c5\u00c5\u00c5\u00c5\u00c5\u00c5\u00c5\u00c5\u00c5\u00c5"
         "\u00c5\u00c5\u00c5\u00c5\u00c5\u00c5\u00c5\u00c5\u00c5\u00c5",
         nullptr,
         "\u00c5\u00c5\u00c5\u00c5\u00c5\u00c5\u00c5\u00c5\u00c5\u00c5\u00c5\u00c5\u00c5\u00c5"
         "\u00c5\u00c5"},
    };
    for (const Case& c : cases) {
        MainMenuHandler& menu = Menu();
        menu.ChangeNameBtn();
        Seconds(0.7);
        // Malformed bytes go straight into the text element, past the field's own handling of
        // typed text, so that the check made on saving is what meets them.
        if (c.typed)
            Field().InsertText(c.typed);
        else
            At("Canvas/NamePanel/Body/NameField/NameText")->GetComponent<ph::Text>()->text = c.raw;
        // From here on a "GameData Saved" line can only come from this save.
        ClearLog();
        menu.SaveNameBtn();
        if (!c.saved) {
            // Only effects still sounding are counted, so this is read before more time passes.
            EXPECT_EQ(EffectsSounding(), 1) << c.what << ": one click";
            // A close takes 0.6 s, so a panel that had started to close would be gone by now; the
            // scale check also catches one that is still shrinking.
            Seconds(0.7);
            EXPECT_TRUE(Active("Canvas/NamePanel")) << c.what << ": the panel stays open";
            EXPECT_NEAR(Scale("Canvas/NamePanel/Body"), 1.0f, 1e-4) << c.what;
            EXPECT_EQ(Record().PlayerName, std::optional<std::string>("Player")) << c.what;
            EXPECT_FALSE(Record().SetPlayerName) << c.what;
            EXPECT_FALSE(Logged("GameData Saved")) << c.what;
            EXPECT_EQ(TextAt(kShownName), "Player") << c.what;
            EXPECT_EQ(TextAt(kNameMessage), c.message) << c.what << ": says why it stays open";
            // Opening the panel again starts without the old message.
            menu.CloseNameBtn();
            Seconds(0.7);
            menu.ChangeNameBtn();
            EXPECT_EQ(TextAt(kNameMessage), "") << c.what;
        } else {
            EXPECT_EQ(TextAt(kNameMessage), "") << c.what;
            EXPECT_EQ(EffectsSounding(), 2) << c.what << ": the save clicks twice";
            EXPECT_EQ(TextAt(kShownName), c.saved) << c.what;
            // The whole string is compared, so the blanks around " Al " and the tags in
            // "<b>Bo</b>" must survive exactly.
            EXPECT_EQ(Record().PlayerName, std::optional<std::string>(c.saved)) << c.what;
            EXPECT_TRUE(Record().SetPlayerName) << c.what;
            EXPECT_TRUE(Logged("GameData Saved")) << c.what;
            EXPECT_TRUE(Active("Canvas/NamePanel")) << c.what << ": closing takes 0.6 s";
            // Just past the end of the closing tween; only then is the name panel hidden.
            Seconds(0.65);
            EXPECT_FALSE(Active("Canvas/NamePanel")) << c.what;
            EXPECT_TRUE(Active("Canvas/MainPanel")) << c.what;
        }
        Shutdown();
    }
}

TEST_F(MainMenuTest, TheFirstPressOfASoundControlAlwaysSwitchesItOff) {
    // One row describes one control completely, down to a pointer to the GameManager flag it
    // drives, so the same loop body serves music and effects.
    struct Case {
        const char* what;
        const char* stored;  // the stored sound switch when the run starts
        const char* button;
        const char* offFace;
        const char* onFace;
        bool GameManager::*status;
        bool musicChannel;  // which channel the control enables and disables
    };
    const char* music = "Canvas/SettingPanel/Frame/Content/MusicBtn";
    const char* effects = "Canvas/SettingPanel/Frame/Content/EffectsBtn";
    // Both stored values expect the same result: the first press goes to off and the second to on.
    // The control's own state, which starts as on, decides this and not the stored switch.
    const Case cases[] = {
        {"music, switch stored on", "True", music, "ui/music_off.png", "ui/music_on.png",
         &GameManager::MusicStatus, true},
        {"music, switch stored off", "False", music, "ui/music_off.png", "ui/music_on.png",
         &GameManager::MusicStatus, true},
        {"effects, switch stored on", "True", effects, "ui/effects_off.png", "ui/effects_on.png",
         &GameManager::EffectStatus, false},
        {"effects, switch stored off", "False", effects, "ui/effects_off.png", "ui/effects_on.png",
         &GameManager::EffectStatus, false},
    };
    for (const Case& c : cases) {
        Menu(c.stored);
        auto image = [&] { return At(c.button)->GetComponent<ph::Image>(); };
        auto channel = [&] {
            return c.musicChannel ? Sounds()->Background() : Sounds()->Foreground();
        };
        // Set by hand so that the false expected after the first press must come from that press.
        Manager().*c.status = true;
        ASSERT_TRUE(Click("Canvas/MainPanel/SettingsBtn")) << c.what;
        // The frame grows first and the content after it; both are at full size within 1.25 s.
        Seconds(1.3);
        // Opening the panel may have left effects sounding, so clicks are measured against this
        // base.
        int before = EffectsSounding();
        ASSERT_TRUE(Click(c.button)) << c.what;
        EXPECT_EQ(image()->sprite, c.offFace) << c.what;
        EXPECT_FALSE(Sounds()->EnableSounds()) << c.what;
        EXPECT_FALSE(channel()->channelEnabled()) << c.what;
        EXPECT_FALSE(Manager().*c.status) << c.what;
        EXPECT_EQ(EffectsSounding(), before)
            << c.what << ": the click is silenced by the new switch";
        ASSERT_TRUE(Click(c.button)) << c.what;
        EXPECT_EQ(image()->sprite, c.onFace) << c.what;
        EXPECT_TRUE(Sounds()->EnableSounds()) << c.what;
        EXPECT_TRUE(channel()->channelEnabled()) << c.what;
        EXPECT_TRUE(Manager().*c.status) << c.what;
        EXPECT_EQ(EffectsSounding(), before + 1) << c.what << ": heard once the switch is on again";
        Shutdown();
    }
}

TEST_F(MainMenuTest, ASoundControlWithoutFacesOnlyFlipsItsState) {
    MainMenuHandler& menu = Menu();
    // With both face lists empty the press flips the handler's own state and goes no further. The
    // expectations below cover each thing that must stay untouched: the sound manager, the game
    // manager's flag, the click and the button's picture.
    menu.SoundButtonEnable.clear();
    menu.SoundButtonDisable.clear();
    Manager().MusicStatus = true;
    menu.MusicEnableBtn();
    EXPECT_FALSE(menu.musicState());
    EXPECT_TRUE(Sounds()->MusicEnabled()) << "the sound manager is not reached";
    EXPECT_TRUE(Manager().MusicStatus);
    EXPECT_EQ(EffectsSounding(), 0) << "no click";
    EXPECT_EQ(At("Canvas/SettingPanel/Frame/Content/MusicBtn")->GetComponent<ph::Image>()->sprite,
              "ui/music_on.png");
}

TEST_F(MainMenuTest, FramedPanelsCloseContentFirstThenFrameThenShowTheMainPanel) {
    struct Case {
        const char* panel;
        const char* open;
        const char* close;
    };
    const Case cases[] = {
        {"Canvas/SettingPanel", "Canvas/MainPanel/SettingsBtn",
         "Canvas/SettingPanel/Frame/Content/CloseBtn"},
        {"Canvas/InfoPanel", "Canvas/MainPanel/InfoBtn", "Canvas/InfoPanel/Frame/Content/CloseBtn"},
    };
    for (const Case& c : cases) {
        Menu();
        // Comes after Menu, since the ad manager must be alive to be removed. It also clears the
        // log, so the banner count starts from zero.
        WithoutAds();
        const std::string panel = c.panel, frame = panel + "/Frame", content = frame + "/Content";
        ASSERT_TRUE(Click(c.open)) << c.panel;
        EXPECT_EQ(CountLogged("skipped GameManager.MainMenuBigBanner"), 1)
            << c.panel << ": big banner asked for";
        EXPECT_FALSE(Active("Canvas/MainPanel")) << c.panel;
        Seconds(0.3);  // the frame grows first ...
        EXPECT_GT(Scale(frame), 0.0f) << c.panel;
        // Exactly zero, not merely small: the content does not start to grow while the frame is
        // still growing.
        EXPECT_EQ(Scale(content), 0.0f) << c.panel;
        Seconds(0.35);  // ... then the content
        EXPECT_FLOAT_EQ(Scale(frame), 1.0f) << c.panel;
        // This makes 1.25 s since the press, enough for two tweens of about 0.6 s run one after
        // the other.
        Seconds(0.6);
        EXPECT_FLOAT_EQ(Scale(content), 1.0f) << c.panel;

        ClearLog();
        ASSERT_TRUE(Click(c.close)) << c.panel;
        Seconds(0.3);  // the content shrinks first ...
        EXPECT_LT(Scale(content), 1.0f) << c.panel;
        EXPECT_FLOAT_EQ(Scale(frame), 1.0f) << c.panel;
        Seconds(0.35);  // ... then the frame; the main panel waits for both
        EXPECT_FLOAT_EQ(Scale(content), 0.0f) << c.panel;
        EXPECT_TRUE(Active(panel)) << c.panel;
        EXPECT_FALSE(Active("Canvas/MainPanel")) << c.panel;
        // The content is gone but the frame is not, so the banner has to stay; it is hidden once,
        // when the main panel comes back.
        EXPECT_FALSE(Logged("skipped MonetizationManager.HideBigBanner")) << c.panel;
        Seconds(0.6);
        EXPECT_FLOAT_EQ(Scale(frame), 0.0f) << c.panel;
        EXPECT_FALSE(Active(panel)) << c.panel;
        EXPECT_TRUE(Active("Canvas/MainPanel")) << c.panel;
        EXPECT_EQ(CountLogged("skipped MonetizationManager.HideBigBanner"), 1) << c.panel;
        Shutdown();
    }
}

TEST_F(MainMenuTest, TheNamePanelOpensAndClosesWithOneBodyTweenAndTakesTypingWhileOpen) {
    Menu();
    WithoutAds();
    ASSERT_TRUE(Click("Canvas/MainPanel/NameBadge/NameBtn"));
    // The field takes typing from the press itself, before the body has finished growing, and
    // gives it up at the close press while the panel is still visible.
    EXPECT_TRUE(Field().focused());
    EXPECT_EQ(CountLogged("skipped GameManager.MainMenuBigBanner"), 1);
    Seconds(0.65);
    EXPECT_FLOAT_EQ(Scale("Canvas/NamePanel/Body"), 1.0f);
    ASSERT_TRUE(Click("Canvas/NamePanel/Body/CloseBtn"));
    EXPECT_FALSE(Field().focused());
    Seconds(0.3);
    EXPECT_TRUE(Active("Canvas/NamePanel"));
    EXPECT_FALSE(Logged("skipped MonetizationManager.HideBigBanner"));
    // With a single tween 0.65 s is enough to close, where the framed panels need about twice
    // that.
    Seconds(0.35);
    EXPECT_FALSE(Active("Canvas/NamePanel"));
    EXPECT_TRUE(Active("Canvas/MainPanel"));
    EXPECT_EQ(CountLogged("skipped MonetizationManager.HideBigBanner"), 1);
}

TEST_F(MainMenuTest, TheExitPanelOpensAndClosesAtOnceAndConfirmingQuitsWithASave) {
    Menu();
    WithoutAds();
    ASSERT_TRUE(Click("Canvas/MainPanel/ExitBtn"));
    EXPECT_TRUE(Active("Canvas/ExitPanel"));
    EXPECT_FALSE(Active("Canvas/MainPanel"));
    EXPECT_EQ(CountLogged("skipped GameManager.MainMenuBigBanner"), 1);
    // No time passes between the presses. This panel has no tween, so the panels swap and the
    // banner request is made within the press itself.
    ASSERT_TRUE(Click("Canvas/ExitPanel/Body/NoBtn"));
    EXPECT_FALSE(Active("Canvas/ExitPanel"));
    EXPECT_TRUE(Active("Canvas/MainPanel"));
    EXPECT_EQ(CountLogged("skipped MonetizationManager.HideBigBanner"), 1);
    // One click for opening and one for closing, both still sounding because no frame has run in
    // between.
    EXPECT_EQ(EffectsSounding(), 2);

    ASSERT_TRUE(Click("Canvas/MainPanel/ExitBtn"));
    ASSERT_TRUE(Click("Canvas/ExitPanel/Body/YesBtn"));
    EXPECT_FALSE(engine->HasQuit()) << "quitting happens at the end of the frame";
    Frames(1);
    EXPECT_TRUE(engine->HasQuit());
    EXPECT_TRUE(Logged("GameData Saved In PlayerPrefs"));
    ASSERT_TRUE(Stored());
    // Opening the menu stores nothing by itself, so this text was written by the quit and carries
    // the cleared first visit.
    EXPECT_NE(Stored()->find("\"FirstTime\":false"), std::string::npos);
}

TEST_F(MainMenuTest, ThePrivacyLinkOpensOnlyWebAddresses) {
    struct Case {
        const char* address;
        bool opened;
    };
    const Case cases[] = {
        {"https://www.example.com/prankhouse/privacy-policy", true},
        {"http://example.com/privacy", true},
        {"javascript:alert(1)", false},
        {"file:///etc/passwd", false},
        {"https://", false},
        {"https://example.com/a b", false},
        {"", false},
    };
    MainMenuHandler& menu = Menu();
    for (const Case& c : cases) {
        // One menu serves all the rows, so the log is cleared and the clicks are counted anew for
        // each address.
        ClearLog();
        menu.privacyPolicy = c.address;
        int clicks = EffectsSounding();
        menu.PrivacyPolicyBtn();
        // For the empty address the text looked for is the bare "open-url: " prefix, so that row
        // shows that nothing was opened at all.
        EXPECT_EQ(Logged(std::string("open-url: ") + c.address), c.opened) << c.address;
        EXPECT_EQ(Logged("open-url refused"), !c.opened) << c.address;
        // A refused address clicks too; only the opening is held back.
        EXPECT_EQ(EffectsSounding(), clicks + 1) << c.address;
    }
    // The scene's own address is one that opens.
    Shutdown();
    // The loop has overwritten the handler's address, so a new boot is needed to get back the one
    // from the scene.
    Menu();
    ClearLog();
    ASSERT_TRUE(Click("Canvas/MainPanel/PrivacyBtn"));
    EXPECT_TRUE(Logged("open-url: https://"));
}

TEST_F(MainMenuTest, TheMenuShowsAndFreesThePointer) {
    Boot();
    Frames(1);
    // The pointer is first put into the opposite state, so that the menu's start has something to
    // undo.
    engine->cursorVisible = false;
    engine->cursorLocked = true;
    Manager().ChangeScene("MainMenu", false);
    Frames(2);
    EXPECT_TRUE(engine->cursorVisible);
    EXPECT_FALSE(engine->cursorLocked);
    engine->cursorLocked = true;
    Manager().ChangeScene("Loading", false);  // leaving disables it, which frees the pointer again
    Frames(1);
    EXPECT_FALSE(engine->cursorLocked);
}

}  // namespace
}  // namespace test
