// AnimatorPoses.h -- the procedural poses of a jointed character: body, head, arms with elbows,
// legs with knees.
#pragma once

#include <array>
#include <cstddef>
#include <span>
#include <string_view>

#include "platform/core/Math.h"

namespace ph {

// The parts of a character, in the order the animator keeps them. The forearms hang from the
// upper arms at the elbow and the shins from the thighs at the knee.
enum class RigPart : std::size_t {
    Body,
    Head,
    LeftArm,
    RightArm,
    LeftLeg,
    RightLeg,
    LeftForearm,
    RightForearm,
    LeftShin,
    RightShin
};
inline constexpr std::size_t kRigParts = 10;

// How far one part is turned (degrees, about its local X, Y, Z; applied Z, X, Y) and moved
// (metres, in its parent's space) from its rest pose. Positive X swings a hanging limb forward
// (the character faces local -Z): an elbow bends with positive X, a knee with negative X.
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
// Whether the pose holds the character's held item (the phone of "Call") in its hand.
bool PoseHoldsItem(std::string_view name);
// Linear mix: weight 0 gives a, 1 gives b.
RigPose BlendPoses(const RigPose& a, const RigPose& b, float weight);

}  // namespace ph
