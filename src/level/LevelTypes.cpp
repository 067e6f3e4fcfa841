// LevelTypes.cpp -- level play's reflected types and content checks.
#include "level/Arrows.h"
#include "level/CollectableObjects.h"
#include "level/Marker_PropHandler.h"
#include "level/CutCamMotion.h"
#include "level/GamePlayHandler.h"
#include "level/TimeHandler.h"
#include "level/UIManager.h"
#include "level/LevelExpectations.h"
#include "level/StealthHud.h"
#include "platform/content/Content.h"
#include "platform/core/Scene.h"

void RegisterLevelTypes() {
    ph::RecordOf<UIManager>();
    ph::RecordOf<GamePlayHandler>();
    ph::RecordOf<TimeHandler>();
    ph::RecordOf<CollectableObjects>();
    ph::RecordOf<CutCamMotion>();
    ph::RecordOf<Marker_PropHandler>();
    ph::RecordOf<Arrows>();
    ph::RecordOf<StealthHud>();
}

namespace {

// Catalogue invariants of every level record, and each level's props against what its reactions
// address.
void CheckLevelScene(const ph::Scene& scene, std::vector<ph::ContentError>& out) {
    for (ph::GameObject* root : scene.Roots()) {
        auto* g = root->GetComponent<GamePlayHandler>();
        if (!g) continue;
        const std::string path = root->Path();
        auto error = [&](const std::string& field, const std::string& message) {
            out.push_back({"", path, field, message});
        };
        if (g->Modes.size() != 3) error("GamePlayHandler.Modes", "expected 3 modes, found " + std::to_string(g->Modes.size()));
        if (g->FootStep.size() != GamePlayHandler::kFootSteps)
            error("GamePlayHandler.FootStep", "expected 59 footstep markers, found " + std::to_string(g->FootStep.size()));
        for (size_t m = 0; m < g->Modes.size(); ++m) {
            const auto& levels = g->Modes[m].Levels;
            if (levels.size() != 8)
                error("GamePlayHandler.Modes[" + std::to_string(m) + "].Levels",
                      "every mode has eight levels, found " + std::to_string(levels.size()));
            for (size_t l = 0; l < levels.size(); ++l) {
                const GameLevels& r = levels[l];
                std::string at = "GamePlayHandler.Modes[" + std::to_string(m) + "].Levels[" + std::to_string(l) + "].";
                if (r.TasksText.empty()) error(at + "TasksText", "needs at least one task text");
                if (r.TasksText.size() < r.Tasks.size())
                    error(at + "TasksText", "needs a text for each of the " + std::to_string(r.Tasks.size()) + " tasks");
                if (!r.Teacher.empty() && r.TeacherPos.empty())
                    error(at + "TeacherPos", "a level with teachers needs at least one teacher position");
                if (!r.PropContainer.Get()) error(at + "PropContainer", "must be set");
                if (!r.StartCutCam.Get()) error(at + "StartCutCam", "must be set");
                if (!(r.LevelTime > 0)) error(at + "LevelTime", "must be more than 0 seconds");
            }
        }
        for (auto table : {Mode0Expectations(), Mode1Expectations(), Mode2Expectations()}) {
            for (const LevelExpectation& e : table) {
                if (e.mode < 0 || static_cast<size_t>(e.mode) >= g->Modes.size() || e.level < 0 ||
                    static_cast<size_t>(e.level) >= g->Modes[e.mode].Levels.size())
                    continue;
                const GameLevels& r = g->Modes[e.mode].Levels[e.level];
                std::string at = "GamePlayHandler.Modes[" + std::to_string(e.mode) + "].Levels[" + std::to_string(e.level) + "].";
                if (static_cast<int>(r.Tasks.size()) != e.tasks)
                    error(at + "Tasks", "the level's chain completes " + std::to_string(e.tasks) + " task(s), the list has " +
                                            std::to_string(r.Tasks.size()));
                for (const PropExpectation& p : e.props) {
                    ph::GameObject* at0 = r.PropContainer.Get();
                    std::string name = "C";
                    for (int i : p.path) {
                        name += "[" + std::to_string(i) + "]";
                        at0 = at0 ? at0->GetChild(static_cast<size_t>(i)) : nullptr;
                    }
                    if (!at0) {
                        error(at + "PropContainer", name + " is missing");
                        continue;
                    }
                    if (at0->activeSelf() != p.activeAtLoad)
                        error(at + "PropContainer", name + " (" + at0->name + ") must start " + (p.activeAtLoad ? "active" : "inactive"));
                    if (p.tag && at0->tag != p.tag)
                        error(at + "PropContainer", name + " (" + at0->name + ") must be tagged \"" + p.tag + "\", is \"" + at0->tag + "\"");
                    if (p.name && at0->name != p.name)
                        error(at + "PropContainer", name + " must be named \"" + std::string(p.name) + "\", is \"" + at0->name + "\"");
                }
            }
        }
    }
}

}  // namespace

void AddLevelContentChecks(ph::Content& content) { content.AddValidator(CheckLevelScene); }
