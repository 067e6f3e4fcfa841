// LevelExpectationsMode0.cpp -- the props and task counts mode 0's reactions expect of its levels.
#include "level/LevelExpectations.h"


// Task counts: a level won through its task list has one task per completion its chain makes;
// level 0 (won by the "key" zone) and level 6 (won 7.21 s after its pliers) have one task more
// than the completions before that win, so the list never ends the level a second time.
std::span<const LevelExpectation> Mode0Expectations() {
    static const std::vector<LevelExpectation> table = {
        // The doorway zone wins; the dog's patch loses; the door mat slides when looked at; the
        // guide arrow bobs. Nothing reports a task.
        {0, 0, 1, {
            {{0}, false, nullptr, "key"},
            {{1}, false, kExpectTeachers, nullptr},
            {{2, 0}, true, kExpectCollectable, "DoorMate"},
            {{3}, true, nullptr, "M0L0-arrow"},
        }},
        // One hand row per usable prop (three), each showing the calling card C[1]; the props
        // stay in place, untagged, so the next aim hides the hand.
        {0, 1, 3, {
            {{0}, true, kExpectCollectable, "usb"},
            {{1}, false, nullptr, nullptr},
            {{2}, true, kExpectCollectable, "glass"},
            {{3}, true, kExpectCollectable, "Salt"},
        }},
        // The drawer C[0] hides; the inside C[2] (collider off until then) and its chalk C[2][0]
        // show; using the inside hides the chalk and shows the soap C[1].
        {0, 2, 2, {
            {{0}, true, kExpectCollectable, nullptr},
            {{1}, false, nullptr, nullptr},
            {{2}, true, kExpectCollectable, nullptr},
            {{2, 0}, false, nullptr, nullptr},
        }},
        // The vase C[0] moves to the sofa C[1]; using it there shows the spill C[2].
        {0, 3, 2, {
            {{0}, true, kExpectCollectable, nullptr},
            {{1}, false, kExpectCollectable, nullptr},
            {{2}, false, nullptr, nullptr},
        }},
        // The cupboard door C[0] opens onto the boxes C[1]; moving them shows the fuse box C[2],
        // whose child 2 (the sparks) the pliers show.
        {0, 4, 3, {
            {{0}, true, kExpectCollectable, nullptr},
            {{1}, false, kExpectCollectable, nullptr},
            {{2}, false, kExpectCollectable, kExpectWireBox},
            {{2, 2}, false, nullptr, nullptr},
        }},
        // The lid C[0] comes off the cannon C[1]; using the cannon shows its trigger box C[1][0]
        // around it; the pliers show the confetti C[7] and the banner C[8].
        {0, 5, 3, {
            {{0}, true, kExpectCollectable, nullptr},
            {{1}, false, kExpectCollectable, nullptr},
            {{1, 0}, false, kExpectCollectable, kExpectWireBox},
            {{7}, false, nullptr, nullptr},
            {{8}, false, nullptr, nullptr},
        }},
        // The cover C[0] comes off the fuse panel C[1]; using it shows the prank box C[1][0]
        // over it; the pliers show the scorch C[6] (over the box) and the smoke C[7], untag C[2]
        // and win 7.21 s later: four tasks for three completions.
        {0, 6, 4, {
            {{0}, true, kExpectCollectable, nullptr},
            {{1}, false, kExpectCollectable, nullptr},
            {{1, 0}, false, kExpectCollectable, kExpectWireBox},
            {{2}, true, kExpectUntagged, nullptr},
            {{6}, false, kExpectUntagged, nullptr},
            {{7}, false, nullptr, nullptr},
        }},
        // The key C[0] lights the keyhole C[1]; using the keyhole hides it and shows the lock C[2].
        {0, 7, 2, {
            {{0}, true, kExpectCollectable, nullptr},
            {{1}, false, kExpectCollectable, nullptr},
            {{2}, false, nullptr, nullptr},
        }},
    };
    return table;
}
