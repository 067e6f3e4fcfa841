// Pranks.h -- the reaction rows of every level: what each tool press and each zone does, as data.
// One table of rows per mode (PranksMode0/1/2.cpp), read by PrankRunner; the tool of each task
// (LevelTools) and the props the content check looks for are derived from the same rows.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>

// What sets a row off: a tool press, the player walking into or out of a zone (by its name), or
// the start of play (after the opening shot, once the player and the cast are placed).
enum class Trigger : uint8_t { Hand, Pliers, Call, Songs, BirdNoise, Enter, Leave, LevelStart };

// What a row's effect acts on: a prop by its child indices under the level's props (C[k],
// C[k][j], C[k][j][i]), the hand's target (or one of its children), or nothing.
struct PropAt {
    enum class From : uint8_t { None, Props, Target } from = From::None;
    int8_t depth = 0;
    int8_t path[3] = {0, 0, 0};

    constexpr bool operator==(const PropAt&) const = default;
};

// The effects a row runs, in order.
enum class Op : uint8_t {
    None,            // end of the row
    Show,            // activate `at`
    Hide,            // deactivate `at`
    Retag,           // give `at` the tag `text`
    EnableCollider,  // switch on the collider of `at`
    SlideZ,          // tween the local z of `at` to `value` over 1 s
    SetFlag,         // the script flag `text` (FirstTaskDone, SecondTaskDone, chk) := true
    CountPress,      // the hand's press count (CollectableObjects.TaskNo) += 1
    TaskDone,        // the level's next task is done
    HideHand,        // hide the hand button
    OfferPliers,     // show the pliers button (only while the cut is the task)
    HidePliers,      // hide the pliers button
    OfferBirdNoise,  // show the bird-noise button (only while the noise is the task)
    HideBirdNoise,   // hide the bird-noise button
    HideTimer,       // hide the countdown (stops it)
    Win,             // end the level as won, now
    Later,           // the delayed call `text` on the reacting component in `value` seconds
    Log,             // log `text`
    Sound,           // play the effect clip named `text`
    HeldItem,        // show (`value` 1) or hide (0) the first child of the hands' object
    SpawnEffect,     // copy the zone's completion effect to the zone
    HideZone,        // hide the zone's own object
    Run,             // the named sequence `text` (see PrankRunner::Sequences)
    HandsOff,        // switch off the player's interaction (its first child): no hand at all
    // The moment a prank makes: what it looks and sounds like, changing no rule. `at` None is
    // the zone of a zone's row (the hand's target otherwise). `value`, where it says so, is a
    // delay in seconds after the row.
    Burst,      // a burst of particles of the kind `text` (PrankMoments: Confetti, Sparks ...) at
                // `at`, `value` s later
    SoundAt,    // the clip named `text` (a file of content/audio), heard from `at`, `value` s later
    Motion,     // the motion `text` (Drop, Spin, Wobble, Shake, Bounce, Hop, Pop) of `at`
    LightsOut,  // the light named `text` (a path under the level, else in the scene) goes down to
                // `value` of its brightness (an object without a Light is switched off)
    FaceTo,     // the level's students turn to face `at`
};

struct Effect {
    Op op = Op::None;
    PropAt at{};
    const char* text = nullptr;
    float value = 0;
};

inline constexpr int kMaxEffects = 14;

// One row: in this mode, in the levels of its mask (bit k: level k), this trigger (for zones,
// the zone object's name), while the current task is one of firstTask..lastTask, runs these
// effects. A tool's row is its turn: the tool finishes those tasks and no others.
struct PrankRow {
    int8_t mode;
    uint8_t levels;
    Trigger trigger;
    const char* zone;  // Enter and Leave rows: the zone object's name; nullptr otherwise
    int8_t firstTask;
    int8_t lastTask;
    Effect effects[kMaxEffects];

    constexpr bool In(int level) const { return level >= 0 && level < 8 && (levels >> level) & 1; }
};

// What the content must hold that no row names: the props the hand and the aim use by what they
// are (the chain's first props, the door mat, zones tagged "Teachers" ...), with their state at
// load. `tag` and `name` nullptr: any.
struct PropFact {
    int8_t mode;
    int8_t level;
    PropAt at;
    const char* tag = nullptr;
    const char* name = nullptr;
    int8_t activeAtLoad = -1;  // 1 active, 0 inactive, -1 either
};

// Tags and names the rows and the aim give meaning to.
inline constexpr const char* kTagCollectable = "Collectable";
inline constexpr const char* kTagInteractables = "Interactables";
inline constexpr const char* kTagUntagged = "Untagged";
inline constexpr const char* kTagTeachers = "Teachers";
inline constexpr const char* kWireBox = "box with wire (1)";

// Any task: rows that run whatever the current task is (a zone's button offer, for one).
inline constexpr int8_t kAnyTask = -1;

// Each mode's rows and facts, in its own file.
std::span<const PrankRow> Mode0Rows();
std::span<const PrankRow> Mode1Rows();
std::span<const PrankRow> Mode2Rows();
std::span<const PropFact> Mode0Facts();
std::span<const PropFact> Mode1Facts();
std::span<const PropFact> Mode2Facts();

// Helpers to write rows with (the mode files use them inside their own namespace).
namespace prank {

// The level mask of a row: L(3, 4) is levels 3 and 4.
template <class... I>
constexpr uint8_t L(I... level) {
    return static_cast<uint8_t>(((1u << level) | ...));
}

constexpr PropAt C(int k) {
    return {PropAt::From::Props, 1, {int8_t(k), 0, 0}};
}
constexpr PropAt C(int k, int j) {
    return {PropAt::From::Props, 2, {int8_t(k), int8_t(j), 0}};
}
constexpr PropAt C(int k, int j, int i) {
    return {PropAt::From::Props, 3, {int8_t(k), int8_t(j), int8_t(i)}};
}
inline constexpr PropAt kTarget{PropAt::From::Target, 0, {0, 0, 0}};
constexpr PropAt TargetChild(int k) {
    return {PropAt::From::Target, 1, {int8_t(k), 0, 0}};
}

constexpr Effect Show(PropAt at) {
    return {Op::Show, at};
}
constexpr Effect Hide(PropAt at) {
    return {Op::Hide, at};
}
constexpr Effect Retag(PropAt at, const char* tag) {
    return {Op::Retag, at, tag};
}
constexpr Effect Flag(const char* name) {
    return {Op::SetFlag, {}, name};
}
constexpr Effect Later(const char* operation, float seconds) {
    return {Op::Later, {}, operation, seconds};
}
constexpr Effect Say(const char* line) {
    return {Op::Log, {}, line};
}
constexpr Effect Do(Op op) {
    return {op};
}
// Moments: a burst, a sound, a motion at a prop; a light going out; the class turning.
constexpr Effect Fx(const char* kind, PropAt at = {}, float delay = 0) {
    return {Op::Burst, at, kind, delay};
}
constexpr Effect Hear(const char* clip, PropAt at = {}, float delay = 0) {
    return {Op::SoundAt, at, clip, delay};
}
constexpr Effect Move(const char* motion, PropAt at) {
    return {Op::Motion, at, motion};
}
constexpr Effect Dim(const char* light, float level) {
    return {Op::LightsOut, {}, light, level};
}
constexpr Effect Face(PropAt at) {
    return {Op::FaceTo, at};
}
inline constexpr Effect kTaskDone = Do(Op::TaskDone);
inline constexpr Effect kHideHand = Do(Op::HideHand);
inline constexpr Effect kHidePliers = Do(Op::HidePliers);

// Level 6 of every mode: the pliers cut shows C[6] and C[7] over the wire box, untags C[2],
// stops the clock and wins 7.21 s later; then the level's own moments (up to six).
inline constexpr float kDelayedWinSeconds = 7.21f;
// clang-format off
constexpr PrankRow DelayedWinCut(int8_t mode, Effect a = {}, Effect b = {}, Effect c = {},
                                 Effect d = {}, Effect e = {}, Effect f = {}) {
    return {mode, L(6), Trigger::Pliers, nullptr, 2, 2,
            {Show(C(6)), Show(C(7)), Retag(C(2), kTagUntagged), Flag("SecondTaskDone"),
             Do(Op::HideTimer), Later("LevelComplt", kDelayedWinSeconds), kHidePliers, kTaskDone,
             a, b, c, d, e, f}};
}
// clang-format on

}  // namespace prank
