// NavSceneBaker.cpp -- a scene's islands baked into description and tile files.
#include "platform/nav/bake/NavSceneBaker.h"

#include "platform/core/Scene.h"
#include "platform/nav/bake/NavMeshBaker.h"

namespace ph {

NavSceneBake NavBakeSceneFiles(const Scene& scene, const NavBakeSettings& bake,
                               const NavGeometrySettings& geometry) {
    NavSceneBake out;
    const std::vector<NavGeometryIsland> islands = CollectNavGeometry(scene, geometry);
    out.islands = islands.size();
    std::vector<NavBakedIsland> baked;
    std::vector<std::vector<std::uint8_t>> tiles;
    for (std::size_t i = 0; i < islands.size(); ++i) {
        const std::string where = "scene " + scene.name() + " island " + std::to_string(i);
        const NavBakeSettings s = NavIslandBakeSettings(islands[i], bake, where);
        NavBakeResult r = NavMeshBaker::Bake(islands[i].input, s);
        if (!r) {
            // The run time skips such an island too; later islands keep their indices, so an
            // empty tile stands in for it and the description says it has no polygons.
            out.problems.push_back(where + ": " + r.message);
        }
        NavBakedIsland is;
        is.key = NavBakeContentKey(islands[i].input, s);
        is.polygons = r ? r.stats.polygonCount : 0;
        is.boundsMinM = islands[i].boundsMinM;
        is.boundsMaxM = islands[i].boundsMaxM;
        is.settings = s;
        const auto tile = r.blob.TileData();
        baked.push_back(is);
        tiles.emplace_back(tile.begin(), tile.end());
    }
    if (!baked.empty()) out.files = NavBakedScene::Files(scene.name(), baked, tiles);
    return out;
}

}  // namespace ph
