// PranksMode1.cpp -- mode 1's reaction rows (the cottage) and what its props hold besides.
#include "level/Pranks.h"

namespace mode1 {

using namespace prank;
using T = Trigger;

// clang-format off
constexpr PrankRow kRows[] = {
    // Level 0: the two "Pushpin" spots (speaker and remote, any order) hide themselves; the
    // remote's wider "RemoteMarker" opens the remote panel; the songs button wins.
    {1, L(0), T::Enter, "Pushpin", 0, 2,
     {Do(Op::SpawnEffect), kTaskDone, Retag(C(2), kTagInteractables), Do(Op::HideZone)}},
    {1, L(0), T::Enter, "RemoteMarker", 0, 2,
     {Do(Op::SpawnEffect), kTaskDone, {Op::Run, {}, "RemotePanel"}}},
    {1, L(0), T::Songs, nullptr, 3, 3, {Do(Op::HideTimer), Do(Op::Win)}},
    // Level 1: each of the two props shows C[1].
    {1, L(1), T::Hand, nullptr, 0, 1, {Show(C(1)), Hide(kTarget), kHideHand, kTaskDone}},
    // Levels 2, 3, 5 and 6: the first prop makes C[1] usable; in 2 and 3 C[1] then shows C[2].
    {1, L(2, 3, 5, 6), T::Hand, nullptr, 0, 0,
     {Hide(kTarget), Retag(C(1), kTagInteractables), Flag("FirstTaskDone"), kHideHand,
      kTaskDone}},
    {1, L(2, 3, 4), T::Hand, nullptr, 1, 1, {Show(C(2)), kHideHand, kTaskDone}},
    // Level 4: the first prop shows C[1] (usable at once).
    {1, L(4), T::Hand, nullptr, 0, 0,
     {Hide(kTarget), Show(C(1)), Flag("FirstTaskDone"), kHideHand, kTaskDone}},
    // Levels 5 and 6: C[1] hidden for the wire box C[2] and the pliers.
    {1, L(5, 6), T::Hand, nullptr, 1, 1,
     {Hide(C(1)), Show(C(2)), Do(Op::OfferPliers), Flag("chk"), kHideHand, kTaskDone}},
    {1, L(5), T::Pliers, nullptr, 2, 2,
     {Show(C(7)), Show(C(8)), Retag(kTarget, kTagUntagged), Flag("SecondTaskDone"), kHidePliers,
      kTaskDone}},
    // Level 5, after the cut: the party switch C[8] shows the disco C[9].
    {1, L(5), T::Hand, nullptr, 3, 3,
     {Show(C(9)), Hide(kTarget), Say("wireeeeeeeeeeeeeeeeeeeee"), kHideHand, kTaskDone}},
    // Level 6: the cut stops the clock and wins 7.21 s later; the list's last task is that win.
    DelayedWinCut(1),
    // Level 7: C[1] shown and usable, then hidden for C[2] (the lit firecracker in hand); C[2]
    // shows the wire box C[3] over it, whose cut is the last task.
    {1, L(7), T::Hand, nullptr, 0, 0,
     {Hide(kTarget), Retag(C(1), kTagInteractables), Flag("FirstTaskDone"), Show(C(1)), kHideHand,
      kTaskDone}},
    {1, L(7), T::Hand, nullptr, 1, 1,
     {Hide(C(1)), Show(C(2)), {Op::HeldItem, {}, nullptr, 1}, Do(Op::OfferPliers), Flag("chk"),
      kHideHand, kTaskDone}},
    {1, L(7), T::Hand, nullptr, 2, 2,
     {Show(C(3)), {Op::HeldItem, {}, nullptr, 0}, {Op::Sound, {}, "FireCracker"}, kHideHand,
      kTaskDone}},
    {1, L(7), T::Pliers, nullptr, 3, 3, {kHidePliers, kTaskDone}},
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
