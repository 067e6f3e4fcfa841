// BackKey.cpp -- the screen-to-button table of the back key.
#include "shell/BackKey.h"

#include <array>
#include <string>

#include "platform/face/Game.h"

namespace {

// Row order is priority within a scene, so panels stand before the button beneath them. In
// GamePlay an open pause panel is closed by ResumeBtn before PauseBtn is considered. The array
// size must cover the number of rows.
constexpr std::array<BackKeyRow, 11> kBackRows = {{
    {"MainMenu", "Canvas/NamePanel/Body/CloseBtn"},
    {"MainMenu", "Canvas/SettingPanel/Frame/Content/CloseBtn"},
    {"MainMenu", "Canvas/InfoPanel/Frame/Content/CloseBtn"},
    {"MainMenu", "Canvas/ExitPanel/Body/NoBtn"},
    {"MainMenu", "Canvas/MainPanel/ExitBtn"},
    {"ModeSelection", "Canvas/BackBtn"},
    {"Level", "Canvas/BackBtn"},
    {"GamePlay", "Panels/PausePanel/ResumeBtn"},
    {"GamePlay", "Panels/ObjectivePanelStart/CloseBtn"},
    {"GamePlay", "HUD/Hints/Catcher"},  // a first-time hint: go on
    {"GamePlay", "HUD/PauseBtn"},
}};

// Escape on a keyboard, the phone's back key, and a controller's "b".
constexpr const char* kBackKeys[] = {"escape", "back", "pad b"};

}  // namespace

void BackKey::Describe(ph::TypeBuilder<BackKey>& t) {
    t.Operation("Back", &BackKey::Back);
}

// The span points at the static table, so it stays valid for the whole run.
std::span<const BackKeyRow> BackKey::Rows() {
    return kBackRows;
}

void BackKey::Update(float) {
    for (const char* key : kBackKeys)
        if (ph::Input::GetKeyDown(key)) {
            Back();
            // Stops at the first key found down, so two back keys pressed in one frame cause one
            // step back, not two.
            return;
        }
}

bool BackKey::Back() {
    const std::string_view scene = ph::game::ActiveSceneName();
    if (scene.empty()) return false;
    for (const BackKeyRow& row : kBackRows) {
        if (row.scene != scene) continue;
        ph::GameObject* go = ph::game::Find(std::string(row.button));
        if (!go || !go->activeInHierarchy()) continue;
        auto* button = go->GetComponent<ph::Button>();
        // A button that is missing or refuses the press does not end the search; the next row gets
        // its turn. Only an accepted press returns true.
        if (button && button->Press()) {
            ph::Log::Info("Back: " + std::string(row.button));
            return true;
        }
    }
    return false;
}
