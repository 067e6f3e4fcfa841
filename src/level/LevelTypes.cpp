// LevelTypes.cpp -- level play's reflected types and content checks.
#include "level/Arrows.h"
#include "level/CollectableObjects.h"
#include "level/CutCamMotion.h"
#include "level/FirstHints.h"
#include "level/GamePlayHandler.h"
#include "level/Marker_PropHandler.h"
#include "level/PrankMoments.h"
#include "level/PrankRunner.h"
#include "level/ResultCounter.h"
#include "level/Roof.h"
#include "level/StealthHud.h"
#include "level/Subtitles.h"
#include "level/SwingDoor.h"
#include "level/TaskEntryPop.h"
#include "level/TimeHandler.h"
#include "level/ToolDock.h"
#include "level/UIManager.h"
#include "platform/face/GameChecks.h"

#include <algorithm>
#include <functional>
#include <initializer_list>
#include <map>
#include <span>

// Registers the reflected types of level play and checks a loaded level scene against its reaction
// rows. CheckLevelScene takes each scene root that carries a GamePlayHandler, tests its catalogue
// of modes and levels, then passes the levels of the first three modes to CheckLevelRows, which
// walks the rows in turn order and then the facts. CheckLevelRowsOf takes the same path for one
// level with rows from its caller. Findings go through an ErrorFn that appends to a list, so a
// check reports and carries on. Delayed calls are checked through record types looked up by name,
// and a type that is not found is passed over.
void RegisterLevelTypes() {
    ph::RecordOf<UIManager>();
    ph::RecordOf<GamePlayHandler>();
    ph::RecordOf<TimeHandler>();
    ph::RecordOf<CollectableObjects>();
    ph::RecordOf<CutCamMotion>();
    ph::RecordOf<Marker_PropHandler>();
    ph::RecordOf<Arrows>();
    ph::RecordOf<StealthHud>();
    ph::RecordOf<ResultCounter>();
    ph::RecordOf<TaskEntryPop>();
    ph::RecordOf<FirstHints>();
    ph::RecordOf<Subtitles>();
    ph::RecordOf<ToolDock>();
    ph::RecordOf<SwingDoor>();
    ph::RecordOf<Roof>();
}

namespace {

using ErrorFn = std::function<void(const std::string& field, const std::string& message)>;

// Depth 2 with path 3, 1 gives "C[3][1]"; depth 0 gives "C", the container itself. CheckLevelRows
// also uses this text as its key, so effects that address the same path share one entry.
std::string PropName(const PropAt& at) {
    std::string name = "C";
    for (int i = 0; i < at.depth; ++i) name += "[" + std::to_string(at.path[i]) + "]";
    return name;
}

// A null container or a null child ends the walk and comes back as nullptr, so callers test only
// the result. Depth 0 returns the container.
ph::GameObject* PropAtPath(ph::GameObject* props, const PropAt& at) {
    for (int i = 0; props && i < at.depth; ++i)
        props = props->GetChild(static_cast<size_t>(at.path[i]));
    return props;
}

// The first object named `name` in the subtree of `root` that passes `ok`, or nullptr.
ph::GameObject* FindBelow(ph::GameObject* root, const std::string& name,
                          const std::function<bool(ph::GameObject&)>& ok) {
    // Lets callers pass the container of a level that has none; the search then simply finds
    // nothing.
    if (!root) return nullptr;
    // The root itself counts, and a parent is tried before its children. An object with the right
    // name that fails `ok` does not end the search: its children and the objects after it are
    // still tried.
    if (root->name == name && ok(*root)) return root;
    for (size_t i = 0; i < root->ChildCount(); ++i)
        if (ph::GameObject* found = FindBelow(root->GetChild(i), name, ok)) return found;
    return nullptr;
}

// Either tag will do; an object with the right name but another tag does not count as a usable
// wire box.
bool Usable(const ph::GameObject& go) {
    return go.tag == kTagCollectable || go.tag == kTagInteractables;
}

// One effect with one of the ops is enough; a row without effects gives false.
bool HasAny(const PrankRow& row, std::initializer_list<Op> ops) {
    for (const Effect& e : row.effects)
        for (Op op : ops)
            if (e.op == op) return true;
    return false;
}

// The row's task as players read it: "the row of task 2" (1-based), or of any task.
std::string RowName(const PrankRow& row) {
    // firstTask counts from 0, so 1 reads as "task 2". A row that covers several tasks is named by
    // its first one only.
    return row.firstTask == kAnyTask ? std::string("a row of any task")
                                     : "the row of task " + std::to_string(row.firstTask + 1);
}

// The moments of one row: every kind, motion, clip and light it names exists, and a row that
// shows or hides something makes it heard (a sound) and seen (a burst or a motion).
void CheckRowMoments(const PrankRow& row, const GameLevels& r, const std::string& at,
                     const ErrorFn& error) {
    // Without props there is no level object to search either, so each light the row names is
    // reported as missing.
    ph::GameObject* props = r.PropContainer.Get();
    ph::GameObject* levelRoot = props ? props->Parent() : nullptr;
    for (const Effect& e : row.effects) {
        // An effect may have no text, and a std::string must not be built from null. KnowsBurst
        // and KnowsMotion take the raw pointer because they handle null themselves.
        const std::string text = e.text ? e.text : "";
        if (e.op == Op::Burst && !prank_moments::KnowsBurst(e.text))
            error(at + "PropContainer", RowName(row) + ": no burst of the kind \"" + text + "\"");
        if (e.op == Op::Motion && !prank_moments::KnowsMotion(e.text))
            error(at + "PropContainer", RowName(row) + ": no motion named \"" + text + "\"");
        if ((e.op == Op::SoundAt || e.op == Op::Sound) && !ph::FindClip(text))
            error(at + "PropContainer",
                  RowName(row) + ": no clip \"" + text + "\" (audio/" + text + ".wav)");
        if (e.op == Op::LightsOut) {
            // Looks in the same order as the runner's FindLight: below the level's own object
            // first, then in the whole scene.
            ph::GameObject* light = levelRoot ? levelRoot->Find(text) : nullptr;
            if (!light && levelRoot && levelRoot->GetScene())
                light = levelRoot->GetScene()->Find(text);
            if (!light)
                error(at + "PropContainer", RowName(row) + ": no light named \"" + text + "\"");
        }
        // At run time the turn goes through the level's Students list, so with an empty list the
        // effect would move nobody.
        if (e.op == Op::FaceTo && r.Students.empty())
            error(at + "Students", RowName(row) + ": the class turns, the level has no students");
    }
    // Only these ops count as a change the player notices. A row that just retags, sets a flag or
    // enables a collider needs neither sound nor motion.
    const bool changes = HasAny(row, {Op::Show, Op::Hide, Op::SpawnEffect, Op::HideZone,
                                      Op::HeldItem, Op::SlideZ, Op::Win});
    if (!changes) return;
    if (!HasAny(row, {Op::Sound, Op::SoundAt}))
        error(at + "PropContainer", RowName(row) + " changes what is there without a sound");
    // SlideZ is in both lists because the slide is itself a visible movement: a row that only
    // slides a door still needs a sound, but no burst.
    if (!HasAny(row, {Op::Burst, Op::Motion, Op::SlideZ}))
        error(at + "PropContainer",
              RowName(row) + " changes what is there without a burst or a motion");
}

// One level's props and task list against its reaction rows: the length of the list is the
// number of turns the rows make; every prop a row addresses is there, and the first row to show
// or hide it (in turn order) finds it in the other state; every zone a row names is in the
// props with its zone component; a level with a pliers row has a usable wire box; delayed calls
// and sequences name what exists; every row's moments (CheckRowMoments). Then the facts no row
// can give.
void CheckLevelRows(int mode, int level, std::span<const PrankRow> modeRows, const GameLevels& r,
                    const ErrorFn& error) {
    // Ends in a dot so that a field name can follow directly, as in
    // "GamePlayHandler.Modes[1].Levels[4].Tasks".
    const std::string at = "GamePlayHandler.Modes[" + std::to_string(mode) + "].Levels[" +
                           std::to_string(level) + "].";
    ph::GameObject* props = r.PropContainer.Get();
    // DeriveTurns reads the mode's own table, not modeRows, so the two task checks below do not
    // depend on rows handed in through CheckLevelRowsOf.
    const std::string turns = PrankRunner::DeriveTurns(mode, level);
    // DeriveTurns fills gaps with '?': rows that finish only the first and third task give
    // something like "H?P".
    if (turns.find('?') != std::string::npos)
        error(at + "Tasks", "the reaction rows finish no task at some turns (" + turns + ")");
    // One letter stands for one task, so turns of "HPW" ask for a list of exactly three.
    if (r.Tasks.size() != turns.size())
        error(at + "Tasks", "the level's rows complete " + std::to_string(turns.size()) +
                                " task(s), the list has " + std::to_string(r.Tasks.size()));
    std::vector<const PrankRow*> rows;
    for (const PrankRow& row : modeRows)
        if (row.In(level)) rows.push_back(&row);
    // The order of play matters below, where the first show or hide of a prop decides how it must
    // start. The sort is stable, so rows with the same first task keep their table order.
    std::stable_sort(rows.begin(), rows.end(), [](const PrankRow* a, const PrankRow* b) {
        return static_cast<uint8_t>(a->firstTask) <
               static_cast<uint8_t>(b->firstTask);  // any-task rows last
    });
    std::map<std::string, bool> firstShown;  // prop name -> whether its first show/hide shows it
    bool pliers = false;
    for (const PrankRow* row : rows) {
        CheckRowMoments(*row, r, at, error);
        // Only collected here; the wire box is looked for once, after all rows have been seen.
        pliers = pliers || row->trigger == Trigger::Pliers;
        // A name alone is not enough: enter and leave reactions are raised by Marker_PropHandler,
        // so an object without that component would never run the row.
        if (row->zone && !FindBelow(props, row->zone, [](ph::GameObject& go) {
                return go.GetComponent<Marker_PropHandler>() != nullptr;
            }))
            error(at + "PropContainer",
                  std::string("no zone named \"") + row->zone + "\" for its reaction row");
        for (const Effect& e : row->effects) {
            // A delayed call is made by name on the component that reacted, so the name must be an
            // operation of that component's type. For an Enter row, "LevelComplt" is looked up on
            // Marker_PropHandler, which registers it in Describe.
            if (e.op == Op::Later) {
                const ph::RecordInfo* type =
                    ph::FindRecordType(PrankRunner::OwnerType(row->trigger));
                if (type && !type->FindOperation(e.text))
                    error(at + "PropContainer", std::string("delayed call \"") + e.text +
                                                    "\" is no operation of " +
                                                    PrankRunner::OwnerType(row->trigger));
            }
            if (e.op == Op::Run && !PrankRunner::KnowsSequence(e.text))
                error(at + "PropContainer", std::string("no sequence named \"") + e.text + "\"");
            // Only paths into the props can be checked ahead of play. A target depends on what the
            // player aims at, and an effect without a place names no prop.
            if (e.at.from != PropAt::From::Props) continue;
            const std::string name = PropName(e.at);
            ph::GameObject* prop = PropAtPath(props, e.at);
            if (!prop) {
                error(at + "PropContainer", name + " is missing");
                // The state checks below read the prop, so a missing one must leave the loop here.
                continue;
            }
            // Only the first show or hide says how the prop must start, since later ones meet a
            // state that earlier rows have changed. If the row of task 1 shows C[4] and the row of
            // task 3 hides it, C[4] must start inactive and the hide asks for nothing.
            if ((e.op == Op::Show || e.op == Op::Hide) && !firstShown.count(name)) {
                firstShown[name] = e.op == Op::Show;
                // Equal means the first effect would change nothing: a show on a prop that is
                // already active, or a hide on an inactive one. activeSelf is the prop's own
                // switch, whatever its parents are set to.
                if (prop->activeSelf() == (e.op == Op::Show))
                    error(at + "PropContainer", name + " (" + prop->name + ") must start " +
                                                    (e.op == Op::Show ? "inactive" : "active") +
                                                    ": a row " +
                                                    (e.op == Op::Show ? "shows" : "hides") + " it");
            }
        }
    }
    // Asked for only when some row of this level is triggered by the pliers.
    if (pliers && !FindBelow(props, kWireBox, [](ph::GameObject& go) { return Usable(go); }))
        error(at + "PropContainer", std::string("the pliers need a usable \"") + kWireBox + "\"");
    // Facts cover the whole mode, so those of other levels are skipped. They state what a prop
    // must be at load where no row implies it.
    for (const PropFact& f : PrankRunner::Facts(mode)) {
        if (f.level != level) continue;
        const std::string name = PropName(f.at);
        ph::GameObject* prop = PropAtPath(props, f.at);
        if (!prop) {
            error(at + "PropContainer", name + " is missing");
            continue;
        }
        // A negative activeAtLoad makes no demand; 0 asks for an inactive prop and 1 for an active
        // one.
        if (f.activeAtLoad >= 0 && prop->activeSelf() != (f.activeAtLoad == 1))
            error(at + "PropContainer", name + " (" + prop->name + ") must start " +
                                            (f.activeAtLoad ? "active" : "inactive"));
        // A null tag or name in a fact means that part is left unchecked.
        if (f.tag && prop->tag != f.tag)
            error(at + "PropContainer", name + " (" + prop->name + ") must be tagged \"" + f.tag +
                                            "\", is \"" + prop->tag + "\"");
        if (f.name && prop->name != f.name)
            error(at + "PropContainer", name + " must be named \"" + std::string(f.name) +
                                            "\", is \"" + prop->name + "\"");
    }
}

}  // namespace

// Catalogue invariants of every level record, and each level's props against what its reactions
// address (declared where it is used: the game's type registration and the tests).
void CheckLevelScene(const ph::Scene& scene, std::vector<ph::ContentError>& out) {
    for (ph::GameObject* root : scene.Roots()) {
        // Only the roots are looked at; a handler on a child object is not checked.
        auto* g = root->GetComponent<GamePlayHandler>();
        if (!g) continue;
        const std::string path = root->Path();
        // Stamps each finding with this root's path. The lambda refers to locals of this loop
        // pass, so it must not be kept beyond it.
        auto error = [&](const std::string& field, const std::string& message) {
            out.push_back({"", path, field, message});
        };
        if (g->Modes.size() != 3)
            error("GamePlayHandler.Modes",
                  "expected 3 modes, found " + std::to_string(g->Modes.size()));
        // The message spells the count out, so a change of kFootSteps needs a change of the text
        // too.
        if (g->FootStep.size() != GamePlayHandler::kFootSteps)
            error("GamePlayHandler.FootStep",
                  "expected 59 footstep markers, found " + std::to_string(g->FootStep.size()));
        for (size_t m = 0; m < g->Modes.size(); ++m) {
            const auto& levels = g->Modes[m].Levels;
            if (levels.size() != 8)
                error("GamePlayHandler.Modes[" + std::to_string(m) + "].Levels",
                      "every mode has eight levels, found " + std::to_string(levels.size()));
            for (size_t l = 0; l < levels.size(); ++l) {
                const GameLevels& r = levels[l];
                std::string at = "GamePlayHandler.Modes[" + std::to_string(m) + "].Levels[" +
                                 std::to_string(l) + "].";
                if (r.TasksText.empty()) error(at + "TasksText", "needs at least one task text");
                // Spare texts are allowed, missing ones are not. With the check above, a level
                // whose task list is empty still needs one text.
                if (r.TasksText.size() < r.Tasks.size())
                    error(at + "TasksText", "needs a text for each of the " +
                                                std::to_string(r.Tasks.size()) + " tasks");
                // One position satisfies this, however many teachers there are; a level without
                // teachers needs none.
                if (!r.Teacher.empty() && r.TeacherPos.empty())
                    error(at + "TeacherPos",
                          "a level with teachers needs at least one teacher position");
                if (!r.PropContainer.Get()) error(at + "PropContainer", "must be set");
                if (!r.StartCutCam.Get()) error(at + "StartCutCam", "must be set");
                // Written as a negation so that a NaN time is refused along with zero and negative
                // ones.
                if (!(r.LevelTime > 0)) error(at + "LevelTime", "must be more than 0 seconds");
            }
        }
        // Only modes 0 to 2 have rows and facts. The second bound keeps a handler with fewer modes
        // from being indexed past its end.
        for (int m = 0; m < 3 && static_cast<size_t>(m) < g->Modes.size(); ++m)
            for (size_t l = 0; l < g->Modes[m].Levels.size(); ++l)
                CheckLevelRows(m, static_cast<int>(l), PrankRunner::Rows(m), g->Modes[m].Levels[l],
                               error);
    }
}

// One level of a loaded level scene against rows given here instead of the mode's own (tests
// show what the check refuses with rows made for it).
void CheckLevelRowsOf(const ph::Scene& scene, int mode, int level, std::span<const PrankRow> rows,
                      std::vector<ph::ContentError>& out) {
    for (ph::GameObject* root : scene.Roots()) {
        auto* g = root->GetComponent<GamePlayHandler>();
        // The bounds are tested before anything is indexed. A mode or level that is out of range
        // is skipped without a finding, so an empty `out` does not prove that a level was checked.
        if (!g || mode < 0 || size_t(mode) >= g->Modes.size() || level < 0 ||
            size_t(level) >= g->Modes[size_t(mode)].Levels.size())
            continue;
        const std::string path = root->Path();
        CheckLevelRows(mode, level, rows, g->Modes[size_t(mode)].Levels[size_t(level)],
                       [&](const std::string& field, const std::string& message) {
                           out.push_back({"", path, field, message});
                       });
    }
}

// Only CheckLevelScene is added; CheckLevelRowsOf has to be called directly, since it needs a
// level and rows.
void AddLevelContentChecks(ph::Content& content) {
    content.AddValidator(CheckLevelScene);
}
