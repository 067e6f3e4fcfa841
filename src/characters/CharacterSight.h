// CharacterSight.h -- what stands between a character and the player: line-of-sight and reach
// rays through the physics world, and the points they run between.
#pragma once

#include "platform/face/Game.h"

namespace characters {

inline constexpr float kEyeHeightM = 1.6f;    // a grown-up's eyes above the feet
inline constexpr float kChestHeightM = 1.0f;  // where a hand reaches out to catch

// The player's eyes: the first child (the camera) when it has one, else eye height above it.
ph::Vec3 EyesOf(const ph::GameObject& player);

// True when no solid collider lies on the straight line from `from` to `to` (trigger volumes
// are ignored, and so are characters: the player `target`, teachers and students, which have
// agents or character controllers). Walls, closed doors and furniture block; an open door has
// swung out of the line. Without a physics system nothing blocks.
bool ClearLine(const ph::Vec3& from, const ph::Vec3& to, const ph::GameObject* target);

// A teacher can lay a hand on the player: a clear line from chest to chest.
bool CanReach(const ph::GameObject& self, const ph::GameObject& player);

}  // namespace characters
