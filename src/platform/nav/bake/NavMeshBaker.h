// NavMeshBaker.h -- bakes level triangles into a navigation mesh blob (build time, any thread).
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>

#include "platform/nav/NavMeshBlob.h"
#include "platform/nav/bake/NavBakeInput.h"
#include "platform/nav/bake/NavBakeSettings.h"

namespace ph {

// Figures from one bake, for logs and tests.
struct NavBakeStats {
    int gridWidthCells = 0;
    int gridDepthCells = 0;
    int polygonCount = 0;
    int vertexCount = 0;
    int walkableTriangles = 0;    // triangles that ended up walkable
    int tooSteepTriangles = 0;    // Walkable-group triangles rejected for slope
    int downFacingTriangles = 0;  // of those, the ones facing down (often a winding mistake)
};

// Where a blob came from.
enum class NavBlobSource : std::uint8_t { Baked, Cache };

// The outcome of a bake or a cache look-up. On failure blob is empty and message says why.
struct NavBakeResult {
    bool ok = false;
    std::string message;  // failure reason, or empty
    NavMeshBlob blob;     // valid when ok
    NavBakeStats stats;   // filled by a bake, zero when read from the cache
    NavBlobSource source = NavBlobSource::Baked;

    explicit operator bool() const { return ok; }
};

// Bakes a single-tile navigation mesh. No shared state: several bakes may run at once on
// different threads; each allocates its own voxel data (a house takes a few MB, freed on return).
class NavMeshBaker {
public:
    // Bakes input with settings. Fails with a message (never throws) on bad input (index out of
    // range, non-finite vertex, bad group range), bad settings, a grid over 4096 cells a side,
    // no walkable surface, or a mesh too large for one tile (over 65535 vertices).
    static NavBakeResult Bake(const NavBakeInput& input, const NavBakeSettings& settings);

    // NavBakeContentKey: equal keys mean the same bake. Stable across runs and machines.
    static std::uint64_t ContentKey(const NavBakeInput& input, const NavBakeSettings& settings);

    // Empty string if the settings can be baked with, else what is wrong.
    static std::string CheckSettings(const NavBakeSettings& settings);
};

// The run time's fallback when a scene has no up-to-date baked mesh: the bake stored in
// cacheFolder (the user's cache folder; empty: none), else a fresh bake stored there. Never
// writes anywhere else. A backend without a baker (the browser build) fails with a message.
NavBakeResult NavBakeAtRunTime(const NavBakeInput& input, const NavBakeSettings& settings,
                               const std::filesystem::path& cacheFolder);

}  // namespace ph
