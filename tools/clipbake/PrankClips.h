// PrankClips.h -- the short effects the prank moments play (pop, splash, fizz, rip, squeak ...).
#pragma once

#include <memory>

#include "platform/audio/AudioClip.h"

namespace ph::prank_clips {

// Each is mono, under a second, and deterministic (seeded noise), like the other recipes.
std::shared_ptr<const AudioClip> Pop(int rate);      // a cork-like pop: confetti, a lid off
std::shared_ptr<const AudioClip> Splash(int rate);   // water poured or spilled, a drop in a tank
std::shared_ptr<const AudioClip> Fizz(int rate);     // electric sparks crackling off a cut wire
std::shared_ptr<const AudioClip> Rip(int rate);      // tape or a cover torn off
std::shared_ptr<const AudioClip> Squeak(int rate);   // a rubbery squeak: a toy, a hinge
std::shared_ptr<const AudioClip> Bang(int rate);     // a deep single bang: the prank box going off
std::shared_ptr<const AudioClip> Sparkle(int rate);  // glittering chimes: a prank laid
std::shared_ptr<const AudioClip> Thud(int rate);     // something set down or dropped
std::shared_ptr<const AudioClip> PowerDown(int rate);  // mains hum sagging to silence: lights out

}  // namespace ph::prank_clips
