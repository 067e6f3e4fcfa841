// PrankMoments.h -- what a prank looks and sounds like: the particle bursts, sounds at a place,
// prop motions, lights going out and the class turning that the reaction rows name.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "platform/face/Game.h"

namespace prank_moments {

// The names the rows may use (Op::Burst and Op::Motion).
bool KnowsBurst(const char* kind);
bool KnowsMotion(const char* motion);
std::span<const char* const> BurstNames();
std::span<const char* const> MotionNames();

// Where a prop's moment happens: the middle of what it draws (its primitive meshes, hidden ones
// too), three fifths of the way up, or its position when it draws nothing of its own.
ph::Vec3 PlaceOf(const ph::GameObject& prop);

// A burst of particles of the kind at a place: a new object of the active scene that removes
// itself once its particles have died. `seed` picks the burst's own random choices.
ph::GameObject* Burst(const char* kind, const ph::Vec3& at, uint32_t seed);
// Plays the clip (a file of content/audio) as an effect, louder the nearer the place is to the
// main camera; false (with one line) when there is no such clip.
bool SoundAt(const char* clip, const ph::Vec3& at);
// Starts the motion on the prop (tweens owned by `owner`); it ends where it began.
void Motion(const char* motion, ph::GameObject& prop);
// The light (a Light component: its intensity and ambient times `level`) or, for an object
// without one, the object switched off.
void LightsOut(ph::GameObject& light, float level);
// Each of them turns about its upright axis, over half a second, to face the place, and keeps
// facing it (their navigation agents stop turning them).
void FaceTo(const std::vector<ph::Ref<ph::GameObject>>& who, const ph::Vec3& at);

}  // namespace prank_moments
