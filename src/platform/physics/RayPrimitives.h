// RayPrimitives.h -- exact ray tests against a box, a sphere and a capsule in local space.
#pragma once

#include <optional>

#include <glm/vec3.hpp>

namespace ph {

struct RayPrimitiveHit {
    float distanceM = 0.0f;  // along the unit direction
    glm::vec3 normal{0.0f};  // unit, local space, facing the ray
};

// Each test takes the ray's origin and unit direction in the shape's local space and a reach in
// metres. A ray whose origin is inside the shape does not hit it.

// Box centred on the origin with the given half extents.
std::optional<RayPrimitiveHit> RayBox(glm::vec3 origin, glm::vec3 dir, glm::vec3 halfExtentsM,
                                      float maxDistanceM);
// Sphere centred on the origin.
std::optional<RayPrimitiveHit> RaySphere(glm::vec3 origin, glm::vec3 dir, float radiusM,
                                         float maxDistanceM);
// Capsule around the Y axis: the segment from -halfHeightM to +halfHeightM grown by radiusM.
std::optional<RayPrimitiveHit> RayCapsule(glm::vec3 origin, glm::vec3 dir, float radiusM,
                                          float halfHeightM, float maxDistanceM);

}  // namespace ph
