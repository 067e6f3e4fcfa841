// MainMenuHandler.h -- the main menu: the player's name, music and effects, panels, Play, exit.
#pragma once

#include <string>

#include "platform/face/Game.h"
#include "shell/GameData.h"

// Controller of the scene "MainMenu". Its operations are bound to the menu's controls in the
// scene. Panels open with a 0.6 s out-bounce scale tween and close with an in-bounce one; the
// big banner is asked for while a panel is open.
class MainMenuHandler : public ph::Component {
public:
    static inline ph::Ref<MainMenuHandler> instance;

    GameData* Gdata = nullptr;
    ph::Ref<ph::GameObject> MainPanel;
    ph::Ref<ph::GameObject> InfoPanel;     // child 0: frame; child 0 of the frame: content
    ph::Ref<ph::GameObject> NamePanel;     // child 0: body
    ph::Ref<ph::GameObject> SettingPanel;  // child 0: frame; child 0 of the frame: content
    ph::Ref<ph::GameObject> ExitPanel;
    ph::Ref<ph::Button> PlayButton;     // pulsed
    ph::Ref<ph::Button> EffectsButton;  // its image shows the effects face
    ph::Ref<ph::Button> MusicButton;    // its image shows the music face
    ph::Ref<ph::Button> SaveNamebtn;
    ph::Ref<ph::Text> NameTextMain;          // the name on the main panel
    ph::Ref<ph::Text> NameTextInChangeName;  // the name as typed in the name panel
    ph::Ref<ph::Image> Logo;                 // pulsed
    // Faces (sprite names) of the two sound controls; empty means not set.
    std::string EffectButtonEnable;
    std::string EffectButtonDisable;
    std::string SoundButtonEnable;
    std::string SoundButtonDisable;
    std::string privacyPolicy;  // the address the privacy-policy link opens (http or https)
    // Optional: the name panel's text field (focused while the panel is open) and the text that
    // shows its character limit.
    ph::Ref<ph::InputField> NameField;
    ph::Ref<ph::Text> NameLimitText;
    // Optional: the name panel's line that says why a name was refused (empty while none was).
    ph::Ref<ph::Text> NameMessageText;
    // Optional: the coins earned so far, shown on the main panel.
    ph::Ref<ph::Text> CoinsText;

    // What the name panel says when it refuses a name of blanks only, or text that is not UTF-8.
    static constexpr const char* kBlankNameMessage = "A name needs more than blanks";
    static constexpr const char* kMalformedNameMessage = "This name cannot be saved";

    void Awake() override;
    void Start() override;

    void PlayBtn();
    void ChangeNameBtn();
    void CloseNameBtn();
    // Saves the typed name; an empty, blank-only or malformed one is refused (the last two with
    // a message on the panel).
    void SaveNameBtn();
    void ShowName();
    void OpenSettingsBtn();
    void CloseSettingsBtn();
    void OpenInfoBtn();
    void CloseInfoBtn();
    void EffectsEnableBtn();
    void MusicEnableBtn();
    void PrivacyPolicyBtn();
    void OpenExitPanel();
    void CloseExitPanel();
    void ConfirmExit();
    void GenericBtnClick();

    bool musicState() const { return musicStatus; }
    bool effectState() const { return effectStatus; }

    static constexpr float kPanelSeconds = 0.6f;
    static constexpr float kPulseSeconds = 1.5f;
    static void Describe(ph::TypeBuilder<MainMenuHandler>& t);

private:
    enum class SoundControl { Effects, Music };
    // Flips a sound control's state, shows its face and sets the sound switches.
    void ToggleSound(SoundControl which);
    void ShowNameMessage(const char* text);
    void OpenFramed(ph::GameObject* panel);
    void CloseFramed(ph::GameObject* panel);
    void ShowMainPanel(ph::GameObject* panel);

    bool musicStatus = true;
    bool effectStatus = true;
};

// True when the text has no visible character: empty, or only blanks (ASCII and Unicode spaces,
// zero-width spaces).
bool IsBlankName(std::string_view utf8);
