// PranksMode2.cpp -- mode 2's reaction rows (the townhouse) and what its props hold besides.
#include "level/Pranks.h"

namespace mode2 {

using namespace prank;
using T = Trigger;
constexpr Effect kCountPress = Do(Op::CountPress);

// clang-format off
constexpr PrankRow kRows[] = {
    // Level 0: the ball C[0][0] is taken and the chest's glow C[1][0] lights; the glow shows the
    // ball in the chest C[2]. The hand button stays up: the used prop is untagged instead.
    {2, L(0), T::Hand, nullptr, 0, 0,
     {Retag(C(0), kTagInteractables), Hide(C(0, 0)), Show(C(1, 0)), Flag("FirstTaskDone"),
      Retag(kTarget, kTagUntagged), kTaskDone, Hear("SqueakClip", C(0, 0)),
      Fx("Glitter", C(1, 0))}},
    {2, L(0), T::Hand, nullptr, 1, 1,
     {Show(C(2)), Hide(C(1, 0)), Retag(kTarget, kTagUntagged), kTaskDone, Hear("ThudClip", C(2)),
      Move("Drop", C(2)), Fx("Dust", C(2))}},
    // Level 1: the dice make the pot C[1] usable and light its ring C[1][0]; the pot shows the
    // dice in it C[2].
    {2, L(1), T::Hand, nullptr, 0, 0,
     {Retag(C(1), kTagInteractables), Show(C(1, 0)), Hide(kTarget), Flag("FirstTaskDone"),
      kTaskDone, Hear("PopClip", kTarget), Fx("Glitter", C(1, 0))}},
    {2, L(1), T::Hand, nullptr, 1, 1,
     {Show(C(2)), Hide(C(1, 0)), kTaskDone, Hear("ThudClip", C(2)), Move("Drop", C(2)),
      Fx("Dust", C(2))}},
    // Level 2: the book makes its stand C[1] usable; the stand shows the joke book C[2].
    {2, L(2), T::Hand, nullptr, 0, 0,
     {Retag(C(1), kTagInteractables), Hide(kTarget), Flag("FirstTaskDone"),
      Retag(kTarget, kTagUntagged), kTaskDone, Hear("PopClip", kTarget), Fx("Dust", kTarget)}},
    {2, L(2), T::Hand, nullptr, 1, 1,
     {Show(C(2)), Retag(kTarget, kTagUntagged), kTaskDone, Hear("SparkleClip", C(2)),
      Move("Pop", C(2)), Fx("Confetti", C(2))}},
    // Level 3 (no hand: the player cannot interact at all): the bedroom doorway is the sneak; the chair offers the bird noise,
    // which shows the bird at the dining-room window C[0] and the class looking round C[1]: the
    // students turn to the window, and the lesson ends.
    {2, L(3), T::LevelStart, nullptr, kAnyTask, kAnyTask, {Do(Op::HandsOff)}},
    {2, L(3), T::Enter, "Pushpin", 0, 0,
     {Do(Op::SpawnEffect), kTaskDone, Retag(C(2), kTagInteractables), Do(Op::HideZone),
      Hear("SparkleClip"), Fx("Glitter")}},
    {2, L(3), T::Enter, "Chair 2 (2)", kAnyTask, kAnyTask, {Do(Op::OfferBirdNoise)}},
    {2, L(3), T::Leave, "Chair 2 (2)", kAnyTask, kAnyTask, {Do(Op::HideBirdNoise)}},
    {2, L(3), T::BirdNoise, nullptr, 1, 1,
     {{Op::Sound, {}, "BirdNoiseClip"}, Show(C(1)), {Op::Run, {}, "DistractTeacher"},
      Do(Op::HideBirdNoise), Show(C(0)), kTaskDone, Move("Hop", C(0)), Fx("Notes", C(0)),
      Face(C(0))}},
    // Level 4: the cable box loses its lid C[0][0] and shows the cables C[1]; they show the
    // charger box C[2], whose cut shows its child 2.
    {2, L(4), T::Hand, nullptr, 0, 0,
     {Show(C(1)), Hide(C(0, 0)), Retag(C(0), kTagUntagged), Flag("FirstTaskDone"), kTaskDone,
      kHideHand, kCountPress, Hear("PopClip", C(0)), Fx("Dust", C(0))}},
    {2, L(4), T::Hand, nullptr, 1, 1,
     {Show(C(2)), Retag(C(1), kTagUntagged), kTaskDone, kHideHand, kCountPress,
      Hear("ThudClip", C(2)), Fx("Dust", C(2))}},
    {2, L(4), T::Pliers, nullptr, 2, 2,
     {Show(TargetChild(2)), kHidePliers, kTaskDone, Fx("Sparks", kTarget),
      Hear("FizzClip", kTarget)}},
    // Level 5: the lid comes off, showing the keys C[1][0] in the key box C[1]; taking them
    // shows the note C[1][1] and the fish-tank zone C[2], which finishes the last task.
    {2, L(5), T::Hand, nullptr, 0, 0,
     {Hide(kTarget), Show(C(1, 0)), Retag(C(1), kTagInteractables), Retag(kTarget, kTagUntagged),
      kHideHand, kTaskDone, kCountPress, Hear("PopClip", C(1)), Fx("Glitter", C(1, 0))}},
    {2, L(5), T::Hand, nullptr, 1, 1,
     {Hide(C(1, 0)), Show(C(1, 1)), Show(C(2)), Retag(kTarget, kTagUntagged), kHideHand,
      kTaskDone, kCountPress, Hear("SparkleClip", C(1)), Move("Pop", C(1, 1))}},
    {2, L(5), T::Enter, "Marker", 2, 2,
     {Do(Op::SpawnEffect), kTaskDone, Hear("SplashClip", C(4)), Fx("Water", C(4))}},
    // Level 6: the bag shows the shed zone C[1], which shows the switch box C[2] and hides
    // itself; the cut stops the clock and wins 7.21 s later, the shed lamp gone dark.
    {2, L(6), T::Hand, nullptr, 0, 0,
     {Hide(kTarget), Show(C(1)), kHideHand, kTaskDone, kCountPress, Hear("ThudClip", kTarget),
      Fx("Dust", kTarget)}},
    {2, L(6), T::Enter, "Marker", 1, 1,
     {Do(Op::SpawnEffect), kTaskDone, Show(C(2)), Do(Op::HideZone), Hear("ThudClip"),
      Fx("Dust")}},
    DelayedWinCut(2, Fx("Sparks", kTarget), Hear("FizzClip", kTarget),
                  Hear("PowerDownClip", C(4), 0.3f), Fx("Sparks", C(4), 0.3f)),
    // Level 7: the phone makes the drawer knob C[1] usable; the drawer C[1][0] slides out and
    // makes the card C[1][0][0] usable; the card shows the phone on the desk C[2]; its use is the
    // fourth press. The call then switches off the waiting light C[4] and wins: the hall
    // telephone C[6] rings, its handset C[6][1] shaking under the rings C[3].
    {2, L(7), T::Hand, nullptr, 0, 0,
     {Hide(kTarget), Retag(C(1), kTagInteractables), kHideHand, kTaskDone, kCountPress,
      Hear("PopClip", kTarget), Fx("Glitter", kTarget)}},
    {2, L(7), T::Hand, nullptr, 1, 1,
     {{Op::SlideZ, C(1, 0), nullptr, 0.446f}, Retag(C(1, 0, 0), kTagInteractables), kHideHand,
      kTaskDone, kCountPress, Hear("SqueakClip", C(1, 0))}},
    {2, L(7), T::Hand, nullptr, 2, 2,
     {Hide(kTarget), Show(C(2)), kHideHand, kTaskDone, kCountPress, Hear("PopClip", C(2)),
      Fx("Glitter", C(2))}},
    {2, L(7), T::Hand, nullptr, 3, 3,
     {kHideHand, kTaskDone, kCountPress, Hear("SparkleClip", C(2)), Fx("Glitter", C(2))}},
    {2, L(7), T::Call, nullptr, 4, 4,
     {Hide(C(4)), Do(Op::HideTimer), Do(Op::Win), Hear("PhoneRingToneClip", C(6)),
      Move("Shake", C(6, 1)), Show(C(3)), Move("Bounce", C(3)), Fx("Ripple", C(6, 1))}},
};

constexpr PropFact kFacts[] = {
    {2, 0, C(0, 0), kTagCollectable, nullptr, 1},
    {2, 0, C(1, 0), kTagInteractables},
    {2, 1, C(0), kTagCollectable, nullptr, 1},
    {2, 1, C(1), kTagUntagged, nullptr, 1},
    {2, 2, C(0), kTagCollectable, nullptr, 1},
    {2, 2, C(1), kTagUntagged, nullptr, 1},
    {2, 4, C(0), kTagCollectable, nullptr, 1},
    {2, 4, C(1), kTagCollectable},
    {2, 4, C(2, 2), nullptr, nullptr, 0},  // the cut ends, shown by the pliers
    {2, 5, C(0), kTagCollectable, nullptr, 1},
    {2, 5, C(1), kTagUntagged, nullptr, 1},
    {2, 6, C(0), kTagCollectable, nullptr, 1},
    {2, 7, C(0), kTagCollectable, nullptr, 1},
    {2, 7, C(1), kTagUntagged, nullptr, 1},
    {2, 7, C(1, 0), nullptr, nullptr, 1},
    {2, 7, C(1, 0, 0), kTagUntagged, nullptr, 1},
    {2, 7, C(2), kTagCollectable},
};
// clang-format on

}  // namespace mode2

std::span<const PrankRow> Mode2Rows() {
    return mode2::kRows;
}
std::span<const PropFact> Mode2Facts() {
    return mode2::kFacts;
}
