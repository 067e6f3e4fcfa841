// LevelExpectationsMode1.cpp -- the props and task counts mode 1's reactions expect of its levels.
#include "level/LevelExpectations.h"


// Task counts: levels won through the task list count every completion of their chain; level 0
// (won by the songs button) and level 6 (won 7.21 s after the pliers) list one task more than
// their completions, so the list never finishes on its own as well.
std::span<const LevelExpectation> Mode1Expectations() {
    static const std::vector<LevelExpectation> table = {
        // Level 0: no hand rows. Two "Pushpin" zones (they hide themselves, so they report once);
        // the remote's "RemoteMarker" sits under its Pushpin and goes with it. The first Pushpin
        // retags C[2] and copies its completion effect (C[3], active, so the copy is too).
        {1, 0, 4, {
            {{0, 0}, true, kExpectUntagged, "Pushpin"},
            {{1, 0}, true, kExpectUntagged, "Pushpin"},
            {{1, 0, 0}, true, kExpectUntagged, "RemoteMarker"},
            {{2}, true},
            {{3}, true},
        }},
        // Level 1: one row per use (show C[1], hide the target): C[0] and C[1] are the two props.
        {1, 1, 2, {
            {{0}, true, kExpectCollectable},
            {{1}, false, kExpectCollectable},
            {{3}, true, "Teachers"},
        }},
        // Levels 2 and 3: the first use retags C[1] for the hand; the second shows C[2].
        {1, 2, 2, {
            {{0}, true, kExpectCollectable},
            {{1}, true, kExpectUntagged},
            {{2}, false},
        }},
        {1, 3, 2, {
            {{0}, true, kExpectCollectable},
            {{1}, true, kExpectUntagged},
            {{2}, false},
        }},
        // Level 4: the first use shows C[1] (usable at once); the second shows C[2].
        {1, 4, 2, {
            {{0}, true, kExpectCollectable},
            {{1}, false, kExpectCollectable},
            {{2}, false},
        }},
        // Level 5: C[1] retagged, then hidden for the wire box C[2] and the pliers; the pliers show
        // C[7] and C[8]; the hand on C[8] shows C[9].
        {1, 5, 4, {
            {{0}, true, kExpectCollectable},
            {{1}, true, kExpectUntagged},
            {{2}, false, kExpectInteractables, kExpectWireBox},
            {{7}, false},
            {{8}, false, kExpectCollectable},
            {{9}, false},
        }},
        // Level 6: as level 5 up to the pliers, which show C[6] and C[7], untag C[2] and win.
        {1, 6, 4, {
            {{0}, true, kExpectCollectable},
            {{1}, true, kExpectUntagged},
            {{2}, false, kExpectInteractables, kExpectWireBox},
            {{6}, false},
            {{7}, false},
        }},
        // Level 7: C[1] shown and retagged, then hidden for C[2]; the hand on C[2] shows the wire
        // box C[3], which covers C[2]; the pliers on it are the last task.
        {1, 7, 4, {
            {{0}, true, kExpectCollectable},
            {{1}, false},
            {{2}, false, kExpectCollectable},
            {{3}, false, kExpectInteractables, kExpectWireBox},
        }},
    };
    return table;
}
