// RayPrimitives.cpp -- slab, quadratic and capsule ray intersection for exact ray casts.
#include "platform/physics/RayPrimitives.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include <glm/geometric.hpp>

namespace ph {

// Finds where a ray first enters a box, sphere or capsule centred on the local origin, returning
// the distance and surface normal. The box is cut into three slabs and the ray hits if it is
// inside all of them at once; the round shapes solve a quadratic and share EnterSphere. Distances
// are true lengths only because the direction is a unit vector. An origin inside a shape gives no
// hit, and the sphere and capsule test this first because EnterSphere relies on it.
std::optional<RayPrimitiveHit> RayBox(glm::vec3 origin, glm::vec3 dir, glm::vec3 halfExtentsM,
                                      float maxDistanceM) {
    float enter = -std::numeric_limits<float>::infinity();
    float exit = std::numeric_limits<float>::infinity();
    int enterAxis = -1;
    for (int axis = 0; axis < 3; ++axis) {
        const float o = origin[axis];
        const float d = dir[axis];
        const float h = halfExtentsM[axis];
        // A ray parallel to this slab never crosses its faces, so it either misses outright or the
        // axis sets no limit. Skipping it also avoids dividing by almost zero.
        if (std::abs(d) < 1e-12f) {
            if (o < -h || o > h) {
                return std::nullopt;
            }
            continue;
        }
        float near = (-h - o) / d;
        float far = (h - o) / d;
        if (near > far) {
            std::swap(near, far);
        }
        // The ray is inside the box only after entering its last slab, so the largest near wins
        // and its axis gives the normal. With o = -3, d = 1 and h = 1, near is 2 and far is 4.
        if (near > enter) {
            enter = near;
            enterAxis = axis;
        }
        exit = std::min(exit, far);
    }
    if (enterAxis < 0 || enter > exit || enter < 0.0f || enter > maxDistanceM) {
        return std::nullopt;  // missed, behind, out of reach, or the origin is inside
    }
    RayPrimitiveHit hit;
    hit.distanceM = enter;
    hit.normal[enterAxis] = dir[enterAxis] > 0.0f ? -1.0f : 1.0f;
    return hit;
}

namespace {

// First entry of the ray into a sphere at `centre`; the origin must be outside it.
std::optional<float> EnterSphere(glm::vec3 origin, glm::vec3 dir, glm::vec3 centre, float radius) {
    const glm::vec3 m = origin - centre;
    const float b = glm::dot(m, dir);
    const float c = glm::dot(m, m) - radius * radius;
    if (b > 0.0f) {
        return std::nullopt;  // heading away
    }
    // From (0, 0, -5) along +Z with radius 1, b is -5 and c is 24, so disc is 1 and the entry is
    // at 5 - 1 = 4.
    const float disc = b * b - c;
    if (disc < 0.0f) {
        return std::nullopt;
    }
    // Rounding can put the entry just below zero when the origin lies on the surface.
    return std::max(0.0f, -b - std::sqrt(disc));
}

}  // namespace

std::optional<RayPrimitiveHit> RaySphere(glm::vec3 origin, glm::vec3 dir, float radiusM,
                                         float maxDistanceM) {
    if (glm::dot(origin, origin) < radiusM * radiusM) {
        return std::nullopt;
    }
    const auto t = EnterSphere(origin, dir, glm::vec3(0.0f), radiusM);
    if (!t || *t > maxDistanceM) {
        return std::nullopt;
    }
    return RayPrimitiveHit{*t, glm::normalize(origin + dir * *t)};
}

std::optional<RayPrimitiveHit> RayCapsule(glm::vec3 origin, glm::vec3 dir, float radiusM,
                                          float halfHeightM, float maxDistanceM) {
    const glm::vec3 nearestOnAxis{0.0f, std::clamp(origin.y, -halfHeightM, halfHeightM), 0.0f};
    const glm::vec3 fromAxis = origin - nearestOnAxis;
    if (glm::dot(fromAxis, fromAxis) < radiusM * radiusM) {
        return std::nullopt;
    }
    // The first entry into the union is the earliest entry into the side or either end sphere
    // (the flat ends of the cylinder lie inside the spheres).
    float best = std::numeric_limits<float>::infinity();
    glm::vec3 centre{0.0f};
    // The direction's squared length in the XZ plane, near zero for a vertical ray, which can
    // enter only through an end sphere.
    const float a = dir.x * dir.x + dir.z * dir.z;
    if (a > 1e-12f) {
        const float b = origin.x * dir.x + origin.z * dir.z;
        const float c = origin.x * origin.x + origin.z * origin.z - radiusM * radiusM;
        const float disc = b * b - a * c;
        // A negative c means the origin is within the endless cylinder but past an end, so the
        // side cannot be the first surface met.
        if (c >= 0.0f && disc >= 0.0f) {
            const float t = (-b - std::sqrt(disc)) / a;
            const float y = origin.y + dir.y * t;
            if (t >= 0.0f && y >= -halfHeightM && y <= halfHeightM) {
                best = t;
                // The axis point level with the hit makes the side normal horizontal.
                centre = {0.0f, y, 0.0f};
            }
        }
    }
    for (float end : {-halfHeightM, halfHeightM}) {
        const glm::vec3 c{0.0f, end, 0.0f};
        if (const auto t = EnterSphere(origin, dir, c, radiusM); t && *t < best) {
            best = *t;
            centre = c;
        }
    }
    // A miss leaves best at infinity, which fails this test for a finite reach.
    if (!(best <= maxDistanceM)) {
        return std::nullopt;
    }
    return RayPrimitiveHit{best, glm::normalize(origin + dir * best - centre)};
}

}  // namespace ph
