// ShellTypes.cpp -- the game shell's reflected types and content checks.
#include <vector>

#include "platform/face/GameChecks.h"
#include "shell/BackKey.h"
#include "shell/ControlSettings.h"
#include "shell/GameData.h"
#include "shell/GameLevels.h"
#include "shell/GameManager.h"
#include "shell/LevelHandler.h"
#include "shell/LoadingHandler.h"
#include "shell/MainMenuHandler.h"
#include "shell/ModeSelection.h"
#include "shell/PersistentDataManager.h"
#include "shell/ShowCursor.h"
#include "shell/StartLoading.h"
#include "shell/TeacherModeSetting.h"

// Registers the shell's types for reflection and adds a check of scene content.
// AddShellContentChecks hands RequireRecords to the content as a validator. That function walks a
// scene's objects and appends an error for each problem instead of stopping at the first.
void RegisterShellTypes() {
    ph::RecordOf<GameData>();
    ph::RecordOf<GameModes>();
    ph::RecordOf<GameLevels>();
    ph::RecordOf<GameManager>();
    ph::RecordOf<PersistentDataManager>();
    ph::RecordOf<StartLoading>();
    ph::RecordOf<LoadingHandler>();
    ph::RecordOf<LevelHandler>();
    ph::RecordOf<MainMenuHandler>();
    ph::RecordOf<ModeSelection>();
    ph::RecordOf<ShowCursor>();
    ph::RecordOf<TeacherModeSetting>();
    ph::RecordOf<ControlSettings>();
    ph::RecordOf<BackKey>();
}

namespace {

void RequireRecords(const ph::Scene& scene, std::vector<ph::ContentError>& out) {
    // An explicit stack, seeded with the scene's roots, replaces recursion. Each object taken off
    // is checked and then adds its children, so nested objects are reached too.
    std::vector<ph::GameObject*> stack(scene.Roots().begin(), scene.Roots().end());
    while (!stack.empty()) {
        ph::GameObject* go = stack.back();
        stack.pop_back();
        if (auto* gm = go->GetComponent<GameManager>()) {
            if (!gm->Gdata)
                out.push_back(
                    {"", go->Path(), "GameManager.Gdata", "the progress record must be set"});
            if (!gm->MData)
                out.push_back({"", go->Path(), "GameManager.MData", "the ad switches must be set"});
        }
        // At run time a missing record only logs an error and skips the load or save, so progress
        // would not be kept; here it counts as a content error.
        if (auto* p = go->GetComponent<PersistentDataManager>(); p && !p->gameData)
            out.push_back({"", go->Path(), "PersistentDataManager.gameData",
                           "the progress record must be set"});
        if (auto* m = go->GetComponent<MainMenuHandler>(); m && !m->Gdata)
            out.push_back(
                {"", go->Path(), "MainMenuHandler.Gdata", "the progress record must be set"});
        // Five level controls with four watch controls are an error, while spare watch controls
        // are allowed.
        if (auto* l = go->GetComponent<LevelHandler>();
            l && l->WatchBtn.size() < l->LevelButton.size())
            out.push_back({"", go->Path(), "LevelHandler.WatchBtn",
                           "needs a watch-video control for every level control"});
        size_t cursors = 0;
        // GetComponent yields a single pointer and cannot reveal a second copy, so the components
        // are counted one by one, each match adding 1.
        for (const auto& c : go->Components())
            cursors += dynamic_cast<ShowCursor*>(c.get()) != nullptr;
        if (cursors > 1)
            out.push_back(
                {"", go->Path(), "ShowCursor", "at most one ShowCursor per scene object"});
        stack.insert(stack.end(), go->Children().begin(), go->Children().end());
    }
}

}  // namespace

// RequireRecords is local to this file, so other code gets the check through this function.
void AddShellContentChecks(ph::Content& content) {
    content.AddValidator(RequireRecords);
}
