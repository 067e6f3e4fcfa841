// PrankRunner.h -- the interpreter of the reaction rows (Pranks.h): finds the row of a trigger
// in the level in play and runs its effects with one level context.
#pragma once

#include <span>
#include <string>
#include <string_view>

#include "level/Pranks.h"
#include "platform/face/Game.h"

class CollectableObjects;
class Marker_PropHandler;

// Everything a row's effects reach: the level in play, its props, the hand's target, and the
// component that reacts (it owns the delayed calls).
struct LevelContext {
    int mode = -1;
    int level = -1;
    int task = 0;  // GamePlayHandler.TaskNO
    ph::GameObject* props = nullptr;
    CollectableObjects* hands = nullptr;
    ph::Component* owner = nullptr;
    Marker_PropHandler* zone = nullptr;  // Enter and Leave rows
};

class PrankRunner {
public:
    // Runs the row of `trigger` (for zones, the zone's name) for the level in play and its
    // current task; false when no row applies (nothing is done then).
    static bool React(Trigger trigger, ph::Component& owner, std::string_view zone = {});

    // Every row of a mode (0..2); empty for others.
    static std::span<const PrankRow> Rows(int mode);
    static std::span<const PropFact> Facts(int mode);
    // The row of a trigger in a level for a task, or nullptr.
    static const PrankRow* Find(int mode, int level, Trigger trigger, std::string_view zone,
                                int task);
    // The tool of each task of a level as derived from its rows, one letter per task (H hand,
    // P pliers, C call, S songs, B bird noise, Z a zone, W the level's own delayed win; '?' a
    // task no row finishes).
    static std::string DeriveTurns(int mode, int level);
    // Whether a named sequence (Op::Run) exists.
    static bool KnowsSequence(const char* name);
    // The component type whose operations a row's delayed calls name.
    static const char* OwnerType(Trigger trigger);
};
