// RaycastHit.h -- the input and result of a ray cast against the physics world.
#pragma once

#include <cstdint>
#include <optional>

#include <glm/vec3.hpp>

namespace ph {

struct RayQuery {
    glm::vec3 originM{0.0f};                // metres, world space
    glm::vec3 direction{0.0f, 0.0f, 1.0f};  // any length > 0; normalised by the query
    float maxDistanceM = 1000.0f;           // metres, > 0
    bool includeTriggers = true;            // false: trigger colliders are passed through
    std::optional<uint64_t> ignoreId;       // e.g. the caster's own body
};

struct RaycastHit {
    uint64_t id = 0;         // the collider or character hit
    glm::vec3 pointM{0.0f};  // metres, world space
    glm::vec3 normal{0.0f};  // unit surface normal at the hit, facing the ray's origin side
    float distanceM = 0.0f;  // from the origin along the normalised direction
};

}  // namespace ph
