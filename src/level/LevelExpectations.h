// LevelExpectations.h -- what each level's scripted reactions need from its props, so the content
// check can hold the level scene and the reaction tables together.
#pragma once

#include <span>
#include <vector>

// Tags and names the reaction rows give their props.
inline constexpr const char* kExpectCollectable = "Collectable";
inline constexpr const char* kExpectInteractables = "Interactables";
inline constexpr const char* kExpectUntagged = "Untagged";
inline constexpr const char* kExpectTeachers = "Teachers";
inline constexpr const char* kExpectWireBox = "box with wire (1)";

// One prop the reactions address: its path of child indices under the level's prop container
// ({1} is C[1], {2, 0} is C[2][0]), whether it must be active when the scene loads, and the
// tag it must carry then (nullptr: any). `name`, when given, must match exactly.
struct PropExpectation {
    std::vector<int> path;
    bool activeAtLoad;
    const char* tag = nullptr;
    const char* name = nullptr;
};

// One level: how many task completions its chain produces (the length its task list must have)
// and the props its reactions address.
struct LevelExpectation {
    int mode;
    int level;
    int tasks;
    std::vector<PropExpectation> props;
};

// Each mode's table, in its own file.
std::span<const LevelExpectation> Mode0Expectations();
std::span<const LevelExpectation> Mode1Expectations();
std::span<const LevelExpectation> Mode2Expectations();
