// ModeSelection.cpp -- stepping through the modes and choosing one.
#include "shell/ModeSelection.h"

#include "platform/face/Game.h"
#include "services/SoundManager.h"
#include "shell/GameManager.h"
#include "shell/SceneNames.h"

// Steps through the game modes and opens level selection for the chosen one. The current mode is
// kept in the game manager, so each step reads and writes it there before ShowOnly updates the
// buttons. Without a live manager, stepping and choosing do nothing.
void ModeSelection::Describe(ph::TypeBuilder<ModeSelection>& t) {
    t.Field("ModeBtns", &ModeSelection::ModeBtns);
    t.Operation("SelectMode", &ModeSelection::SelectMode);
    t.Operation("NextMode", &ModeSelection::NextMode);
    t.Operation("PreviousMode", &ModeSelection::PreviousMode);
    t.Operation("BackBtn", &ModeSelection::BackBtn);
}

void ModeSelection::Start() {
    if (GameManager* gm = GameManager::instance.Live("GameManager.EnvironmentSelection"))
        gm->EnvironmentSelection();
}

void ModeSelection::SelectMode(int32_t mode) {
    GameManager* gm = GameManager::instance.Live("ModeSelection.SelectMode");
    if (!gm) return;
    // Stored before the scene change, so the level scene finds the chosen mode in place.
    gm->Mode = mode;
    gm->ChangeScene(scenes::kLevel, false);
}

void ModeSelection::NextMode() {
    GameManager* gm = GameManager::instance.Live("ModeSelection.NextMode");
    if (!gm) return;
    // Mode + 1, kept at 2 or below (written so no value can overflow).
    gm->Mode = gm->Mode >= kLastMode - 1 ? kLastMode : gm->Mode + 1;
    ShowOnly(gm->Mode);
    gm->ModeSelectionStart();
}

void ModeSelection::PreviousMode() {
    GameManager* gm = GameManager::instance.Live("ModeSelection.PreviousMode");
    if (!gm) return;
    // Mode 2 becomes 1 and 1 becomes 0; 0 and anything below end at 0.
    gm->Mode = gm->Mode <= 1 ? 0 : gm->Mode - 1;
    ShowOnly(gm->Mode);
}

void ModeSelection::BackBtn() {
    PlayClick();
    if (GameManager* gm = GameManager::instance.Live("ModeSelection.BackBtn"))
        gm->ChangeScene(scenes::kMainMenu, false);
}

// With mode 1, only ModeBtns[1] is active. A mode without an entry hides every button, and empty
// references are skipped.
void ModeSelection::ShowOnly(int32_t mode) {
    for (size_t i = 0; i < ModeBtns.size(); ++i)
        if (ph::Button* b = ModeBtns[i].Get())
            b->gameObject()->SetActive(static_cast<int64_t>(i) == mode);
}
