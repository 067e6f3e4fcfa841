// PranksMode0.cpp -- mode 0's reaction rows (the mansion) and what its props hold besides.
#include "level/Pranks.h"

namespace mode0 {

using namespace prank;
using T = Trigger;

// clang-format off
constexpr PrankRow kRows[] = {
    // Level 0: the doorway plays the entrance into the mansion, which wins.
    {0, L(0), T::Enter, "key", 0, 0,
     {Later("DicactiveEnv2", 2.0f), Do(Op::SpawnEffect), Say("possssssssssss"),
      {Op::Run, {}, "Entrance"}, Hear("SqueakClip"), Fx("Glitter")}},
    // Level 1: any of the three props, in any order, leaves the calling card C[1].
    {0, L(1), T::Hand, nullptr, 0, 2,
     {Say("/////////////////////////////////////////////"), Show(C(1)), kTaskDone,
      Retag(kTarget, kTagUntagged), Hear("SparkleClip", kTarget), Fx("Glitter", kTarget),
      Move("Hop", kTarget)}},
    // Level 2: the drawer opens onto its inside C[2] and the chalk C[2][0]; then the soap C[1].
    {0, L(2), T::Hand, nullptr, 0, 0,
     {Hide(kTarget), {Op::EnableCollider, C(2)}, Show(C(2, 0)), Flag("FirstTaskDone"), kHideHand,
      Retag(kTarget, kTagUntagged), kTaskDone, Hear("SqueakClip", C(2)), Fx("Dust", C(2))}},
    {0, L(2), T::Hand, nullptr, 1, 1,
     {Hide(C(2, 0)), Show(C(1)), kHideHand, Retag(kTarget, kTagUntagged), kTaskDone,
      Hear("PopClip", C(1)), Fx("Glitter", C(1)), Move("Pop", C(1))}},
    // Levels 3 and 4: the first prop gives way to C[1], and C[1] to C[2]. In 3 the vase moves to
    // the sofa's back and falls, spilling its water; in 4 the cupboard opens on the boxes, which
    // move off the fuse box.
    {0, L(3), T::Hand, nullptr, 0, 0,
     {Flag("FirstTaskDone"), Show(C(1)), Hide(kTarget), kHideHand, Retag(kTarget, kTagUntagged),
      kTaskDone, Hear("ThudClip", C(1)), Fx("Dust", C(1)), Move("Drop", C(1))}},
    {0, L(4), T::Hand, nullptr, 0, 0,
     {Flag("FirstTaskDone"), Show(C(1)), Hide(kTarget), kHideHand, Retag(kTarget, kTagUntagged),
      kTaskDone, Hear("SqueakClip", C(1)), Fx("Dust", C(1))}},
    {0, L(3), T::Hand, nullptr, 1, 1,
     {Hide(C(1)), Show(C(2)), kHideHand, Retag(kTarget, kTagUntagged), kTaskDone,
      Hear("SplashClip", C(2)), Fx("Water", C(2)), Move("Wobble", C(2))}},
    {0, L(4), T::Hand, nullptr, 1, 1,
     {Hide(C(1)), Show(C(2)), kHideHand, Retag(kTarget, kTagUntagged), kTaskDone,
      Hear("ThudClip", C(2)), Fx("Dust", C(2))}},
    // Level 4: the pliers show the sparks, the wire box's child 2, and the study goes dark.
    {0, L(4), T::Pliers, nullptr, 2, 2,
     {Show(TargetChild(2)), kHidePliers, kTaskDone, Fx("Sparks", kTarget), Hear("FizzClip", kTarget),
      Hear("PowerDownClip", kTarget, 0.3f), Dim("StudyLamp/Bulb", 0), Dim("Sun", 0.45f)}},
    // Levels 5 to 7: the first prop shows C[1] (the confetti cannon in the gift box, the open fuse
    // panel, the glowing keyhole). In 5 and 6 C[1] then shows the wire box C[1][0] fitted over
    // it; in 7 C[1] gives way to the lock C[2].
    {0, L(5), T::Hand, nullptr, 0, 0,
     {Flag("FirstTaskDone"), Show(C(1)), Hide(kTarget), kHideHand, kTaskDone,
      Hear("PopClip", C(1)), Fx("Glitter", C(1)), Move("Pop", C(1))}},
    {0, L(6), T::Hand, nullptr, 0, 0,
     {Flag("FirstTaskDone"), Show(C(1)), Hide(kTarget), kHideHand, kTaskDone,
      Hear("ThudClip", C(1)), Fx("Dust", C(1))}},
    {0, L(7), T::Hand, nullptr, 0, 0,
     {Flag("FirstTaskDone"), Show(C(1)), Hide(kTarget), kHideHand, kTaskDone,
      Hear("SparkleClip", C(1)), Fx("Glitter", C(1))}},
    {0, L(5, 6), T::Hand, nullptr, 1, 1,
     {Show(C(1, 0)), kHideHand, kTaskDone, Hear("ThudClip", C(1, 0)), Move("Pop", C(1, 0))}},
    {0, L(5), T::Pliers, nullptr, 2, 2,
     {Show(C(7)), Show(C(8)), Retag(kTarget, kTagUntagged), Flag("SecondTaskDone"), kHidePliers,
      kTaskDone, Hear("PopClip", C(1)), Fx("Confetti", C(1)), Hear("SparkleClip", C(1), 0.2f),
      Move("Drop", C(8))}},
    // Level 6: the cut stops the clock and wins 7.21 s later; the list's last task is that win.
    // The prank box goes off just before: a flash, a bang and smoke.
    DelayedWinCut(0, Fx("Sparks", kTarget), Hear("FizzClip", kTarget),
                  Fx("Flash", C(1, 0), kDelayedWinSeconds - 0.3f),
                  Hear("BangClip", C(1, 0), kDelayedWinSeconds - 0.3f),
                  Fx("Smoke", C(1, 0), kDelayedWinSeconds - 0.3f)),
    {0, L(7), T::Hand, nullptr, 1, 1,
     {Hide(C(1)), Show(C(2)), kHideHand, kTaskDone, Hear("ThudClip", C(2)), Move("Wobble", C(2)),
      Fx("Glitter", C(2))}},
};

constexpr PropFact kFacts[] = {
    {0, 0, C(1), kTagTeachers, nullptr, 0},  // the dog's patch loses
    {0, 0, C(2, 0), kTagCollectable, "DoorMate", 1},
    {0, 0, C(3), nullptr, "M0L0-arrow", 1},
    {0, 1, C(0), kTagCollectable, "usb", 1},
    {0, 1, C(2), kTagCollectable, "glass", 1},
    {0, 1, C(3), kTagCollectable, "Salt", 1},
    {0, 2, C(0), kTagCollectable, nullptr, 1},
    {0, 2, C(2), kTagCollectable, nullptr, 1},
    {0, 3, C(0), kTagCollectable, nullptr, 1},
    {0, 3, C(1), kTagCollectable},
    {0, 4, C(0), kTagCollectable, nullptr, 1},
    {0, 4, C(1), kTagCollectable},
    {0, 4, C(2), kTagCollectable, kWireBox},
    {0, 4, C(2, 2), nullptr, nullptr, 0},  // the sparks the pliers show
    {0, 5, C(0), kTagCollectable, nullptr, 1},
    {0, 5, C(1), kTagCollectable},
    {0, 6, C(0), kTagCollectable, nullptr, 1},
    {0, 6, C(1), kTagCollectable},
    {0, 6, C(2), kTagUntagged},
    {0, 6, C(6), kTagUntagged},
    {0, 7, C(0), kTagCollectable, nullptr, 1},
    {0, 7, C(1), kTagCollectable},
};
// clang-format on

}  // namespace mode0

std::span<const PrankRow> Mode0Rows() {
    return mode0::kRows;
}
std::span<const PropFact> Mode0Facts() {
    return mode0::kFacts;
}
