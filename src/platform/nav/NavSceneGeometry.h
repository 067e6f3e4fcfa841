// NavSceneGeometry.h -- the static collider geometry of a scene, split into islands to bake.
#pragma once

#include <string>
#include <vector>

#include <glm/vec3.hpp>

#include "platform/nav/bake/NavBakeInput.h"

namespace ph {

class Scene;

// Which colliders of a scene are level geometry, and how far apart two islands must lie.
struct NavGeometrySettings {
    // Objects with one of these tags, and everything under them, move at run time (doors,
    // pickups) and are left out.
    std::vector<std::string> ignoredTags;
    // Geometry groups whose bounds stay at least this far apart are baked as separate islands
    // (a level scene keeps one environment per mode, placed far apart). Metres.
    float islandGapM = 10.0f;
};

// One island: a bake input and its bounds.
struct NavGeometryIsland {
    NavBakeInput input;
    glm::vec3 boundsMinM{0.0f};
    glm::vec3 boundsMaxM{0.0f};
};

// Collects every enabled, non-trigger collider of the scene that is static: on an object with
// no Rigidbody, NavMeshAgent or CharacterController on itself or an ancestor and no ignored
// tag, active or not (environments are switched on per mode after the load). Boxes become
// oriented boxes whose tops may be walked on; spheres and capsules become obstacles of their
// bounds. Islands come in a fixed order (by their smallest corner), so their bake keys are
// stable. Reads the scene only: safe on the loader thread before activation.
std::vector<NavGeometryIsland> CollectNavGeometry(const Scene& scene,
                                                  const NavGeometrySettings& settings);

// The bake settings of one island: a very large island gets coarser cells instead of a failed
// bake (logged as a warning naming `where`). The build step and the run time use the same, so
// their content keys agree.
NavBakeSettings NavIslandBakeSettings(const NavGeometryIsland& island, const NavBakeSettings& base,
                                      const std::string& where);

}  // namespace ph
