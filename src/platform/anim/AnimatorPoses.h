// AnimatorPoses.h -- the procedural poses of a character built from simple shapes.
#pragma once

#include <array>
#include <cstddef>
#include <span>
#include <string_view>

#include "platform/core/Math.h"

namespace ph {

// The parts of a simple-shape character, in the order the animator keeps them.
enum class RigPart : std::size_t { Body, Head, LeftArm, RightArm, LeftLeg, RightLeg };
inline constexpr std::size_t kRigParts = 6;

// How far one part is turned (degrees, about its local X, Y, Z; applied Z, X, Y) and moved
// (metres, in its parent's space) from its rest pose. Positive X swings a hanging limb forward
// (the character faces local -Z).
struct PartPose {
    Vec3 eulerDeg{0.0f};
    Vec3 offsetM{0.0f};
};

using RigPose = std::array<PartPose, kRigParts>;

// The pose names: "Idle", "Walk", "Run", "Call", "Caught".
std::span<const std::string_view> PoseNames();
bool IsPoseName(std::string_view name);
// The pose at a time in seconds since it began, its cycle rate scaled by speed. An unknown
// name gives the rest pose.
RigPose SamplePose(std::string_view name, float timeSeconds, float speed = 1.0f);
// Linear mix: weight 0 gives a, 1 gives b.
RigPose BlendPoses(const RigPose& a, const RigPose& b, float weight);

}  // namespace ph
