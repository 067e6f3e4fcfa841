// AnimatorPoses.cpp -- the pose table: a base angle, a swing and a one-sided bend per part, a
// bob of the body.
#include "platform/anim/AnimatorPoses.h"

#include <cmath>

namespace ph {
namespace {

// One part of one pose: the angle it holds, the swing about it (sine of the cycle, shifted by
// `phase` cycles), a bend that only goes one way (an elbow or a knee folding, strongest at
// `bendPhase` and gone half a cycle away) and, for the body, an up-and-down bob twice per cycle
// (metres).
struct PartRow {
    Vec3 baseDeg;
    Vec3 swingDeg;
    float phase;
    float bobM;
    Vec3 bendDeg{0.0f};
    float bendPhase = 0;
};

struct PoseRow {
    std::string_view name;
    float cyclesPerSecond;
    PartRow parts[kRigParts];  // body, head, arms, legs, forearms, shins (RigPart order)
    bool holdsItem = false;
};

constexpr Vec3 Z{0.0f};

// In a stride an arm swings against the leg of its side and the legs against each other; the
// shoulders turn with the arms. An elbow folds most as its arm comes forward, a knee as its
// thigh swings through (the foot clears the floor) and it is nearly straight when the heel
// lands. A left limb turns outward with negative Z, a right one with positive Z.
// clang-format off
const PoseRow kPoses[] = {
    {"Idle", 0.4f, {{Z, Z, 0, 0.008f},
                    {Z, {0, 6, 0}, 0.25f, 0},
                    {{0, 0, -4}, {3, 0, 0}, 0, 0},
                    {{0, 0, 4}, {3, 0, 0}, 0.5f, 0},
                    {Z, Z, 0, 0},
                    {Z, Z, 0, 0},
                    {{10, 0, 0}, {2, 0, 0}, 0, 0},
                    {{10, 0, 0}, {2, 0, 0}, 0.5f, 0},
                    {{-2, 0, 0}, Z, 0, 0},
                    {{-2, 0, 0}, Z, 0, 0}}},
    {"Walk", 1.7f, {{{-3, 0, 0}, {0, 4, 0}, 0, 0.025f},
                    {{3, 0, 0}, {0, -3, 0}, 0, 0},
                    {{0, 0, -5}, {22, 0, 0}, 0.5f, 0},
                    {{0, 0, 5}, {22, 0, 0}, 0, 0},
                    {{2, 0, 0}, {26, 0, 0}, 0, 0},
                    {{2, 0, 0}, {26, 0, 0}, 0.5f, 0},
                    {{12, 0, 0}, Z, 0, 0, {22, 0, 0}, 0.75f},
                    {{12, 0, 0}, Z, 0, 0, {22, 0, 0}, 0.25f},
                    {{-4, 0, 0}, Z, 0, 0, {-50, 0, 0}, 0.95f},
                    {{-4, 0, 0}, Z, 0, 0, {-50, 0, 0}, 0.45f}}},
    {"Run", 2.6f, {{{-12, 0, 0}, {0, 7, 0}, 0, 0.05f},
                   {{8, 0, 0}, {0, -5, 0}, 0, 0},
                   {{15, 0, -8}, {40, 0, 0}, 0.5f, 0},
                   {{15, 0, 8}, {40, 0, 0}, 0, 0},
                   {{10, 0, 0}, {45, 0, 0}, 0, 0},
                   {{10, 0, 0}, {45, 0, 0}, 0.5f, 0},
                   {{70, 0, 0}, Z, 0, 0, {25, 0, 0}, 0.75f},
                   {{70, 0, 0}, Z, 0, 0, {25, 0, 0}, 0.25f},
                   {{-12, 0, 0}, Z, 0, 0, {-90, 0, 0}, 0.95f},
                   {{-12, 0, 0}, Z, 0, 0, {-90, 0, 0}, 0.45f}}},
    // On the phone: the right hand holds it to the ear (the elbow out at chin height), the left
    // hand rests on the hip, the head leans to the phone.
    {"Call", 0.8f, {{Z, {0, 3, 0}, 0, 0.006f},
                    {{0, 0, -8}, {0, 0, 3}, 0, 0},
                    {{-40, -90, 0}, {3, 0, 0}, 0, 0},
                    {{130, -110, 0}, {3, 0, 0}, 0, 0},
                    {{0, 0, -3}, Z, 0, 0},
                    {{0, 0, 3}, Z, 0, 0},
                    {{80, 0, 0}, Z, 0, 0},
                    {{135, 0, 0}, {2, 0, 0}, 0, 0},
                    {{-3, 0, 0}, Z, 0, 0},
                    {{-3, 0, 0}, Z, 0, 0}},
     true},
    // Lunging to grab: leaning in, both arms reaching forward and clutching, one foot ahead.
    {"Caught", 3.0f, {{{-15, 0, 0}, Z, 0, 0.01f},
                      {{15, 0, 0}, Z, 0, 0},
                      {{85, 0, 8}, {6, 0, 0}, 0, 0},
                      {{85, 0, -8}, {6, 0, 0}, 0.5f, 0},
                      {{15, 0, 0}, Z, 0, 0},
                      {{-10, 0, 0}, Z, 0, 0},
                      {{15, 0, 0}, {10, 0, 0}, 0, 0},
                      {{15, 0, 0}, {10, 0, 0}, 0.5f, 0},
                      {{-30, 0, 0}, Z, 0, 0},
                      {{-12, 0, 0}, Z, 0, 0}}},
};
// clang-format on

constexpr std::string_view kNames[] = {"Idle", "Walk", "Run", "Call", "Caught"};

}  // namespace

std::span<const std::string_view> PoseNames() {
    return kNames;
}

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
            const float fold = 0.5f + 0.5f * std::cos(kTau * (cycles - p.bendPhase));
            pose[i].eulerDeg = p.baseDeg + p.swingDeg * swing + p.bendDeg * (fold * fold);
            pose[i].offsetM.y = p.bobM * 0.5f * (1.0f - std::cos(2.0f * kTau * cycles));
        }
        break;
    }
    return pose;
}

bool PoseHoldsItem(std::string_view name) {
    for (const PoseRow& row : kPoses)
        if (row.name == name) return row.holdsItem;
    return false;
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
