// AnimatorPoses.cpp -- the pose table: a base angle and a swing per part, a bob of the body.
#include "platform/anim/AnimatorPoses.h"

#include <cmath>

namespace ph {
namespace {

// One part of one pose: the angle it holds, the swing about it (sine of the cycle, shifted by
// `phase` cycles) and, for the body, an up-and-down bob twice per cycle (metres).
struct PartRow {
    Vec3 baseDeg;
    Vec3 swingDeg;
    float phase;
    float bobM;
};

struct PoseRow {
    std::string_view name;
    float cyclesPerSecond;
    PartRow parts[kRigParts];  // body, head, left arm, right arm, left leg, right leg
};

constexpr Vec3 Z{0.0f};

// Limbs on one side swing against each other, arms against the leg of the same side.
const PoseRow kPoses[] = {
    {"Idle", 0.4f, {{Z, Z, 0, 0.008f},
                    {Z, {0, 6, 0}, 0.25f, 0},
                    {{0, 0, 4}, {3, 0, 0}, 0, 0},
                    {{0, 0, -4}, {3, 0, 0}, 0.5f, 0},
                    {Z, Z, 0, 0},
                    {Z, Z, 0, 0}}},
    {"Walk", 1.7f, {{Z, Z, 0, 0.03f},
                    {Z, {0, 3, 0}, 0, 0},
                    {Z, {22, 0, 0}, 0.5f, 0},
                    {Z, {22, 0, 0}, 0, 0},
                    {Z, {26, 0, 0}, 0, 0},
                    {Z, {26, 0, 0}, 0.5f, 0}}},
    {"Run", 2.6f, {{{-12, 0, 0}, Z, 0, 0.05f},
                   {{8, 0, 0}, Z, 0, 0},
                   {{25, 0, 0}, {45, 0, 0}, 0.5f, 0},
                   {{25, 0, 0}, {45, 0, 0}, 0, 0},
                   {{8, 0, 0}, {45, 0, 0}, 0, 0},
                   {{8, 0, 0}, {45, 0, 0}, 0.5f, 0}}},
    {"Call", 0.8f, {{Z, Z, 0, 0.006f},
                    {{0, 0, 12}, {0, 0, 3}, 0, 0},
                    {{0, 0, 10}, {3, 0, 0}, 0, 0},
                    {{150, 0, -25}, {5, 0, 0}, 0, 0},
                    {Z, Z, 0, 0},
                    {Z, Z, 0, 0}}},
    {"Caught", 3.0f, {{{-15, 0, 0}, Z, 0, 0.01f},
                      {{15, 0, 0}, Z, 0, 0},
                      {{85, 0, 8}, {6, 0, 0}, 0, 0},
                      {{85, 0, -8}, {6, 0, 0}, 0.5f, 0},
                      {{15, 0, 0}, Z, 0, 0},
                      {{-10, 0, 0}, Z, 0, 0}}},
};

constexpr std::string_view kNames[] = {"Idle", "Walk", "Run", "Call", "Caught"};

}  // namespace

std::span<const std::string_view> PoseNames() { return kNames; }

bool IsPoseName(std::string_view name) {
    for (std::string_view n : kNames)
        if (n == name) return true;
    return false;
}

RigPose SamplePose(std::string_view name, float timeSeconds, float speed) {
    RigPose pose{};
    for (const PoseRow& row : kPoses) {
        if (row.name != name) continue;
        const float cycles = row.cyclesPerSecond * (std::isfinite(speed) ? speed : 1.0f) *
                             (std::isfinite(timeSeconds) ? timeSeconds : 0.0f);
        constexpr float kTau = 6.28318530718f;
        for (std::size_t i = 0; i < kRigParts; ++i) {
            const PartRow& p = row.parts[i];
            const float swing = std::sin(kTau * (cycles + p.phase));
            pose[i].eulerDeg = p.baseDeg + p.swingDeg * swing;
            pose[i].offsetM.y = p.bobM * 0.5f * (1.0f - std::cos(2.0f * kTau * cycles));
        }
        break;
    }
    return pose;
}

RigPose BlendPoses(const RigPose& a, const RigPose& b, float weight) {
    const float w = weight < 0 ? 0 : weight > 1 ? 1 : weight;
    RigPose out;
    for (std::size_t i = 0; i < kRigParts; ++i) {
        out[i].eulerDeg = a[i].eulerDeg + (b[i].eulerDeg - a[i].eulerDeg) * w;
        out[i].offsetM = a[i].offsetM + (b[i].offsetM - a[i].offsetM) * w;
    }
    return out;
}

}  // namespace ph
