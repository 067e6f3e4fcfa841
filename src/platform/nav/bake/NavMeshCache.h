// NavMeshCache.h -- keeps baked navigation meshes in a folder so an unchanged level is not baked
// again.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>

#include "platform/nav/NavMeshBlob.h"
#include "platform/nav/bake/NavMeshBaker.h"

namespace ph {

// One file per content key, "navmesh-<16 hex digits>.bin", holding the blob bytes. Files are
// written to a unique temporary name and renamed into place, so a crash leaves either the old
// state or a whole file. A file is used only after the blob checks (magic, version, size,
// checksum, tile structure) and a key match; a bad one is logged, deleted and rebaked.
// Any number of threads or processes may use one folder: the methods hold no shared state and
// concurrent writers of one key each rename a complete file.
class NavMeshCache {
public:
    // folder is created on first store. The path comes from the game, not from content.
    explicit NavMeshCache(std::filesystem::path folder);

    // Returns the cached mesh for this input and settings, or bakes it and stores the result.
    // result.source says which. A failed store is logged and does not fail the call.
    NavBakeResult LoadOrBake(const NavBakeInput& input, const NavBakeSettings& settings) const;

    // The valid cached blob for key, or empty if there is none; an invalid file is deleted.
    std::optional<NavMeshBlob> Load(std::uint64_t key) const;
    // Writes blob under its content key. False (and logged) if the file could not be written.
    bool Store(const NavMeshBlob& blob) const;

    // Where the blob for key lives (it may not exist).
    std::filesystem::path PathFor(std::uint64_t key) const;
    const std::filesystem::path& Folder() const { return m_folder; }

private:
    std::filesystem::path m_folder;
};

}  // namespace ph
