// LevelExpectationsMode2.cpp -- the props and task counts mode 2's reactions expect of its levels.
#include "level/LevelExpectations.h"


// Tags are the ones a step needs when it becomes due: a prop a later step makes usable starts
// "Untagged", so using it early cannot run that step out of turn.
std::span<const LevelExpectation> Mode2Expectations() {
    static const std::vector<LevelExpectation> table = {
        // Level 0: the ball (C[0][0]) is taken, then the chest's glow (C[1][0]) takes it and
        // shows C[2]. Two completions.
        {2, 0, 2, {
            {{0}, true},
            {{0, 0}, true, kExpectCollectable},
            {{1}, true},
            {{1, 0}, false, kExpectInteractables},
            {{2}, false},
        }},
        // Level 1: the dice (C[0]) are taken, which makes the pot (C[1]) usable and lights its
        // ring (C[1][0]); the pot then shows the dice in it (C[2]). Two completions.
        {2, 1, 2, {
            {{0}, true, kExpectCollectable},
            {{1}, true, kExpectUntagged},
            {{1, 0}, false},
            {{2}, false},
        }},
        // Level 2: the book (C[0]) is taken, which makes its stand (C[1]) usable; the stand then
        // shows the joke book (C[2]). Two completions.
        {2, 2, 2, {
            {{0}, true, kExpectCollectable},
            {{1}, true, kExpectUntagged},
            {{2}, false},
        }},
        // Level 3 (no hand): the "Pushpin" doorway (C[3]) completes the sneak and retags C[2];
        // the "Chair 2 (2)" zone (C[4]) offers the bird noise, which shows C[1] and C[0] and
        // completes the last task. Two completions.
        {2, 3, 2, {
            {{0}, false},
            {{1}, false},
            {{2}, true},
            {{3}, false, nullptr, "Pushpin"},
            {{4}, false, nullptr, "Chair 2 (2)"},
        }},
        // Level 4: the cable box (C[0]) loses its lid (C[0][0]) and shows the cables (C[1]),
        // which show the charger box (C[2]); its pliers cut shows its child 2. Three completions.
        {2, 4, 3, {
            {{0}, true, kExpectCollectable},
            {{0, 0}, true},
            {{1}, false, kExpectCollectable},
            {{2}, false, kExpectCollectable, "box with wire (1)"},
            {{2, 2}, false},
        }},
        // Level 5: the lid (C[0]) comes off, showing the keys (C[1][0]) in the key box (C[1]);
        // taking them shows the note (C[1][1]) and the fish-tank zone (C[2]), which completes
        // the last task. Three completions.
        {2, 5, 3, {
            {{0}, true, kExpectCollectable},
            {{1}, true, kExpectUntagged},
            {{1, 0}, false},
            {{1, 1}, false},
            {{2}, false, nullptr, "Marker"},
        }},
        // Level 6: the bag (C[0]) shows the shed zone (C[1]), which shows the switch box (C[2]);
        // the pliers show C[6] and C[7] and win 7.21 s later. Three completions and a fourth
        // task that only that win ends, so the task count never starts a second win.
        {2, 6, 4, {
            {{0}, true, kExpectCollectable},
            {{1}, false, nullptr, "Marker"},
            {{2}, false, kExpectCollectable, "box with wire (1)"},
            {{6}, false},
            {{7}, false},
        }},
        // Level 7: the phone (C[0]) makes the drawer knob (C[1]) usable; the drawer (C[1][0])
        // slides out and makes the card (C[1][0][0]) usable; the card shows the phone on the desk
        // (C[2]); its use is the fourth press. The call then hides C[4] and wins. A call made
        // earlier shows C[3] and hides C[2], C[3] and C[4] 8 s later. Four completions and a
        // fifth task that the winning call ends.
        {2, 7, 5, {
            {{0}, true, kExpectCollectable},
            {{1}, true, kExpectUntagged},
            {{1, 0}, true},
            {{1, 0, 0}, true, kExpectUntagged},
            {{2}, false, kExpectCollectable},
            {{3}, false},
            {{4}, true},
        }},
    };
    return table;
}
