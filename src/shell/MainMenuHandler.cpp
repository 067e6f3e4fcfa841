// MainMenuHandler.cpp -- the main menu's start, panels, name entry, sound controls and exit.
#include "shell/MainMenuHandler.h"

#include "platform/face/Game.h"
#include "services/AudioClipsSource.h"
#include "services/SoundManager.h"
#include "shell/GameManager.h"
#include "shell/PersistentDataManager.h"
#include "shell/SceneNames.h"

namespace {

// Runs the main menu: its panels, the player's name, the sound controls and the exit. Button
// operations look up the managers and scene objects at the moment of use and skip those that are
// absent. The name, settings and information panels hide the main panel when they open, and their
// closing tweens end in ShowMainPanel, which brings it back and hides the banner. A typed name
// goes through the UTF-8 check, the length cut and IsBlankName before it enters the progress
// record, which is then saved. The sound controls share ToggleSound, which picks their members
// from a table.
GameManager* Manager(const char* what) {
    return GameManager::instance.Live(what);
}

// Without a live data manager nothing is written, and the change stays in the in-memory record
// only.
void SaveProgress(const char* what) {
    if (PersistentDataManager* p = PersistentDataManager::instance.Live(what)) p->SaveData();
}

// A null parent gives null without a warning; only a parent that lacks child 0 is reported.
// Callers take null to mean there is nothing to tween and go straight to their next step.
ph::GameObject* FirstChild(ph::GameObject* parent, const char* what) {
    ph::GameObject* child = parent ? parent->GetChild(0) : nullptr;
    if (parent && !child)
        ph::Log::Warning(std::string("MainMenuHandler: ") + what + " has no child 0");
    return child;
}

// Decodes the code point at s[i] and advances i; invalid bytes read as U+FFFD (not blank).
uint32_t NextCodePoint(std::string_view s, size_t& i) {
    auto byte = [&](size_t k) { return static_cast<unsigned char>(s[k]); };
    unsigned char c = byte(i);
    // The top bits of the lead byte give the sequence length: 0 means one byte, 110 two, 1110
    // three and 11110 four. A stray continuation byte or a lead of 0xF8 and above gives 0, which
    // marks it invalid.
    size_t n = c < 0x80             ? 1
               : (c & 0xE0) == 0xC0 ? 2
               : (c & 0xF0) == 0xE0 ? 3
               : (c & 0xF8) == 0xF0 ? 4
                                    : 0;
    // The size test keeps the reads of later bytes inside the text when a sequence is cut off at
    // the end. Moving on by one byte even here is what lets the loop in IsBlankName finish.
    if (n == 0 || i + n > s.size()) {
        ++i;
        return 0xFFFD;
    }
    // The mask keeps the payload bits of the lead byte: 0x1F for two bytes, 0x0F for three, 0x07
    // for four. For E3 80 80 the lead gives 3, and two shifts by six bits turn that into 0x3000,
    // which IsBlank lists as a blank.
    uint32_t cp = n == 1 ? c : c & (0x7F >> n);
    for (size_t k = 1; k < n; ++k) {
        // Each later byte must start with the bits 10. If one does not, only the lead byte is
        // consumed, so a proper character that follows a broken sequence is still decoded by the
        // next call.
        if ((byte(i + k) & 0xC0) != 0x80) {
            ++i;
            return 0xFFFD;
        }
        cp = (cp << 6) | (byte(i + k) & 0x3F);
    }
    i += n;
    return cp;
}

// Both ends of a range belong to it, and a single character has equal ends. The range from 0x2000
// to 0x200D takes in the zero-width characters as well as the wide spaces. U+FFFD is in none of
// them, so malformed bytes count as visible.
bool IsBlank(uint32_t cp) {
    struct Range {
        uint32_t first, last;
    };
    // White space and the characters that draw nothing on their own.
    static constexpr Range kBlank[] = {
        {0x0009, 0x000D}, {0x0020, 0x0020}, {0x0085, 0x0085}, {0x00A0, 0x00A0},
        {0x1680, 0x1680}, {0x180E, 0x180E}, {0x2000, 0x200D}, {0x2028, 0x2029},
        {0x202F, 0x202F}, {0x205F, 0x2060}, {0x3000, 0x3000}, {0xFEFF, 0xFEFF},
    };
    for (const Range& r : kBlank)
        if (cp >= r.first && cp <= r.last) return true;
    return false;
}

}  // namespace

bool IsBlankName(std::string_view utf8) {
    // The loop header has no increment because NextCodePoint moves i itself. Empty text never
    // enters the loop and counts as blank, which SaveNameBtn relies on to refuse an empty name.
    for (size_t i = 0; i < utf8.size();)
        if (!IsBlank(NextCodePoint(utf8, i))) return false;
    return true;
}

using M = MainMenuHandler;

void MainMenuHandler::Describe(ph::TypeBuilder<MainMenuHandler>& t) {
    t.Field("Gdata", &M::Gdata);
    t.Field("MainPanel", &M::MainPanel);
    t.Field("InfoPanel", &M::InfoPanel);
    t.Field("NamePanel", &M::NamePanel);
    t.Field("SettingPanel", &M::SettingPanel);
    t.Field("ExitPanel", &M::ExitPanel);
    t.Field("PlayButton", &M::PlayButton);
    t.Field("EffectsButton", &M::EffectsButton);
    t.Field("MusicButton", &M::MusicButton);
    t.Field("SaveNamebtn", &M::SaveNamebtn);
    t.Field("NameTextMain", &M::NameTextMain);
    t.Field("NameTextInChangeName", &M::NameTextInChangeName);
    t.Field("Logo", &M::Logo);
    t.Field("EffectButtonEnable", &M::EffectButtonEnable);
    t.Field("EffectButtonDisable", &M::EffectButtonDisable);
    t.Field("SoundButtonEnable", &M::SoundButtonEnable);
    t.Field("SoundButtonDisable", &M::SoundButtonDisable);
    t.Field("privacyPolicy", &M::privacyPolicy);
    t.Field("NameField", &M::NameField);
    t.Field("NameLimitText", &M::NameLimitText);
    t.Field("NameMessageText", &M::NameMessageText);
    t.Field("CoinsText", &M::CoinsText);
    // The two sound states are registered through getters, not as fields, so ToggleSound stays the
    // one place here that changes them.
    t.Property<bool>("musicStatus", [](M& m) { return m.musicStatus; });
    t.Property<bool>("effectStatus", [](M& m) { return m.effectStatus; });
    t.Operation("PlayBtn", &M::PlayBtn);
    t.Operation("ChangeNameBtn", &M::ChangeNameBtn);
    t.Operation("CloseNameBtn", &M::CloseNameBtn);
    t.Operation("SaveNameBtn", &M::SaveNameBtn);
    t.Operation("ShowName", &M::ShowName);
    t.Operation("OpenSettingsBtn", &M::OpenSettingsBtn);
    t.Operation("CloseSettingsBtn", &M::CloseSettingsBtn);
    t.Operation("OpenInfoBtn", &M::OpenInfoBtn);
    t.Operation("CloseInfoBtn", &M::CloseInfoBtn);
    t.Operation("EffectsEnableBtn", &M::EffectsEnableBtn);
    t.Operation("MusicEnableBtn", &M::MusicEnableBtn);
    t.Operation("PrivacyPolicyBtn", &M::PrivacyPolicyBtn);
    t.Operation("OpenExitPanel", &M::OpenExitPanel);
    t.Operation("CloseExitPanel", &M::CloseExitPanel);
    t.Operation("ConfirmExit", &M::ConfirmExit);
    t.Operation("GenericBtnClick", &M::GenericBtnClick);
}

// The first live menu keeps the slot. A second one neither replaces it nor removes itself, unlike
// the duplicate rule in PersistentDataManager. Once the reference no longer yields an object, the
// next menu can take over.
void MainMenuHandler::Awake() {
    if (!instance.Get()) instance = this;
}

void MainMenuHandler::Start() {
    // A limit of 16 reads "Up to 16 characters". With a limit of zero or less the text keeps what
    // the scene gave it.
    if (ph::InputField* field = NameField.Get())
        if (ph::Text* limit = NameLimitText.Get(); limit && field->characterLimit > 0)
            limit->text = "Up to " + std::to_string(field->characterLimit) + " characters";
    if (SoundManager* s = Sounds())
        s->PlayBackgroundMusic(Clip(&AudioClipsSource::MainMenuClip, "MainMenuClip"));
    ShowName();
    if (ph::Text* coins = CoinsText.Get(); coins && Gdata)
        coins->text = std::to_string(Gdata->Coins);
    if (ph::Button* play = PlayButton.Live("MainMenuHandler Play pulse"))
        ph::Tween::ScaleTo(*play->gameObject(), 0.9f, kPulseSeconds)
            .SetLoops(-1, ph::LoopMode::Yoyo);
    if (ph::Image* logo = Logo.Live("MainMenuHandler logo pulse"))
        ph::Tween::ScaleTo(*logo->gameObject(), 0.7f, kPulseSeconds)
            .SetLoops(-1, ph::LoopMode::Yoyo);
    // This changes the record in memory only; no save is made here, so the new value reaches the
    // store with a later save.
    if (Gdata && Gdata->FirstTime) Gdata->FirstTime = false;
    if (GameManager* gm = Manager("GameManager.MainMenuStart")) gm->MainMenuStart();
}

void MainMenuHandler::ShowName() {
    if (!Gdata) {
        ph::Log::Error("MainMenuHandler has no progress record; no name shown");
        return;
    }
    // A name that was never set shows as empty text.
    if (ph::Text* t = NameTextMain.Live("MainMenuHandler.ShowName"))
        t->text = Gdata->PlayerName.value_or("");
}

// Progress is saved before the scene change is requested, so the save does not depend on what the
// change does to this menu. The manager hears of the button before it is asked for the loading
// scene. The save and the click still happen when there is no manager.
void MainMenuHandler::PlayBtn() {
    SaveProgress("PersistentDataManager.SaveData (Play)");
    if (GameManager* gm = Manager("MainMenuHandler.PlayBtn")) {
        gm->PlayButton();
        gm->ChangeScene(scenes::kLoading, true);
    }
    PlayClick();
}

// --- name panel -------------------------------------------------------------------------------

void MainMenuHandler::ChangeNameBtn() {
    if (ph::GameObject* main = MainPanel.Live("MainMenuHandler.MainPanel")) main->SetActive(false);
    ph::GameObject* panel = NamePanel.Live("MainMenuHandler.NamePanel");
    if (panel) panel->SetActive(true);
    // The body is scaled rather than the panel, from whatever size it has now. CloseNameBtn leaves
    // it at 0, so on reopening it grows from nothing.
    if (ph::GameObject* body = FirstChild(panel, "the name panel"))
        ph::Tween::ScaleTo(*body, 1.0f, kPanelSeconds).SetEase(ph::Ease::OutBounce);
    // Focus comes after the panel has been made active, since the field belongs to that panel.
    if (ph::InputField* field = NameField.Get()) field->Focus();
    // Clears a refusal left over from an earlier visit to the panel.
    ShowNameMessage("");
    PlayClick();
    if (GameManager* gm = Manager("GameManager.MainMenuBigBanner")) gm->MainMenuBigBanner(true);
}

void MainMenuHandler::CloseNameBtn() {
    if (ph::InputField* field = NameField.Get()) field->Blur();
    ph::GameObject* panel = NamePanel.Live("MainMenuHandler.NamePanel");
    // The shrinking tween outlasts this call by 0.6 seconds, and the menu or panel may be gone
    // when it ends. The callback therefore holds references and asks them again instead of keeping
    // raw pointers.
    ph::Ref<MainMenuHandler> self(this);
    auto done = [self, panel = ph::Ref<ph::GameObject>(panel)] {
        if (MainMenuHandler* menu = self.Get()) menu->ShowMainPanel(panel.Get());
    };
    // The main panel returns only once the body has shrunk. If there is no body to tween, the same
    // step runs at once, so the player is not left without a panel.
    if (ph::GameObject* body = FirstChild(panel, "the name panel"))
        ph::Tween::ScaleTo(*body, 0.0f, kPanelSeconds).SetEase(ph::Ease::InBounce).OnComplete(done);
    else
        done();
    PlayClick();
}

void MainMenuHandler::SaveNameBtn() {
    // The name is read from the text element, not from the input field. A missing element gives an
    // empty string, which is refused like an empty entry.
    ph::Text* typedText = NameTextInChangeName.Live("MainMenuHandler.SaveNameBtn");
    std::string typed = typedText ? typedText->text : std::string();
    bool valid = ph::IsValidUtf8(typed);
    if (!valid) ph::Log::Warning("MainMenuHandler: the typed name is not UTF-8 text; not saved");
    // The field keeps to its limit; text put into the element some other way is held to it too.
    if (ph::InputField* field = NameField.Get(); valid && field && field->characterLimit > 0)
        typed = ph::TruncateUtf8(typed, static_cast<size_t>(field->characterLimit));
    // The blank test runs after the cut, so it judges what would really be stored. With a limit of
    // 16, sixteen spaces followed by "Bob" are cut to spaces alone and refused.
    if (!valid || IsBlankName(typed) || !Gdata) {
        if (ph::Button* save = SaveNamebtn.Get()) ph::Tween::ReverseAll(*save->gameObject());
        // Nothing typed needs no words; a name that looks typed but is refused says why.
        if (!valid)
            ShowNameMessage(kMalformedNameMessage);
        else if (!typed.empty())
            ShowNameMessage(kBlankNameMessage);
        else
            ShowNameMessage("");
    } else {
        ShowNameMessage("");
        // The name and its flag are both set before SaveProgress below, so one save stores them
        // together.
        Gdata->PlayerName = typed;
        Gdata->SetPlayerName = true;
        CloseNameBtn();
        // Set directly because the closing tween does not refresh the name; the main panel is
        // still hidden if the body is shrinking, and shows the new name when it returns.
        if (ph::Text* t = NameTextMain.Live("MainMenuHandler.NameTextMain")) t->text = typed;
        SaveProgress("PersistentDataManager.SaveData (name)");
    }
    PlayClick();
}

void MainMenuHandler::ShowNameMessage(const char* text) {
    if (ph::Text* message = NameMessageText.Get()) message->text = text;
}

// --- settings and information panels ---------------------------------------------------------

void MainMenuHandler::OpenFramed(ph::GameObject* panel) {
    if (ph::GameObject* main = MainPanel.Live("MainMenuHandler.MainPanel")) main->SetActive(false);
    if (panel) panel->SetActive(true);
    // Opening has two stages: the frame grows for 0.6 seconds, and only then does its content grow
    // for another 0.6, so the whole takes 1.2 seconds. The callback holds a reference because the
    // frame may be gone by then, and FirstChild accepts the null that results.
    if (ph::GameObject* frame = FirstChild(panel, "a framed panel")) {
        ph::Ref<ph::GameObject> frameRef(frame);
        ph::Tween::ScaleTo(*frame, 1.0f, kPanelSeconds)
            .SetEase(ph::Ease::OutBounce)
            .OnComplete([frameRef] {
                if (ph::GameObject* content = FirstChild(frameRef.Get(), "a panel frame"))
                    ph::Tween::ScaleTo(*content, 1.0f, kPanelSeconds).SetEase(ph::Ease::OutBounce);
            });
    }
    PlayClick();
    if (GameManager* gm = Manager("GameManager.MainMenuBigBanner")) gm->MainMenuBigBanner(true);
}

// Undoes OpenFramed in reverse: the content shrinks, then the frame, then ShowMainPanel runs. The
// callbacks are built from the last step to the first, as each one needs the next. A missing level
// is skipped, so even a null panel ends with the main panel being shown.
void MainMenuHandler::CloseFramed(ph::GameObject* panel) {
    ph::Ref<MainMenuHandler> self(this);
    ph::Ref<ph::GameObject> panelRef(panel);
    ph::GameObject* frame = FirstChild(panel, "a framed panel");
    ph::Ref<ph::GameObject> frameRef(frame);
    auto shrinkFrame = [self, panelRef, frameRef] {
        auto done = [self, panelRef] {
            if (MainMenuHandler* menu = self.Get()) menu->ShowMainPanel(panelRef.Get());
        };
        // Empty both when the panel had no frame and when the frame was destroyed while the
        // content shrank; either way the closing goes on to its last step.
        if (ph::GameObject* f = frameRef.Get())
            ph::Tween::ScaleTo(*f, 0.0f, kPanelSeconds)
                .SetEase(ph::Ease::InBounce)
                .OnComplete(done);
        else
            done();
    };
    if (ph::GameObject* content = FirstChild(frame, "a panel frame"))
        ph::Tween::ScaleTo(*content, 0.0f, kPanelSeconds)
            .SetEase(ph::Ease::InBounce)
            .OnComplete(shrinkFrame);
    else
        shrinkFrame();
    PlayClick();
}

// The shared last step of closing the name, settings and information panels. It runs from tween
// callbacks, so the panel may be null by now, and the main panel is restored regardless.
void MainMenuHandler::ShowMainPanel(ph::GameObject* panel) {
    if (panel) panel->SetActive(false);
    if (ph::GameObject* main = MainPanel.Live("MainMenuHandler.MainPanel")) main->SetActive(true);
    if (GameManager* gm = Manager("GameManager.HideBigBanner")) gm->HideBigBanner();
}

void MainMenuHandler::OpenSettingsBtn() {
    OpenFramed(SettingPanel.Live("MainMenuHandler.SettingPanel"));
}
void MainMenuHandler::CloseSettingsBtn() {
    CloseFramed(SettingPanel.Live("MainMenuHandler.SettingPanel"));
}
void MainMenuHandler::OpenInfoBtn() {
    OpenFramed(InfoPanel.Live("MainMenuHandler.InfoPanel"));
}
void MainMenuHandler::CloseInfoBtn() {
    CloseFramed(InfoPanel.Live("MainMenuHandler.InfoPanel"));
}

// --- sound controls ---------------------------------------------------------------------------

void MainMenuHandler::ToggleSound(SoundControl which) {
    // One row per control: its state, button and faces, and the switches it drives.
    struct Row {
        bool MainMenuHandler::*status;
        ph::Ref<ph::Button> MainMenuHandler::*button;
        std::string MainMenuHandler::*onFace;
        std::string MainMenuHandler::*offFace;
        void (SoundManager::*setSwitch)(bool);
        bool GameManager::*managerStatus;
    };
    // The rows must stand in the order of SoundControl, because the enum value is used as the
    // index: Effects is 0 and Music is 1. The members named SoundButton belong to the music row.
    static constexpr Row kRows[] = {
        {&M::effectStatus, &M::EffectsButton, &M::EffectButtonEnable, &M::EffectButtonDisable,
         &SoundManager::SetEffectsEnabled, &GameManager::EffectStatus},
        {&M::musicStatus, &M::MusicButton, &M::SoundButtonEnable, &M::SoundButtonDisable,
         &SoundManager::SetMusicEnabled, &GameManager::MusicStatus},
    };
    const Row& row = kRows[static_cast<int>(which)];
    // A reference to the menu's own member, so the flip below changes the stored state and not a
    // copy.
    bool& status = this->*row.status;
    status = !status;
    const std::string& on = this->*row.onFace;
    const std::string& off = this->*row.offFace;
    if (on.empty() && off.empty()) return;
    if (ph::Button* b = (this->*row.button).Live("MainMenuHandler sound control")) {
        // An image on the button itself is preferred; the button's target graphic is the fallback.
        ph::Image* image = b->GetComponent<ph::Image>();
        if (!image) image = b->targetGraphic.Get();
        if (image) image->sprite = status ? on : off;
    }
    // Both managers receive the new state itself, not a request to flip, so they match this menu
    // even if they held another value before.
    if (SoundManager* s = Sounds()) (s->*row.setSwitch)(status);
    if (GameManager* gm = Manager("GameManager sound status")) gm->*row.managerStatus = status;
    PlayClick();
}

void MainMenuHandler::EffectsEnableBtn() {
    ToggleSound(SoundControl::Effects);
}
void MainMenuHandler::MusicEnableBtn() {
    ToggleSound(SoundControl::Music);
}

// --- link, exit, click ------------------------------------------------------------------------

void MainMenuHandler::PrivacyPolicyBtn() {
    ph::Application::OpenURL(privacyPolicy);
    PlayClick();
}

// This panel switches at once, without a tween, so no callback is needed and CloseExitPanel can
// restore the main panel directly instead of going through ShowMainPanel.
void MainMenuHandler::OpenExitPanel() {
    if (ph::GameObject* exit = ExitPanel.Live("MainMenuHandler.ExitPanel")) exit->SetActive(true);
    if (ph::GameObject* main = MainPanel.Live("MainMenuHandler.MainPanel")) main->SetActive(false);
    PlayClick();
    if (GameManager* gm = Manager("GameManager.MainMenuBigBanner")) gm->MainMenuBigBanner(true);
}

void MainMenuHandler::CloseExitPanel() {
    if (ph::GameObject* exit = ExitPanel.Live("MainMenuHandler.ExitPanel")) exit->SetActive(false);
    if (ph::GameObject* main = MainPanel.Live("MainMenuHandler.MainPanel")) main->SetActive(true);
    PlayClick();
    if (GameManager* gm = Manager("GameManager.HideBigBanner")) gm->HideBigBanner();
}

void MainMenuHandler::ConfirmExit() {
    ph::Application::Quit();
    PlayClick();
}

void MainMenuHandler::GenericBtnClick() {
    PlayClick();
}
