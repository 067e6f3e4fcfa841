// CharacterDesc.h -- the capsule and movement limits of a character moved by collide-and-slide.
#pragma once

#include <glm/vec3.hpp>

namespace ph {

// An upright capsule (world +Y is up). Its pose position is the capsule's centre.
struct CharacterDesc {
    float radiusM = 0.4f;         // metres, > 0
    float heightM = 1.8f;         // total height, caps included, metres, >= 2 x radius
    float stepHeightM = 0.3f;     // tallest ledge climbed without jumping, metres, >= 0
    float slopeLimitDeg = 45.0f;  // steepest walkable ground, degrees from horizontal, in [0, 89]
    float skinWidthM = 0.02f;     // gap kept between the capsule and what it touches, metres, > 0
    glm::vec3 positionM{0.0f};    // capsule centre, metres
    bool enabled = true;          // a disabled character is not moved and collides with nothing
};

// What one Move did.
struct CharacterMoveResult {
    glm::vec3 positionM{0.0f};  // capsule centre after the move, metres
    bool grounded = false;      // standing on walkable ground after the move
    bool hitSides = false;      // the horizontal part of the move touched something
    bool hitAbove = false;      // the move touched a ceiling
    bool hitBelow = false;      // the move touched something below (ground or a steep slope)
    glm::vec3 groundNormal{0.0f, 1.0f, 0.0f};  // normal of the ground when grounded
};

}  // namespace ph
