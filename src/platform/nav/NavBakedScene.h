// NavBakedScene.h -- the navigation meshes of a scene as the build step writes them into
// content/nav/, and reading them back at run time.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include <glm/vec3.hpp>

#include "platform/nav/NavMeshBlob.h"
#include "platform/nav/bake/NavBakeSettings.h"

namespace ph {

// A file of a scene's baked meshes: its name inside the folder and its bytes.
struct NavBakedFile {
    std::string name;
    std::vector<std::uint8_t> bytes;
};

// One baked island as recorded in the scene's description.
struct NavBakedIsland {
    std::string file;            // "<Scene>-<i>.navtile": raw tile data of the navigation library
    std::uint64_t key = 0;       // content key of the island's geometry and bake settings
    std::uint64_t checksum = 0;  // NavHash64 of the tile file, catches a torn or edited file
    std::uint64_t bytes = 0;
    int polygons = 0;
    glm::vec3 boundsMinM{0.0f};  // of the island's geometry
    glm::vec3 boundsMaxM{0.0f};
    NavBakeSettings settings;  // as baked (a very large island gets coarser cells)
};

// A scene's baked meshes: "<Scene>.json" names the islands in geometry order (key, checksum,
// size, settings, bounds), and "<Scene>-<i>.navtile" holds island i's tile data as
// dtCreateNavMeshData makes it (little-endian; the browser build loads the same bytes). A
// scene without walkable geometry has no files.
class NavBakedScene {
public:
    // The description file of a scene inside the folder.
    static std::string DescriptionName(const std::string& scene);
    static std::string TileName(const std::string& scene, std::size_t island);

    // Reads folder/<scene>.json. Empty, with *why (optional) set, when it is missing or unreadable.
    static std::optional<NavBakedScene> Read(const std::filesystem::path& folder,
                                             const std::string& scene, std::string* why = nullptr);

    // The files describing `islands` (their tile data in `tiles`, same order).
    static std::vector<NavBakedFile> Files(const std::string& scene,
                                           const std::vector<NavBakedIsland>& islands,
                                           const std::vector<std::vector<std::uint8_t>>& tiles);

    // Island `index` when it was baked from geometry with content key `key`, as a checked blob.
    // Empty, with *why set, when the island is not described, its key differs (the scene or the
    // settings changed since the bake), or its tile file is missing, torn or malformed.
    std::optional<NavMeshBlob> Island(std::size_t index, std::uint64_t key,
                                      std::string* why = nullptr) const;

    const std::vector<NavBakedIsland>& Islands() const { return m_islands; }

private:
    std::filesystem::path m_folder;
    std::vector<NavBakedIsland> m_islands;
};

}  // namespace ph
