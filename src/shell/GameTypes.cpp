// GameTypes.cpp -- the list of the game's reflected types and its content checks.
#include "shell/GameTypes.h"

#include "level/UIManager.h"
#include "platform/audio/AudioSystem.h"
#include "platform/content/Content.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/core/TypeInfo.h"
#include "platform/ui/UiTypes.h"
#include "services/AudioClipsSource.h"
#include "services/AudioManager.h"
#include "services/GameAnalyticsManager.h"
#include "services/MonetizationData.h"
#include "services/MonetizationManager.h"
#include "services/SoundManager.h"
#include "shell/GameData.h"
#include "shell/GameLevels.h"
#include "shell/GameManager.h"
#include "shell/LevelHandler.h"
#include "shell/LoadingHandler.h"
#include "shell/PersistentDataManager.h"
#include "shell/StartLoading.h"

void RegisterGameTypes() {
    ph::RegisterUiTypes();
    ph::AudioSystem::RegisterTypes();
    ph::RecordOf<GameData>();
    ph::RecordOf<MonetizationData>();
    ph::RecordOf<GameModes>();
    ph::RecordOf<GameLevels>();
    ph::RecordOf<GameManager>();
    ph::RecordOf<PersistentDataManager>();
    ph::RecordOf<StartLoading>();
    ph::RecordOf<LoadingHandler>();
    ph::RecordOf<LevelHandler>();
    ph::RecordOf<UIManager>();
    ph::RecordOf<OrvaneMonetization::MonetizationManager>();
    ph::RecordOf<GameAnalyticsManager>();
    ph::RecordOf<SoundManager>();
    ph::RecordOf<AudioClipsSource>();
    ph::RecordOf<AudioManager>();
}

namespace {

// Walks every object of a scene.
template <class F>
void ForEachObject(const ph::Scene& scene, F f) {
    std::vector<ph::GameObject*> stack(scene.Roots().rbegin(), scene.Roots().rend());
    while (!stack.empty()) {
        ph::GameObject* go = stack.back();
        stack.pop_back();
        f(*go);
        for (auto it = go->Children().rbegin(); it != go->Children().rend(); ++it) stack.push_back(*it);
    }
}

void RequireRecords(const ph::Scene& scene, std::vector<ph::ContentError>& out) {
    ForEachObject(scene, [&](ph::GameObject& go) {
        if (auto* gm = go.GetComponent<GameManager>()) {
            if (!gm->Gdata) out.push_back({"", go.Path(), "GameManager.Gdata", "the progress record must be set"});
            if (!gm->MData) out.push_back({"", go.Path(), "GameManager.MData", "the ad switches must be set"});
        }
        if (auto* p = go.GetComponent<PersistentDataManager>(); p && !p->gameData)
            out.push_back({"", go.Path(), "PersistentDataManager.gameData", "the progress record must be set"});
    });
}

}  // namespace

void AddGameContentChecks(ph::Content& content) { content.AddValidator(RequireRecords); }
