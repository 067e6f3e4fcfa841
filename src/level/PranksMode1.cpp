// PranksMode1.cpp -- mode 1's reaction rows (the cottage) and what its props hold besides.
#include "level/Pranks.h"

namespace mode1 {

using namespace prank;
using T = Trigger;

// clang-format off
constexpr PrankRow kRows[] = {
    // Level 0: the two "Pushpin" spots (speaker and remote, any order) hide themselves; the
    // remote's wider "RemoteMarker" opens the remote panel; the songs button wins: the speaker
    // C[3] (moved onto its spot by the spot's effect) plays and pumps to the music.
    {1, L(0), T::Enter, "Pushpin", 0, 2,
     {Do(Op::SpawnEffect), kTaskDone, Retag(C(2), kTagInteractables), Do(Op::HideZone),
      Hear("PopClip"), Fx("Glitter")}},
    {1, L(0), T::Enter, "RemoteMarker", 0, 2,
     {Do(Op::SpawnEffect), kTaskDone, {Op::Run, {}, "RemotePanel"}, Hear("SparkleClip"),
      Fx("Glitter")}},
    {1, L(0), T::Songs, nullptr, 3, 3,
     {Do(Op::HideTimer), Do(Op::Win), Hear("SongsClip", C(3)), Move("Bounce", C(3)),
      Fx("Notes", C(3)), Fx("Confetti", C(3), 0.5f)}},
    // Level 1: each of the two props shows C[1].
    {1, L(1), T::Hand, nullptr, 0, 1,
     {Show(C(1)), Hide(kTarget), kHideHand, kTaskDone, Hear("SqueakClip", kTarget),
      Fx("Glitter", kTarget)}},
    // Levels 2, 3, 5 and 6: the first prop makes C[1] usable; in 2 and 3 C[1] then shows C[2].
    {1, L(2, 3, 5, 6), T::Hand, nullptr, 0, 0,
     {Hide(kTarget), Retag(C(1), kTagInteractables), Flag("FirstTaskDone"), kHideHand,
      kTaskDone, Hear("SqueakClip", kTarget), Fx("Dust", kTarget)}},
    // The googly eyes on the eggs, the blue dye in the shower head, the chilli on the cake.
    {1, L(2), T::Hand, nullptr, 1, 1,
     {Show(C(2)), kHideHand, kTaskDone, Hear("PopClip", C(2)), Move("Pop", C(2)),
      Fx("Glitter", C(2))}},
    {1, L(3), T::Hand, nullptr, 1, 1,
     {Show(C(2)), kHideHand, kTaskDone, Hear("SplashClip", C(2)), Fx("Water", C(2))}},
    {1, L(4), T::Hand, nullptr, 1, 1,
     {Show(C(2)), kHideHand, kTaskDone, Hear("SplashClip", C(2)), Fx("Sauce", C(2))}},
    // Level 4: the first prop shows C[1] (usable at once).
    {1, L(4), T::Hand, nullptr, 0, 0,
     {Hide(kTarget), Show(C(1)), Flag("FirstTaskDone"), kHideHand, kTaskDone,
      Hear("SqueakClip", kTarget), Fx("Dust", C(1))}},
    // Levels 5 and 6: C[1] hidden for the wire box C[2] and the pliers (the fuse pulled, the
    // cable cover torn off).
    {1, L(5), T::Hand, nullptr, 1, 1,
     {Hide(C(1)), Show(C(2)), Do(Op::OfferPliers), Flag("chk"), kHideHand, kTaskDone,
      Hear("PopClip", C(1)), Fx("Sparks", C(1))}},
    {1, L(6), T::Hand, nullptr, 1, 1,
     {Hide(C(1)), Show(C(2)), Do(Op::OfferPliers), Flag("chk"), kHideHand, kTaskDone,
      Hear("RipClip", C(1)), Fx("Dust", C(1))}},
    {1, L(5), T::Pliers, nullptr, 2, 2,
     {Show(C(7)), Show(C(8)), Retag(kTarget, kTagUntagged), Flag("SecondTaskDone"), kHidePliers,
      kTaskDone, Fx("Sparks", kTarget), Hear("FizzClip", kTarget)}},
    // Level 5, after the cut: the party switch C[8] shows the disco C[9], spinning to the music.
    {1, L(5), T::Hand, nullptr, 3, 3,
     {Show(C(9)), Hide(kTarget), Say("wireeeeeeeeeeeeeeeeeeeee"), kHideHand, kTaskDone,
      Hear("SongsClip", C(9)), Move("Spin", C(9)), Fx("Confetti", C(9, 0)), Fx("Notes", C(9, 0))}},
    // Level 6: the cut stops the clock and wins 7.21 s later; the list's last task is that win.
    DelayedWinCut(1, Fx("Sparks", kTarget), Hear("FizzClip", kTarget),
                  Hear("PowerDownClip", kTarget, 0.3f)),
    // Level 7: C[1] shown and usable, then hidden for C[2] (the lit firecracker in hand); C[2]
    // shows the wire box C[3] over it, whose cut is the last task. The firecracker goes off in
    // the bin: a flash, a bang, sparks and smoke.
    {1, L(7), T::Hand, nullptr, 0, 0,
     {Hide(kTarget), Retag(C(1), kTagInteractables), Flag("FirstTaskDone"), Show(C(1)), kHideHand,
      kTaskDone, Hear("SparkleClip", C(1)), Fx("Glitter", C(1))}},
    {1, L(7), T::Hand, nullptr, 1, 1,
     {Hide(C(1)), Show(C(2)), {Op::HeldItem, {}, nullptr, 1}, Do(Op::OfferPliers), Flag("chk"),
      kHideHand, kTaskDone, Hear("FizzClip", C(1)), Fx("Sparks", C(1)), Fx("Smoke", C(1))}},
    {1, L(7), T::Hand, nullptr, 2, 2,
     {Show(C(3)), {Op::HeldItem, {}, nullptr, 0}, {Op::Sound, {}, "FireCracker"}, kHideHand,
      kTaskDone, Hear("BangClip", C(2)), Fx("Flash", C(2)), Fx("Sparks", C(2)), Fx("Smoke", C(2)),
      Move("Wobble", C(4))}},
    {1, L(7), T::Pliers, nullptr, 3, 3,
     {kHidePliers, kTaskDone, Fx("Sparks", kTarget), Hear("FizzClip", kTarget)}},
};

constexpr PropFact kFacts[] = {
    {1, 0, C(0, 0), kTagUntagged, "Pushpin", 1},
    {1, 0, C(1, 0), kTagUntagged, "Pushpin", 1},
    {1, 0, C(1, 0, 0), kTagUntagged, "RemoteMarker", 1},
    {1, 0, C(2), nullptr, nullptr, 1},
    {1, 0, C(3), nullptr, nullptr, 1},  // the speaker, copied where its spot fires
    {1, 1, C(0), kTagCollectable, nullptr, 1},
    {1, 1, C(1), kTagCollectable},
    {1, 1, C(3), kTagTeachers, nullptr, 1},  // the sleeping teacher's zone
    {1, 2, C(0), kTagCollectable, nullptr, 1},
    {1, 2, C(1), kTagUntagged, nullptr, 1},
    {1, 3, C(0), kTagCollectable, nullptr, 1},
    {1, 3, C(1), kTagUntagged, nullptr, 1},
    {1, 4, C(0), kTagCollectable, nullptr, 1},
    {1, 4, C(1), kTagCollectable},
    {1, 5, C(0), kTagCollectable, nullptr, 1},
    {1, 5, C(1), kTagUntagged},
    {1, 5, C(2), kTagInteractables, kWireBox},
    {1, 5, C(8), kTagCollectable},
    {1, 6, C(0), kTagCollectable, nullptr, 1},
    {1, 6, C(1), kTagUntagged},
    {1, 6, C(2), kTagInteractables, kWireBox},
    {1, 7, C(0), kTagCollectable, nullptr, 1},
    {1, 7, C(2), kTagCollectable},
    {1, 7, C(3), kTagInteractables, kWireBox, 0},
};
// clang-format on

}  // namespace mode1

std::span<const PrankRow> Mode1Rows() {
    return mode1::kRows;
}
std::span<const PropFact> Mode1Facts() {
    return mode1::kFacts;
}
