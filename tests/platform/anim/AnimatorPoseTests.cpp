// AnimatorPoseTests.cpp -- what each pose does to a jointed figure (elbows, knees, a phone):
// strides swing an arm against the leg of its side and fold the knees while the leg swings
// through, the call puts the right hand at the ear and the phone in it, the catch reaches out.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "platform/anim/AnimationSystem.h"
#include "platform/anim/Animator.h"
#include "platform/anim/AnimatorPoses.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"

namespace ph {
namespace {

// The adult figure of the cast prefabs (metres): joints relative to their parent part.
constexpr Vec3 kHips{0, 0.95f, 0};
constexpr Vec3 kShoulder{0.205f, 0.53f, 0};  // right; the left one mirrors it
constexpr Vec3 kElbow{0, -0.28f, 0};
constexpr Vec3 kHand{0, -0.29f, 0};  // the palm's centre from the elbow
constexpr Vec3 kHeadJoint{0, 0.60f, 0};
constexpr Vec3 kEar{0.107f, 0.132f, 0};      // right; in head space
constexpr Vec3 kHipJoint{0.095f, 0.95f, 0};  // right; legs hang from the root
constexpr Vec3 kKnee{0, -0.45f, 0};

Quat Turn(const RigPose& p, RigPart part) {
    return EulerDegrees(p[size_t(part)].eulerDeg);
}
float Pitch(const RigPose& p, RigPart part) {
    return p[size_t(part)].eulerDeg.x;
}

Vec3 Mirror(Vec3 v, bool left) {
    return left ? Vec3(-v.x, v.y, v.z) : v;
}

// Where a hand is in the figure's space (it faces -Z).
Vec3 HandAt(const RigPose& p, bool left) {
    const Quat body = Turn(p, RigPart::Body);
    const Quat arm = Turn(p, left ? RigPart::LeftArm : RigPart::RightArm);
    const Quat fore = Turn(p, left ? RigPart::LeftForearm : RigPart::RightForearm);
    return kHips + p[size_t(RigPart::Body)].offsetM +
           body * (Mirror(kShoulder, left) + arm * (kElbow + fore * kHand));
}

Vec3 EarAt(const RigPose& p, bool left) {
    return kHips + p[size_t(RigPart::Body)].offsetM +
           Turn(p, RigPart::Body) * (kHeadJoint + Turn(p, RigPart::Head) * Mirror(kEar, left));
}

Vec3 KneeAt(const RigPose& p, bool left) {
    return Mirror(kHipJoint, left) + Turn(p, left ? RigPart::LeftLeg : RigPart::RightLeg) * kKnee;
}

// Samples of one pose over two seconds, a few hundred a cycle.
std::vector<RigPose> Samples(const char* pose) {
    std::vector<RigPose> out;
    for (int i = 0; i < 480; ++i) out.push_back(SamplePose(pose, i / 240.0f));
    return out;
}

// How alike two angle tracks move: +1 together, -1 against each other.
float Correlation(const std::vector<RigPose>& s, RigPart a, RigPart b) {
    float ma = 0, mb = 0;
    for (const RigPose& p : s) ma += Pitch(p, a), mb += Pitch(p, b);
    ma /= float(s.size()), mb /= float(s.size());
    float ab = 0, aa = 0, bb = 0;
    for (const RigPose& p : s) {
        const float da = Pitch(p, a) - ma, db = Pitch(p, b) - mb;
        ab += da * db, aa += da * da, bb += db * db;
    }
    return aa > 0 && bb > 0 ? ab / std::sqrt(aa * bb) : 0.0f;
}

float Range(const std::vector<RigPose>& s, RigPart part) {
    float lo = 1e9f, hi = -1e9f;
    for (const RigPose& p : s) lo = std::min(lo, Pitch(p, part)), hi = std::max(hi, Pitch(p, part));
    return hi - lo;
}

TEST(AnimatorPoseTest, StridesSwingEachArmAgainstItsLegAndFoldTheKneesWhileTheLegSwingsThrough) {
    struct Case {
        const char* pose;
        float armSwingDeg;  // at least, front to back
        float legSwingDeg;  // at least
        float leanDeg;      // the body's pitch is at most this (negative: leaning forward)
        float elbowDeg;     // the elbows fold at least this much on average
        float kneeFoldDeg;  // the deepest knee fold, at least
        float heelKneeDeg;  // the knee fold when the thigh is furthest forward, at most
    };
    const Case cases[] = {
        {"Walk", 35, 45, 0, 10, 35, 15},
        {"Run", 70, 80, -8, 60, 70, 40},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pose);
        const std::vector<RigPose> s = Samples(c.pose);
        EXPECT_LT(Correlation(s, RigPart::LeftArm, RigPart::LeftLeg), -0.95f);
        EXPECT_LT(Correlation(s, RigPart::RightArm, RigPart::RightLeg), -0.95f);
        EXPECT_LT(Correlation(s, RigPart::LeftLeg, RigPart::RightLeg), -0.95f);
        EXPECT_LT(Correlation(s, RigPart::LeftArm, RigPart::RightArm), -0.95f);
        EXPECT_GE(Range(s, RigPart::LeftArm), c.armSwingDeg);
        EXPECT_GE(Range(s, RigPart::RightLeg), c.legSwingDeg);
        float elbows = 0;
        for (const RigPose& p : s) {
            ASSERT_LE(Pitch(p, RigPart::Body), c.leanDeg);
            // Elbows only fold forward, knees only backward.
            ASSERT_GE(Pitch(p, RigPart::LeftForearm), 0.0f);
            ASSERT_GE(Pitch(p, RigPart::RightForearm), 0.0f);
            ASSERT_LE(Pitch(p, RigPart::LeftShin), 0.0f);
            ASSERT_LE(Pitch(p, RigPart::RightShin), 0.0f);
            elbows += Pitch(p, RigPart::LeftForearm) + Pitch(p, RigPart::RightForearm);
        }
        EXPECT_GE(elbows / float(2 * s.size()), c.elbowDeg);
        for (const auto& [thigh, shin] : {std::pair{RigPart::LeftLeg, RigPart::LeftShin},
                                          std::pair{RigPart::RightLeg, RigPart::RightShin}}) {
            size_t deepest = 0, forward = 0;
            for (size_t i = 0; i < s.size(); ++i) {
                if (Pitch(s[i], shin) < Pitch(s[deepest], shin)) deepest = i;
                if (Pitch(s[i], thigh) > Pitch(s[forward], thigh)) forward = i;
            }
            EXPECT_LE(Pitch(s[deepest], shin), -c.kneeFoldDeg);
            const size_t next = std::min(deepest + 1, s.size() - 1),
                         before = deepest ? deepest - 1 : 0;
            EXPECT_GT(Pitch(s[next], thigh), Pitch(s[before], thigh))
                << "the knee folds most while its thigh swings forward";
            EXPECT_GE(Pitch(s[forward], shin), -c.heelKneeDeg) << "and straightens to land";
        }
        // Each knee leads in turn, a stride length apart at the most.
        float leftAhead = 0, rightAhead = 0;
        for (const RigPose& p : s) {
            leftAhead = std::max(leftAhead, KneeAt(p, false).z - KneeAt(p, true).z);
            rightAhead = std::max(rightAhead, KneeAt(p, true).z - KneeAt(p, false).z);
        }
        EXPECT_GT(leftAhead, 0.25f);
        EXPECT_GT(rightAhead, 0.25f);
    }
}

TEST(AnimatorPoseTest, StandingPosesPutTheHandsWhereThePoseSays) {
    struct Case {
        const char* pose;
        bool rightHandAtEar;  // within 8 cm of the right ear
        bool leftHandOnHip;   // within 8 cm of the left hip's side
        bool reaching;        // both hands at once half a metre ahead at chest height
        bool holdsItem;
    };
    const Case cases[] = {
        {"Idle", false, false, false, false},  {"Call", true, true, false, true},
        {"Caught", false, false, true, false}, {"Walk", false, false, false, false},
        {"Run", false, false, false, false},
    };
    const Vec3 leftHip{-0.19f, 1.02f, 0};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pose);
        EXPECT_EQ(PoseHoldsItem(c.pose), c.holdsItem);
        for (const RigPose& p : Samples(c.pose)) {
            const float atEar = glm::distance(HandAt(p, false), EarAt(p, false));
            const float onHip = glm::distance(HandAt(p, true), leftHip);
            ASSERT_EQ(atEar < 0.08f, c.rightHandAtEar) << atEar;
            ASSERT_EQ(onHip < 0.08f, c.leftHandOnHip) << onHip;
            const auto ahead = [](Vec3 hand) {
                return hand.z < -0.45f && hand.y > 1.1f && hand.y < 1.55f;
            };
            ASSERT_EQ(ahead(HandAt(p, true)) && ahead(HandAt(p, false)), c.reaching);
        }
    }
}

// A jointed figure with a phone in the right hand, as the cast prefabs are built.
constexpr const char* kFigure = R"({"objects": [{"name": "Teacher", "components": [
    {"type": "Animator", "triggers": ["Walk", "Call"], "blendSeconds": 0.2,
     "body": "./Body", "head": "./Body/Head", "leftArm": "./Body/ArmL", "rightArm": "./Body/ArmR",
     "leftForearm": "./Body/ArmL/ForearmL", "rightForearm": "./Body/ArmR/ForearmR",
     "leftLeg": "./LegL", "rightLeg": "./LegR", "leftShin": "./LegL/ShinL",
     "rightShin": "./LegR/ShinR", "heldItem": "./Body/ArmR/ForearmR/Phone"}],
  "children": [
    {"name": "Body", "position": [0, 0.95, 0], "children": [
      {"name": "Head", "position": [0, 0.6, 0]},
      {"name": "ArmL", "position": [-0.205, 0.53, 0], "children": [
        {"name": "ForearmL", "position": [0, -0.28, 0]}]},
      {"name": "ArmR", "position": [0.205, 0.53, 0], "children": [
        {"name": "ForearmR", "position": [0, -0.28, 0], "children": [
          {"name": "Phone", "active": false, "position": [0.03, -0.29, -0.05]}]}]}]},
    {"name": "LegL", "position": [-0.095, 0.95, 0], "children": [
      {"name": "ShinL", "position": [0, -0.45, 0]}]},
    {"name": "LegR", "position": [0.095, 0.95, 0], "children": [
      {"name": "ShinR", "position": [0, -0.45, 0]}]}]}]})";

TEST(AnimatorPoseTest, TheFigureFoldsItsKneesWhenWalkingAndShowsThePhoneOnlyInACall) {
    AnimationSystem::RegisterTypes();
    const auto dir =
        std::filesystem::temp_directory_path() / ("ph-anim-figure-" + std::to_string(::getpid()));
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir / "scenes");
    std::filesystem::create_directories(dir / "assets");
    std::ofstream(dir / "game.json") << R"({"firstScene": "Figure"})";
    std::ofstream(dir / "scenes/Figure.json") << kFigure;
    Log::SetStdout(false);
    EngineOptions o;
    o.contentDir = dir.string();
    o.prefsPath = ":memory:";
    auto engine = std::make_unique<Engine>(o);
    engine->AddSystem(std::make_unique<AnimationSystem>());
    ASSERT_TRUE(engine->Start());
    const auto frames = [&](int n) {
        for (int i = 0; i < n; ++i) engine->Step(1.0 / 60);
    };
    Animator& a = *engine->Find("Teacher")->GetComponent<Animator>();
    GameObject* phone = engine->Find("Teacher/Body/ArmR/ForearmR/Phone");
    GameObject* shin = engine->Find("Teacher/LegL/ShinL");
    ASSERT_TRUE(phone && shin);
    frames(2);
    EXPECT_FALSE(phone->activeSelf()) << "idle hands hold nothing";

    a.SetTrigger("Walk");
    float deepest = 0;
    for (int i = 0; i < 90; ++i) {
        frames(1);
        const Vec3 hang = shin->localRotation() * Vec3(0, -1, 0);
        deepest = std::max(deepest, hang.z);  // a folding knee swings the shin back (+Z)
        ASSERT_FALSE(phone->activeSelf());
    }
    EXPECT_GT(deepest, 0.5f) << "the knee folded";

    a.SetTrigger("Call");
    frames(3);
    EXPECT_FALSE(phone->activeSelf()) << "early in the blend the hand is still on its way";
    frames(20);
    EXPECT_TRUE(phone->activeSelf());
    const Vec3 hand = phone->Position();
    EXPECT_GT(hand.y, 1.55f) << "the phone is up at the head";

    a.SetTrigger("Walk");
    frames(20);
    EXPECT_FALSE(phone->activeSelf()) << "put away when the call ends";
    engine.reset();
    Log::SetStdout(true);
    std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace ph
