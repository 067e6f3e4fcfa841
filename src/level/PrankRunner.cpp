// PrankRunner.cpp -- running the reaction rows, and what is derived from them.
#include "level/PrankRunner.h"
#include "level/Subtitles.h"

#include <cstring>

#include "characters/EnemyAI.h"
#include "level/CollectableObjects.h"
#include "level/GamePlayHandler.h"
#include "level/LevelTools.h"
#include "level/Marker_PropHandler.h"
#include "level/PrankMoments.h"
#include "level/UIManager.h"
#include "platform/face/Game.h"
#include "services/AudioClipsSource.h"
#include "services/SoundManager.h"
#include "shell/GameManager.h"

namespace prank_runner {

// Turns an event of play into the effects of one reaction row, and derives facts from the same
// rows without running them. React builds a LevelContext from the current mode, level, task and
// props, Find picks the first row that matches, and RunEffect carries out its effects in order,
// handing bursts, placed sounds, motions, lights and turns to RunMoment. DeriveTurns reads the
// tables to tell which trigger finishes each task. A delayed moment keeps a pointer to its effect
// in the row, so the tables must outlive the routines.
bool IsAnyTask(const PrankRow& r) {
    return r.firstTask == kAnyTask;
}

bool Matches(const PrankRow& r, int level, Trigger trigger, std::string_view zone, int task) {
    if (!r.In(level) || r.trigger != trigger) return false;
    // Both sides must agree on having a zone: a row with a zone needs an event of that very name,
    // and a row without one matches only an event that gives no zone.
    if ((r.zone != nullptr) != !zone.empty() || (r.zone && zone != r.zone)) return false;
    // Both ends of the range belong to it: a row from 1 to 3 matches tasks 1, 2 and 3, counted
    // from 0.
    return IsAnyTask(r) || (task >= r.firstTask && task <= r.lastTask);
}

// Switches the button's whole object on or off; a button that is not set is passed over.
void ShowButton(const ph::Ref<ph::Button>& b, bool on) {
    if (ph::Button* button = b.Get()) button->gameObject()->SetActive(on);
}

std::string PathText(const PropAt& at) {
    std::string s = at.from == PropAt::From::Target ? "target" : "C";
    for (int i = 0; i < at.depth; ++i) s += "[" + std::to_string(at.path[i]) + "]";
    return s;
}

// The object an effect acts on, or nullptr with one line saying what is missing.
ph::GameObject* Resolve(const LevelContext& ctx, const PropAt& at) {
    ph::GameObject* go = nullptr;
    if (at.from == PropAt::From::Props) {
        go = ctx.props;
        if (!go) ph::Log::Warning("the level has no props; " + PathText(at) + " skipped");
    } else if (at.from == PropAt::From::Target) {
        // The target is read from the hands when the effect runs, so it can differ from the object
        // aimed at when a delayed moment was started.
        go = ctx.hands ? ctx.hands->PickableObject.Get() : nullptr;
        if (!go) ph::Log::Warning("no target in hand (nothing aimed at yet); skipped");
    }
    // The walk stops at the first missing child and returns null. The warning gives both the
    // parent reached and the full path, which shows which index is wrong.
    for (int i = 0; go && i < at.depth; ++i) {
        ph::GameObject* child = go->GetChild(static_cast<size_t>(at.path[i]));
        if (!child)
            ph::Log::Warning(go->Path() + " has no child " + std::to_string(at.path[i]) + " (" +
                             PathText(at) + "); skipped");
        go = child;
    }
    return go;
}

// The script flags a row may set, by name.
struct FlagField {
    const char* name;
    bool CollectableObjects::*field;
};
// Rows can only set these flags to true; no op here clears them.
constexpr FlagField kFlags[] = {
    {"FirstTaskDone", &CollectableObjects::FirstTaskDone},
    {"SecondTaskDone", &CollectableObjects::SecondTaskDone},
    {"chk", &CollectableObjects::chk},
};

// The tool buttons a row shows or hides; an offer shows the button only while its tool is due.
struct ToolButton {
    Op op;
    ph::Ref<ph::Button> UIManager::*button;
    // True shows the button, provided `tool` is due; false hides it, and then `tool` is not asked
    // about.
    bool offer;
    Tool tool;
};
// RunEffect finds the entry by its op, so a new button op needs an entry here and a case label
// there.
constexpr ToolButton kToolButtons[] = {
    {Op::HideHand, &UIManager::HandBtn, false, Tool::Hand},
    {Op::OfferPliers, &UIManager::PlierBtn, true, Tool::Pliers},
    {Op::HidePliers, &UIManager::PlierBtn, false, Tool::Pliers},
    {Op::OfferBirdNoise, &UIManager::BirdNoiseBtn, true, Tool::BirdNoise},
    {Op::HideBirdNoise, &UIManager::BirdNoiseBtn, false, Tool::BirdNoise},
};

struct ClipName {
    const char* name;
    ph::AudioClipRef AudioClipsSource::*clip;
};
// Op::Sound plays only names listed here, through the clip fields of AudioClipsSource. Op::SoundAt
// does not use this table.
constexpr ClipName kClips[] = {
    {"FireCracker", &AudioClipsSource::FireCracker},
    {"BirdNoiseClip", &AudioClipsSource::BirdNoiseClip},
};

// The bird noise ends the lesson: the level's first teacher stops teaching and runs.
void DistractTeacher(const LevelContext&) {
    GameLevels* level = GamePlayHandler::CurrentLevel("bird noise");
    ph::GameObject* teacher = level && !level->Teacher.empty() ? level->Teacher[0].Get() : nullptr;
    EnemyAI* ai = teacher ? teacher->GetComponent<EnemyAI>() : nullptr;
    // One test covers a level that was not found, an empty teacher list, an unset teacher and a
    // teacher without the component.
    if (!ai) {
        ph::Log::Warning(
            "bird noise: the level's first teacher has no EnemyAI; no teacher distracted");
        return;
    }
    ai->TeachingChk = false;
    ai->currentState = EnemyAI::EnemyStates::Chasing;
    // The animator is optional: without one the teacher still changes state, only the animation is
    // not triggered.
    if (auto* anim = teacher->GetComponent<ph::Animator>()) anim->SetTrigger("Run");
}

// The zone is null when the reacting component is not a Marker_PropHandler, and the sequence then
// does nothing.
void Entrance(const LevelContext& ctx) {
    if (ctx.zone) ctx.zone->PlayEntrance();
}

void RemotePanel(const LevelContext& ctx) {
    if (ctx.zone) ctx.zone->OpenRemotePanel();
}

// Longer sequences a row runs by name; `wins` marks one that ends the level itself.
struct Sequence {
    const char* name;
    void (*run)(const LevelContext&);
    bool wins;
};
// "Entrance" is marked as winning because PlayEntrance calls LevelComplt at its end. DeriveTurns
// cannot see that inside the function and relies on the mark, so a new sequence that wins needs it
// too.
constexpr Sequence kSequences[] = {
    {"Entrance", Entrance, true},
    {"RemotePanel", RemotePanel, false},
    {"DistractTeacher", DistractTeacher, false},
};

const Sequence* FindSequence(const char* name) {
    for (const Sequence& s : kSequences)
        if (name && std::strcmp(s.name, name) == 0) return &s;
    return nullptr;
}

// Where a moment happens: its prop, else the zone of a zone's row, else the hand's target.
ph::GameObject* MomentPlace(const LevelContext& ctx, const PropAt& at) {
    if (at.from != PropAt::From::None) return Resolve(ctx, at);
    if (ctx.zone) return ctx.zone->gameObject();
    return Resolve(ctx, prank::kTarget);
}

// A seed for a burst's own random choices: the same prank bursts the same way in every run.
uint32_t BurstSeed(const LevelContext& ctx, const Effect& e) {
    // Mixes the bytes of the kind's name, then adds in the mode, level and task: mode 1, level 2,
    // task 3 contribute 131 + 34 + 3 = 168. The unsigned products simply wrap. Two bursts of one
    // kind in the same row get the same seed.
    uint32_t h = 2166136261u;
    for (const char* c = e.text; c && *c; ++c) h = (h ^ uint8_t(*c)) * 16777619u;
    return h ^ uint32_t(ctx.mode * 131 + ctx.level * 17 + ctx.task);
}

// The light a row names: under the level's own object first, then a path of the scene.
ph::GameObject* FindLight(const LevelContext& ctx, const char* name) {
    if (!name) return nullptr;
    if (ph::GameObject* levelRoot = ctx.props ? ctx.props->Parent() : nullptr)
        if (ph::GameObject* go = levelRoot->Find(name)) return go;
    return ph::game::Find(name);
}

// Declared early because the calls form a circle: RunEffect calls RunMoment, which may start a
// delay that ends in RunEffect again.
void RunEffect(const LevelContext& ctx, const Effect& e);

// A delayed moment when its time has come.
void RunDelayed(const LevelContext& ctx, const Effect& e) {
    Effect now = e;
    // Without the zero, RunMoment would see the delay again and start another wait, so the moment
    // would never happen. Changing a copy leaves the row's delay in place for its next use.
    now.value = 0;
    RunEffect(ctx, now);
}

// The moments a row gives a delay, as routines of the reacting component, so they end with it.
// (A member coroutine: clang 14 cannot compile a free one with UBSan and fuzzing coverage on.)
struct DelayedMoments {
    // The context is taken by value because React's own copy is gone by the time the wait ends.
    // The effect is a pointer into the row table, which stays.
    ph::Routine After(LevelContext ctx, const Effect* e) const {
        co_await ph::WaitSeconds{e->value};
        RunDelayed(ctx, *e);
    }
};
// The waiting coroutine keeps a pointer to the object it was called on, so that object must live
// for the whole program and not be a temporary.
constexpr DelayedMoments kDelayed{};

void RunMoment(const LevelContext& ctx, const Effect& e) {
    // `value` is a delay in seconds for these two ops only. For LightsOut it is the factor applied
    // to the light, so that op must not come in here.
    if ((e.op == Op::Burst || e.op == Op::SoundAt) && e.value > 0) {
        if (ctx.owner) ctx.owner->StartRoutine(kDelayed.After(ctx, &e));
        return;
    }
    // A light is found by its text and not by `at`, so it is dealt with before a place is worked
    // out.
    if (e.op == Op::LightsOut) {
        if (ph::GameObject* light = FindLight(ctx, e.text))
            prank_moments::LightsOut(*light, e.value);
        else
            ph::Log::Warning(std::string("no light named ") + (e.text ? e.text : "(none)"));
        return;
    }
    ph::GameObject* place = MomentPlace(ctx, e.at);
    if (!place) return;
    // A zone's moment happens at chest height over its spot (what a zone draws is a floor ring,
    // or an effect parked under the floor); a prop's in the middle of what it draws.
    const bool zone = e.at.from == PropAt::From::None && ctx.zone;
    // A zone at (2, 0, 5) gives (2, 1, 5).
    const ph::Vec3 where =
        zone ? place->Position() + ph::Vec3(0, 1.0f, 0) : prank_moments::PlaceOf(*place);
    switch (e.op) {
        case Op::Burst: prank_moments::Burst(e.text, where, BurstSeed(ctx, e)); break;
        case Op::SoundAt: prank_moments::SoundAt(e.text, where); break;
        case Op::Motion: prank_moments::Motion(e.text, *place); break;
        case Op::FaceTo:
            if (GameLevels* level = GamePlayHandler::CurrentLevel("the class turning"))
                prank_moments::FaceTo(level->Students, place->Position());
            break;
        default: break;
    }
}

void RunEffect(const LevelContext& ctx, const Effect& e) {
    // May be null; the tool button ops below test it before use.
    UIManager* ui = UIManager::instance.Get();
    switch (e.op) {
        case Op::None: break;
        case Op::Show:
        case Op::Hide:
            if (ph::GameObject* go = Resolve(ctx, e.at)) go->SetActive(e.op == Op::Show);
            break;
        case Op::Retag:
            // The text becomes a std::string, so a Retag effect must have one.
            if (ph::GameObject* go = Resolve(ctx, e.at)) go->tag = e.text;
            break;
        case Op::EnableCollider:
            if (ph::GameObject* go = Resolve(ctx, e.at))
                if (auto* col = go->GetComponent<ph::Collider>()) col->SetEnabled(true);
            break;
        case Op::SlideZ:
            if (ph::GameObject* go = Resolve(ctx, e.at))
                ph::Tween::MoveLocalAxis(*go, 2, e.value, 1.0f);
            break;
        case Op::SetFlag:
            // A name that is not in kFlags sets nothing and gives no warning.
            for (const FlagField& f : kFlags)
                if (ctx.hands && std::strcmp(f.name, e.text) == 0) ctx.hands->*f.field = true;
            break;
        case Op::CountPress:
            // This is the hands' own counter, separate from the TaskNO that selects rows.
            if (ctx.hands) ++ctx.hands->TaskNo;
            break;
        case Op::TaskDone:
            if (GamePlayHandler* g = GamePlayHandler::instance.Live("GamePlayHandler.TaskDone"))
                g->TaskDone();
            break;
        case Op::HideHand:
        case Op::OfferPliers:
        case Op::HidePliers:
        case Op::OfferBirdNoise:
        case Op::HideBirdNoise:
            // An offer is refused while its tool is not due; hiding goes through regardless. Due
            // is asked at this moment, so the place of an offer relative to TaskDone within a row
            // matters.
            for (const ToolButton& b : kToolButtons)
                if (b.op == e.op && ui && (!b.offer || LevelTools::Due(b.tool)))
                    ShowButton(ui->*b.button, b.offer);
            break;
        case Op::HideTimer:
            if (GamePlayHandler* g = GamePlayHandler::instance.Live("GamePlayHandler.TimeHandler"))
                if (ph::GameObject* t = g->TimeHandler.Get()) t->SetActive(false);
            break;
        case Op::Win:
            if (UIManager* u = UIManager::instance.Live("UIManager.ActiveLevelCompleteCutCam"))
                u->ActiveLevelCompleteCutCam();
            break;
        case Op::Later:
            // `text` names an operation of the reacting component and `value` is the delay in
            // seconds. OwnerType tells the content check which type that is.
            if (ctx.owner) ctx.owner->Invoke(e.text, e.value);
            break;
        case Op::Log: ph::Log::Info(e.text); break;
        case Op::Sound:
            for (const ClipName& c : kClips)
                if (std::strcmp(c.name, e.text) == 0) {
                    if (SoundManager* s = Sounds()) s->PlayEffect(Clip(c.clip, c.name));
                    Subtitles::Raise(c.name);
                }
            break;
        case Op::HeldItem:
            // The held item is taken to be the first child of the hands' object; a value of 0
            // hides it and anything else shows it.
            if (ph::GameObject* held = ctx.hands && ctx.hands->gameObject()
                                           ? ctx.hands->gameObject()->GetChild(0)
                                           : nullptr)
                held->SetActive(e.value != 0);
            break;
        case Op::SpawnEffect:
            if (ctx.zone) ctx.zone->SpawnEffect();
            break;
        case Op::HideZone:
            // The context keeps its pointer to the zone, so effects listed after this one still
            // run and can still be placed there.
            if (ctx.zone) ctx.zone->gameObject()->SetActive(false);
            break;
        case Op::HandsOff: {
            GamePlayHandler* g = GamePlayHandler::instance.Get();
            // Goes through the player's first child instead of ctx.hands. Only the component is
            // disabled; its object stays active.
            ph::GameObject* player = g ? g->Player.Get() : nullptr;
            ph::GameObject* hands = player ? player->GetChild(0) : nullptr;
            if (auto* c = hands ? hands->GetComponent<CollectableObjects>() : nullptr)
                c->SetEnabled(false);
            else
                ph::Log::Warning(
                    "player has no interaction on its first child; nothing to disable");
            break;
        }
        case Op::Burst:
        case Op::SoundAt:
        case Op::Motion:
        case Op::LightsOut:
        case Op::FaceTo: RunMoment(ctx, e); break;
        case Op::Run:
            if (const Sequence* s = FindSequence(e.text))
                s->run(ctx);
            else
                ph::Log::Warning(std::string("no sequence named ") + (e.text ? e.text : "(none)"));
            break;
    }
}

// Indexed by the trigger's numeric value, so the order must follow the Trigger enum and a new
// trigger needs a letter here.
constexpr char kLetters[] = {'H', 'P', 'C', 'S', 'B', 'Z', 'Z', 'L'};  // by Trigger

bool HasOp(const PrankRow& r, Op op) {
    for (const Effect& e : r.effects)
        if (e.op == op) return true;
    return false;
}

// Whether the row ends the level: now (true, `now` set) or through a delayed call or sequence.
bool Wins(const PrankRow& r, bool& now) {
    // `now` is written in every case, so the caller may read it whatever the result.
    now = HasOp(r, Op::Win);
    if (now) return true;
    for (const Effect& e : r.effects) {
        // A Later effect with "LevelComplt" counts as a win with `now` false. Other delayed calls
        // do not count.
        if (e.op == Op::Later && std::strcmp(e.text, "LevelComplt") == 0) return true;
        if (e.op == Op::Run)
            if (const Sequence* s = FindSequence(e.text); s && s->wins) return true;
    }
    return false;
}

}  // namespace prank_runner

std::span<const PrankRow> PrankRunner::Rows(int mode) {
    switch (mode) {
        case 0: return Mode0Rows();
        case 1: return Mode1Rows();
        case 2: return Mode2Rows();
        // An unknown mode has no rows, so Find gives nullptr and React returns false.
        default: return {};
    }
}

std::span<const PropFact> PrankRunner::Facts(int mode) {
    switch (mode) {
        case 0: return Mode0Facts();
        case 1: return Mode1Facts();
        case 2: return Mode2Facts();
        default: return {};
    }
}

const PrankRow* PrankRunner::Find(int mode, int level, Trigger trigger, std::string_view zone,
                                  int task) {
    // The first match in table order wins and the rest are ignored. A row for any task that stands
    // before a row for one task, with the same level, trigger and zone, would hide it.
    for (const PrankRow& r : Rows(mode))
        if (prank_runner::Matches(r, level, trigger, zone, task)) return &r;
    return nullptr;
}

bool PrankRunner::React(Trigger trigger, ph::Component& owner, std::string_view zone) {
    GameManager* gm = GameManager::instance.Live("prank reaction");
    GamePlayHandler* g = GamePlayHandler::instance.Get();
    // Mode and level come from here, so without it no row can be chosen.
    if (!gm) return false;
    LevelContext ctx;
    ctx.mode = gm->Mode;
    ctx.level = gm->LevelSelected;
    // With no GamePlayHandler the event is matched as if the first task were current.
    ctx.task = g ? g->TaskNO : 0;
    const PrankRow* row = Find(ctx.mode, ctx.level, trigger, zone, ctx.task);
    if (!row) return false;
    if (GameLevels* level = GamePlayHandler::CurrentLevel("prank reaction"))
        ctx.props = level->PropContainer.Get();
    ctx.hands = CollectableObjects::instance.Get();
    ctx.owner = &owner;
    // Null for reactions raised by the hands or the UI; effects that act on the zone itself then
    // do nothing.
    ctx.zone = dynamic_cast<Marker_PropHandler*>(&owner);
    // The context is filled once for the whole row, so ctx.task stays the task at the time of the
    // event even if an effect finishes it.
    for (const Effect& e : row->effects) prank_runner::RunEffect(ctx, e);
    return true;
}

std::string PrankRunner::DeriveTurns(int mode, int level) {
    std::string turns;
    // Grows the string as needed and marks skipped places with '?': putting 'P' at index 2 of "H"
    // gives "H?P". Negative indexes are ignored, and a later row overwrites an earlier letter.
    auto put = [&turns](int index, char letter) {
        if (index < 0) return;
        if (turns.size() <= static_cast<size_t>(index))
            turns.resize(static_cast<size_t>(index) + 1, '?');
        turns[static_cast<size_t>(index)] = letter;
    };
    for (const PrankRow& r : Rows(mode)) {
        // A row for any task belongs to no particular turn, so it cannot say which one it
        // finishes.
        if (!r.In(level) || prank_runner::IsAnyTask(r)) continue;
        const char letter = prank_runner::kLetters[static_cast<int>(r.trigger)];
        const bool done = prank_runner::HasOp(r, Op::TaskDone);
        if (done)
            for (int k = r.firstTask; k <= r.lastTask; ++k) put(k, letter);
        bool now = false;
        if (prank_runner::Wins(r, now))
            put(done ? r.lastTask + 1 : r.lastTask, now && letter != 'Z' ? letter : 'W');
    }
    return turns;
}

bool PrankRunner::KnowsSequence(const char* name) {
    return prank_runner::FindSequence(name) != nullptr;
}

const char* PrankRunner::OwnerType(Trigger trigger) {
    // Must name the class that calls React with the trigger, since delayed calls are looked up on
    // it. A new trigger falls to CollectableObjects unless it gets a case.
    switch (trigger) {
        case Trigger::Enter:
        case Trigger::Leave: return "Marker_PropHandler";
        case Trigger::BirdNoise: return "UIManager";
        case Trigger::LevelStart: return "GamePlayHandler";
        default: return "CollectableObjects";
    }
}
