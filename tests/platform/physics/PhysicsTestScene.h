// PhysicsTestScene.h -- builders shared by the physics tests: colliders, floors, a walker.
#pragma once

#include <cmath>
#include <cstdint>
#include <ostream>
#include <vector>

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include "platform/physics/PhysicsWorld.h"

namespace ph {

inline void PrintTo(const PhysicsEvent& e, std::ostream* os) {
    *os << PhysicsEventKindName(e.kind) << "(" << e.a << ", " << e.b << ")";
}

}  // namespace ph

namespace ph::test {

constexpr float kPi = 3.14159265358979f;

inline glm::quat AboutZ(float degrees) {
    return glm::angleAxis(degrees * kPi / 180.0f, glm::vec3(0.0f, 0.0f, 1.0f));
}

// A pose with no rotation. (Writing BodyPose{p, {}} would give an all-zero, invalid rotation.)
inline BodyPose At(glm::vec3 positionM) {
    BodyPose pose;
    pose.positionM = positionM;
    return pose;
}

inline ColliderDesc BoxDesc(glm::vec3 centreM, glm::vec3 halfExtentsM,
                            BodyKind kind = BodyKind::Static, bool isTrigger = false) {
    ColliderDesc desc;
    desc.shape = ColliderShape::Box(halfExtentsM);
    desc.pose.positionM = centreM;
    desc.kind = kind;
    desc.isTrigger = isTrigger;
    return desc;
}

inline ColliderDesc TriggerBox(glm::vec3 centreM, glm::vec3 halfExtentsM,
                               BodyKind kind = BodyKind::Static) {
    return BoxDesc(centreM, halfExtentsM, kind, true);
}

// A wide static floor whose top is at y = topM.
inline ColliderDesc FloorDesc(float topM = 0.0f) {
    return BoxDesc({0.0f, topM - 0.5f, 0.0f}, {50.0f, 0.5f, 50.0f});
}

// A static quad in the XZ plane at height yM: two triangles, no thickness.
inline ColliderDesc QuadFloorDesc(float yM, float halfSizeM) {
    ColliderDesc desc;
    const float h = halfSizeM;
    desc.shape = ColliderShape::Mesh({{-h, yM, -h}, {h, yM, -h}, {h, yM, h}, {-h, yM, h}},
                                     {0, 1, 2, 0, 2, 3});
    return desc;
}

// A closed box as a triangle mesh (12 triangles), axis-aligned.
inline ColliderDesc BoxMeshDesc(glm::vec3 centreM, glm::vec3 halfM) {
    std::vector<glm::vec3> v;
    for (int i = 0; i < 8; ++i) {
        v.push_back(centreM + glm::vec3((i & 1) ? halfM.x : -halfM.x, (i & 2) ? halfM.y : -halfM.y,
                                        (i & 4) ? halfM.z : -halfM.z));
    }
    ColliderDesc desc;
    desc.shape = ColliderShape::Mesh(v, {0, 2, 1, 1, 2, 3, 4, 5, 6, 5, 7, 6, 0, 1, 4, 1, 5, 4,
                                         2, 6, 3, 3, 6, 7, 0, 4, 2, 2, 4, 6, 1, 3, 5, 3, 7, 5});
    return desc;
}

inline ColliderDesc QuadWallDesc(float xM, float halfSizeM) {
    ColliderDesc desc;
    const float h = halfSizeM;
    desc.shape = ColliderShape::Mesh({{xM, -h, -h}, {xM, h, -h}, {xM, h, h}, {xM, -h, h}},
                                     {0, 1, 2, 0, 2, 3});
    return desc;
}

inline CharacterDesc StandardCharacter(glm::vec3 centreM) {
    CharacterDesc desc;
    desc.radiusM = 0.4f;
    desc.heightM = 1.8f;
    desc.stepHeightM = 0.3f;
    desc.slopeLimitDeg = 45.0f;
    desc.skinWidthM = 0.02f;
    desc.positionM = centreM;
    return desc;
}

// Centre height of the standard character standing on ground at height groundM.
inline float StandingCentreY(float groundM) {
    return groundM + 0.9f;
}

// Drives a character the way a game would: horizontal velocity plus its own falling speed.
struct Walker {
    PhysicsWorld& world;
    uint64_t id;
    float fallSpeedMps = 0.0f;
    CharacterMoveResult last{};

    CharacterMoveResult Frame(glm::vec3 velocityMps, float dtSeconds, float gravityMps2 = 9.81f) {
        fallSpeedMps += gravityMps2 * dtSeconds;
        const glm::vec3 move =
            velocityMps * dtSeconds + glm::vec3(0.0f, -fallSpeedMps, 0.0f) * dtSeconds;
        last = *world.MoveCharacter(id, move);
        if (last.grounded) {
            fallSpeedMps = 0.0f;
        }
        return last;
    }

    CharacterMoveResult Run(glm::vec3 velocityMps, float seconds, float dtSeconds) {
        const int frames = static_cast<int>(std::lround(seconds / dtSeconds));
        for (int i = 0; i < frames; ++i) {
            Frame(velocityMps, dtSeconds);
        }
        return last;
    }

    glm::vec3 Position() const { return world.GetPose(id)->positionM; }
};

inline std::vector<PhysicsEvent> Drain(PhysicsWorld& world) {
    std::vector<PhysicsEvent> events;
    world.DrainEvents(events);
    return events;
}

}  // namespace ph::test
