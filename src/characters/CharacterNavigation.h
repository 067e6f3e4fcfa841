// CharacterNavigation.h -- the navigation settings of this game's levels.
#pragma once

#include "platform/face/GameChecks.h"

// Navigation settings the game runs, tests and the content check share (equal settings give
// equal cache keys). Doors swing open and pickups are carried away, so neither is baked. Walkable
// patches cut off from the floors and smaller than a small room (table, bed and shed tops) are
// dropped, so a point on a piece of furniture snaps to the floor beside it.
inline ph::NavigationSettings GameNavigationSettings() {
    ph::NavigationSettings s;
    s.geometry.ignoredTags = {"Doors", "Collectable"};
    s.bake.regionMinAreaM2 = 8.0f;
    return s;
}
