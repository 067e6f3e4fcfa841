// ParticleQuad.h -- one particle as the renderer draws it: a camera-facing square of colour.
#pragma once

#include <cstdint>

#include <glm/vec3.hpp>

namespace ph {

struct ParticleQuad {
    glm::vec3 position{0.0f};                     // world space, the centre
    float size = 0.05f;                           // metres across
    std::uint8_t rgba[4] = {255, 255, 255, 255};  // straight alpha
};

// How one burst draws: soft discs or squares; blended over what is behind, or adding its light.
struct ParticleStyle {
    bool round = true;
    bool additive = false;
};

}  // namespace ph
