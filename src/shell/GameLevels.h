// GameLevels.h -- the level catalogue records: what each level of each mode uses.
#pragma once

#include <string>
#include <vector>

#include "platform/face/Game.h"

// One level. All references point at objects of the level scene; lists may be empty where the
// notes say so. Content check verifies the invariants (tasks have texts, teachers have a spot).
struct GameLevels {
    ph::Ref<ph::GameObject> PlayerPos;           // placement of the player; may be absent
    ph::Ref<ph::GameObject> PropContainer;       // parent of the level's props, addressed by index
    std::vector<ph::Ref<ph::GameObject>> Props;  // activated when play starts
    std::vector<ph::Ref<ph::GameObject>> Tasks;  // one HUD entry (with an image) per task
    std::vector<std::string> TasksText;          // one text per task, at least as many as Tasks
    std::vector<ph::Ref<ph::GameObject>> Students;    // may be empty
    ph::Ref<ph::GameObject> StudentsPos;              // the one spot of every student
    std::vector<ph::Ref<ph::GameObject>> Teacher;     // first entry: the level's main teacher
    std::vector<ph::Ref<ph::GameObject>> TeacherPos;  // first: start spot; all: the patrol route
    ph::Ref<ph::GameObject> StartCutCam;              // opening shot
    ph::Ref<ph::GameObject> EndCutCam;                // closing shot; may be absent
    float LevelTime = 0;                              // countdown start, seconds
    std::string ObjectiveText;                        // shown on the objective panel

    static void Describe(ph::TypeBuilder<GameLevels>& t);
};

// One mode: its levels, indexed from 0 (eight per mode).
struct GameModes {
    std::vector<GameLevels> Levels;

    static void Describe(ph::TypeBuilder<GameModes>& t);
};
