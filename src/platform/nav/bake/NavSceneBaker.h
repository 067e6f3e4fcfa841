// NavSceneBaker.h -- bakes every island of a scene into the files the build step commits to
// content/nav/ (see NavBakedScene).
#pragma once

#include <string>
#include <vector>

#include "platform/nav/NavBakedScene.h"
#include "platform/nav/NavSceneGeometry.h"
#include "platform/nav/bake/NavBakeSettings.h"

namespace ph {

class Scene;

struct NavSceneBake {
    std::vector<NavBakedFile> files;    // the description first, then one tile per island
    std::vector<std::string> problems;  // islands that could not be baked, and why
    std::size_t islands = 0;            // islands found in the scene's geometry
};

// Bakes the scene's islands as the run time groups them (CollectNavGeometry, per-island
// settings). A scene without walkable geometry gives no files. Reads the scene only.
NavSceneBake NavBakeSceneFiles(const Scene& scene, const NavBakeSettings& bake,
                               const NavGeometrySettings& geometry);

}  // namespace ph
