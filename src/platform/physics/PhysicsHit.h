// PhysicsHit.h -- what a ray cast met: the collider, its object, the point and the distance.
#pragma once

#include "platform/core/Math.h"

namespace ph {

class Collider;
class GameObject;

struct PhysicsHit {
    Collider* collider = nullptr;
    GameObject* gameObject = nullptr;
    Vec3 point{0};
    Vec3 normal{0};
    float distance = 0;  // metres
};

}  // namespace ph
