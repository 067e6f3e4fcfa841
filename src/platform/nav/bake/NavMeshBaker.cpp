// NavMeshBaker.cpp -- the voxel bake: rasterise, filter, erode, partition, trace, triangulate.
#include "platform/nav/bake/NavMeshBaker.h"

#include <DetourAlloc.h>
#include <DetourNavMeshBuilder.h>
#include <Recast.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <memory>
#include <optional>

namespace ph {
namespace {

// Turns checked triangles into a packed Detour tile through a chain of Recast steps. Bake
// validates settings and input, marks which triangles can be walked on, sizes the voxel grid, then
// runs Voxelise, Partition, BuildPolygons and MakeTile in that order, each consuming what the
// previous one produced. The first step that fails ends the bake with a message, to which the
// voxel, region and polygon steps add the errors gathered by BuildContext. Recast and Detour
// objects are held by owning pointers, so an early return frees them.
constexpr int kBakerMaxGridCells = 4096;  // a side; 409 m at the default cell size
constexpr unsigned short kWalkFlag = 1;   // run-time filters pass polygons with any flag set
// Area id given to each polygon in the tile, replacing Recast's own walkable value.
constexpr unsigned char kGroundArea = 0;

// Collects the library's error lines so a failed bake can say why. One per bake: no shared state.
class BuildContext : public rcContext {
public:
    // Logging must be on for the library to reach doLog; the timers are switched off because
    // nothing reads them.
    BuildContext() : rcContext(true) { enableTimer(false); }
    const std::string& Errors() const { return m_errors; }

protected:
    void doLog(const rcLogCategory category, const char* msg, const int len) override {
        // Progress and warning lines are dropped, so Errors() holds only error text, joined by ";
        // " when there are several.
        if (category != RC_LOG_ERROR || len <= 0) return;
        if (!m_errors.empty()) m_errors += "; ";
        m_errors.append(msg, std::size_t(len));
    }

private:
    std::string m_errors;
};

// Recast objects must go back through the free function that matches their allocator, so each type
// gets its own deleter for unique_ptr.
struct FreeHeightfield {
    void operator()(rcHeightfield* p) const { rcFreeHeightField(p); }
};
struct FreeCompact {
    void operator()(rcCompactHeightfield* p) const { rcFreeCompactHeightfield(p); }
};
struct FreeContours {
    void operator()(rcContourSet* p) const { rcFreeContourSet(p); }
};
struct FreePolyMesh {
    void operator()(rcPolyMesh* p) const { rcFreePolyMesh(p); }
};
struct FreeDetail {
    void operator()(rcPolyMeshDetail* p) const { rcFreePolyMeshDetail(p); }
};
// Tile data comes from Detour's allocator, so it needs dtFree rather than delete.
struct FreeTile {
    void operator()(unsigned char* p) const { dtFree(p); }
};

// Leaves ok false, the blob empty and the stats at zero, so counts gathered before the failure are
// not returned.
NavBakeResult Fail(std::string message) {
    NavBakeResult r;
    r.message = std::move(message);
    return r;
}

// Returns an empty string when the input is usable. Later steps index vertices and cast counts to
// int without checking again, so this must run before them.
std::string CheckInput(const NavBakeInput& input) {
    if (input.indices.empty()) return "no triangles";
    if (input.indices.size() % 3 != 0) return "index count is not a multiple of 3";
    if (input.vertices.size() >= std::size_t(INT_MAX) ||
        input.indices.size() >= std::size_t(INT_MAX)) {
        return "too many vertices or indices";
    }
    for (const glm::vec3& v : input.vertices) {
        if (!std::isfinite(v.x) || !std::isfinite(v.y) || !std::isfinite(v.z)) {
            return "a vertex is not a finite number";
        }
    }
    for (std::uint32_t i : input.indices) {
        if (i >= input.vertices.size()) return "an index is past the last vertex";
    }
    const std::uint64_t triangles = input.TriangleCount();
    for (const NavTriangleGroup& g : input.groups) {
        // Added in 64 bits: a first triangle of 4294967295 with a count of 2 would wrap to 1 in 32
        // bits and pass.
        if (std::uint64_t(g.firstTriangle) + g.triangleCount > triangles) {
            return "a triangle group runs past the last triangle";
        }
        if (g.surface != NavSurface::Walkable && g.surface != NavSurface::ObstacleOnly) {
            return "a triangle group has an unknown surface kind";
        }
    }
    return {};
}

// Recast area per triangle: walkable only for Walkable triangles facing up within the slope.
std::vector<unsigned char> TriangleAreas(const NavBakeInput& input, const NavBakeSettings& s,
                                         NavBakeStats& stats) {
    const std::vector<NavSurface> surfaces = NavResolveSurfaces(input);
    std::vector<unsigned char> areas(surfaces.size(), RC_NULL_AREA);
    // A unit normal's y is the cosine of the slope, so the limit becomes a minimum y. At 45
    // degrees it is about 0.707: a 30 degree ramp (0.866) passes, a 60 degree one (0.5) does not.
    const float minUp = std::cos(s.agentMaxSlopeDeg * 3.14159265f / 180.0f);
    for (std::size_t t = 0; t < surfaces.size(); ++t) {
        // Obstacle triangles keep RC_NULL_AREA but are still rasterised, which is how they block
        // the space they fill.
        if (surfaces[t] != NavSurface::Walkable) continue;
        const glm::vec3& a = input.vertices[input.indices[3 * t]];
        const glm::vec3& b = input.vertices[input.indices[3 * t + 1]];
        const glm::vec3& c = input.vertices[input.indices[3 * t + 2]];
        const glm::vec3 e0 = b - a;
        const glm::vec3 e1 = c - a;
        const glm::vec3 n(e0.y * e1.z - e0.z * e1.y, e0.z * e1.x - e0.x * e1.z,
                          e0.x * e1.y - e0.y * e1.x);
        const float len = std::sqrt(n.x * n.x + n.y * n.y + n.z * n.z);
        // Without this skip a zero-area triangle would fail the slope test below and be counted as
        // too steep.
        if (len <= 0.0f) continue;  // degenerate: covers no area
        // Scaling the limit by the length avoids normalising the normal.
        if (n.y > minUp * len) {
            areas[t] = RC_WALKABLE_AREA;
            ++stats.walkableTriangles;
        } else {
            ++stats.tooSteepTriangles;
            // Also included in tooSteepTriangles; Bake uses this count to suggest a winding
            // mistake when nothing is walkable.
            if (n.y < 0.0f) ++stats.downFacingTriangles;
        }
    }
    return areas;
}

// Converts metres into the voxel units Recast expects. Needs input that passed CheckInput, which
// guarantees at least one vertex, and settings that passed CheckSettings, which keeps the divisors
// above zero.
rcConfig MakeConfig(const NavBakeInput& input, const NavBakeSettings& s) {
    rcConfig cfg{};
    cfg.cs = s.cellSizeM;
    cfg.ch = s.cellHeightM;
    cfg.walkableSlopeAngle = s.agentMaxSlopeDeg;
    // Height and radius round up and climb rounds down, so the voxel agent is never more capable
    // than the settings say: a radius of 0.25 m with 0.1 m cells gives 3 cells, and a climb of
    // 0.33 m with 0.05 m voxels gives 6.
    cfg.walkableHeight = int(std::ceil(s.agentHeightM / s.cellHeightM));
    cfg.walkableClimb = int(std::floor(s.agentMaxClimbM / s.cellHeightM));
    cfg.walkableRadius = int(std::ceil(s.agentRadiusM / s.cellSizeM));
    cfg.maxEdgeLen = int(s.edgeMaxLenM / s.cellSizeM);
    cfg.maxSimplificationError = s.edgeMaxErrorM / s.cellSizeM;
    cfg.minRegionArea = int(s.regionMinAreaM2 / (s.cellSizeM * s.cellSizeM));
    cfg.mergeRegionArea = int(s.regionMergeAreaM2 / (s.cellSizeM * s.cellSizeM));
    cfg.maxVertsPerPoly = s.vertsPerPoly;
    // A spacing finer than about one cell would sample below the grid's resolution, so it turns
    // extra samples off: with 0.1 m cells, 0.05 becomes 0 while 0.6 is kept.
    cfg.detailSampleDist = s.detailSampleDistM < 0.9f * s.cellSizeM ? 0.0f : s.detailSampleDistM;
    cfg.detailSampleMaxError = s.detailMaxErrorM;
    rcCalcBounds(&input.vertices[0].x, int(input.vertices.size()), cfg.bmin, cfg.bmax);
    // Even with headroomM at 0 the box leaves room for an agent one step above the highest vertex:
    // 1.8 + 0.35 = 2.15 m by default, where the 3 m headroom wins.
    cfg.bmax[1] += std::max(s.headroomM, s.agentHeightM + s.agentMaxClimbM);
    cfg.bmin[1] -= s.cellHeightM;
    // The grid lies in the XZ plane, so cfg.height counts cells along z, not upward.
    rcCalcGridSize(cfg.bmin, cfg.bmax, cfg.cs, &cfg.width, &cfg.height);
    return cfg;
}

// Voxelises the triangles and keeps the spans an agent can stand in.
std::unique_ptr<rcCompactHeightfield, FreeCompact> Voxelise(
    BuildContext& ctx, const rcConfig& cfg, const NavBakeInput& input,
    const std::vector<unsigned char>& areas) {
    std::unique_ptr<rcHeightfield, FreeHeightfield> solid(rcAllocHeightfield());
    if (!solid || !rcCreateHeightfield(&ctx, *solid, cfg.width, cfg.height, cfg.bmin, cfg.bmax,
                                       cfg.cs, cfg.ch)) {
        return nullptr;
    }
    // Indices were checked to be below INT_MAX, so reading them as int is exact.
    const int* tris = reinterpret_cast<const int*>(input.indices.data());
    if (!rcRasterizeTriangles(&ctx, &input.vertices[0].x, int(input.vertices.size()), tris,
                              areas.data(), int(areas.size()), *solid, cfg.walkableClimb)) {
        return nullptr;
    }
    // This filter can turn spans walkable again, when they sit within climbing height above a
    // walkable one, so it runs before the two that reject ledges and low ceilings. Run later, it
    // could undo their work.
    rcFilterLowHangingWalkableObstacles(&ctx, cfg.walkableClimb, *solid);
    rcFilterLedgeSpans(&ctx, cfg.walkableHeight, cfg.walkableClimb, *solid);
    rcFilterWalkableLowHeightSpans(&ctx, cfg.walkableHeight, *solid);

    std::unique_ptr<rcCompactHeightfield, FreeCompact> chf(rcAllocCompactHeightfield());
    if (!chf ||
        !rcBuildCompactHeightfield(&ctx, cfg.walkableHeight, cfg.walkableClimb, *solid, *chf)) {
        return nullptr;
    }
    // Shrinks the walkable area by the agent's radius so that paths can treat the agent as a
    // point. A radius of 0 leaves the area as it is.
    if (cfg.walkableRadius > 0 && !rcErodeWalkableArea(&ctx, cfg.walkableRadius, *chf)) {
        return nullptr;
    }
    return chf;
}

// Writes region ids into chf, which the contour step then traces. The third argument of both
// region builders is the border size, 0 because the whole level is a single tile.
bool Partition(BuildContext& ctx, const rcConfig& cfg, NavPartition partition,
               rcCompactHeightfield& chf) {
    if (partition == NavPartition::Monotone) {
        return rcBuildRegionsMonotone(&ctx, chf, 0, cfg.minRegionArea, cfg.mergeRegionArea);
    }
    // Watershed grows regions from the distance field, so the field has to be built first; the
    // monotone sweep does not need it.
    return rcBuildDistanceField(&ctx, chf) &&
           rcBuildRegions(&ctx, chf, 0, cfg.minRegionArea, cfg.mergeRegionArea);
}

// The detail mesh holds height triangles for each polygon of mesh, so the two are kept and packed
// together.
struct Polygons {
    std::unique_ptr<rcPolyMesh, FreePolyMesh> mesh;
    std::unique_ptr<rcPolyMeshDetail, FreeDetail> detail;
};

// Traces region outlines into polygons and samples their heights.
std::optional<Polygons> BuildPolygons(BuildContext& ctx, const rcConfig& cfg,
                                      rcCompactHeightfield& chf) {
    std::unique_ptr<rcContourSet, FreeContours> contours(rcAllocContourSet());
    if (!contours ||
        !rcBuildContours(&ctx, chf, cfg.maxSimplificationError, cfg.maxEdgeLen, *contours)) {
        return std::nullopt;
    }
    Polygons out;
    out.mesh.reset(rcAllocPolyMesh());
    if (!out.mesh || !rcBuildPolyMesh(&ctx, *contours, cfg.maxVertsPerPoly, *out.mesh)) {
        return std::nullopt;
    }
    out.detail.reset(rcAllocPolyMeshDetail());
    // Heights are sampled from the compact heightfield, so chf must stay alive until this call
    // returns.
    if (!out.detail || !rcBuildPolyMeshDetail(&ctx, *out.mesh, chf, cfg.detailSampleDist,
                                              cfg.detailSampleMaxError, *out.detail)) {
        return std::nullopt;
    }
    return out;
}

// Rewrites the areas and flags inside polys although it is passed as const, so call it once per
// polygon set.
NavBakeResult MakeTile(const Polygons& polys, const rcConfig& cfg, const NavBakeSettings& s,
                       std::uint64_t key, NavBakeStats stats) {
    rcPolyMesh& pm = *polys.mesh;
    if (pm.npolys == 0) return Fail("no walkable surface left after filtering and erosion");
    // Polygons refer to vertices by 16-bit index, and 0xffff is reserved to mean no vertex.
    if (pm.nverts >= 0xffff) return Fail("mesh too large for one tile; use larger cells");
    for (int i = 0; i < pm.npolys; ++i) {
        // The flag depends on Recast's area value, so it must be set before the next line
        // overwrites that area.
        pm.flags[i] = pm.areas[i] == RC_WALKABLE_AREA ? kWalkFlag : 0;
        pm.areas[i] = kGroundArea;
    }
    // Zero-initialised, so fields not set below, such as the off-mesh links and tile position,
    // stay empty or zero.
    dtNavMeshCreateParams p{};
    p.verts = pm.verts;
    p.vertCount = pm.nverts;
    p.polys = pm.polys;
    p.polyAreas = pm.areas;
    p.polyFlags = pm.flags;
    p.polyCount = pm.npolys;
    p.nvp = pm.nvp;
    p.detailMeshes = polys.detail->meshes;
    p.detailVerts = polys.detail->verts;
    p.detailVertsCount = polys.detail->nverts;
    p.detailTris = polys.detail->tris;
    p.detailTriCount = polys.detail->ntris;
    // Agent sizes are in metres here, unlike the voxel counts in cfg.
    p.walkableHeight = s.agentHeightM;
    p.walkableRadius = s.agentRadiusM;
    p.walkableClimb = s.agentMaxClimbM;
    rcVcopy(p.bmin, pm.bmin);
    rcVcopy(p.bmax, pm.bmax);
    p.cs = cfg.cs;
    p.ch = cfg.ch;
    p.buildBvTree = true;
    unsigned char* raw = nullptr;
    int size = 0;
    if (!dtCreateNavMeshData(&p, &raw, &size)) return Fail("could not pack the tile data");
    std::unique_ptr<unsigned char, FreeTile> tile(raw);

    NavBakeResult r;
    r.ok = true;
    r.blob = NavMeshBlob::FromTileData({tile.get(), std::size_t(size)}, key);
    r.stats = stats;
    r.stats.polygonCount = pm.npolys;
    r.stats.vertexCount = pm.nverts;
    return r;
}

}  // namespace

std::string NavMeshBaker::CheckSettings(const NavBakeSettings& s) {
    const float positive[] = {s.cellSizeM, s.cellHeightM, s.agentHeightM};
    for (float v : positive) {
        // Written as a negated comparison so that NaN fails as well; isfinite then rejects
        // infinity.
        if (!(v > 0.0f) || !std::isfinite(v)) return "cell sizes and agent height must be > 0";
    }
    const float nonNegative[] = {s.agentRadiusM,      s.agentMaxClimbM,  s.regionMinAreaM2,
                                 s.regionMergeAreaM2, s.edgeMaxLenM,     s.edgeMaxErrorM,
                                 s.detailSampleDistM, s.detailMaxErrorM, s.headroomM};
    for (float v : nonNegative) {
        if (!(v >= 0.0f) || !std::isfinite(v)) return "sizes and tolerances must be >= 0";
    }
    if (!(s.agentMaxSlopeDeg >= 0.0f && s.agentMaxSlopeDeg < 90.0f)) {
        return "max slope must be in [0, 90) degrees";
    }
    if (s.vertsPerPoly < 3 || s.vertsPerPoly > 6) return "vertices per polygon must be 3..6";
    if (s.partition != NavPartition::Watershed && s.partition != NavPartition::Monotone) {
        return "unknown partition";
    }
    // Bounds the voxel counts MakeConfig casts to int. The defaults give 36 and 3; a 1.8 m agent
    // with 0.0004 m voxels would give 4500 and is refused.
    if (s.agentHeightM / s.cellHeightM > 4000.0f || s.agentRadiusM / s.cellSizeM > 1000.0f) {
        return "agent far too large for the cell size";
    }
    return {};
}

NavBakeResult NavMeshBaker::Bake(const NavBakeInput& input, const NavBakeSettings& settings) {
    if (std::string e = CheckSettings(settings); !e.empty()) return Fail("bad settings: " + e);
    if (std::string e = CheckInput(input); !e.empty()) return Fail("bad input: " + e);

    NavBakeStats stats;
    const std::vector<unsigned char> areas = TriangleAreas(input, settings, stats);
    if (stats.walkableTriangles == 0) {
        return Fail(stats.downFacingTriangles > 0
                        ? "no walkable triangle; walkable triangles face down (check the winding)"
                        : "no walkable triangle");
    }
    const rcConfig cfg = MakeConfig(input, settings);
    // Checked before any voxel memory is allocated: a level 500 m long at 0.1 m cells needs 5000
    // cells and stops here.
    if (cfg.width <= 0 || cfg.height <= 0 || cfg.width > kBakerMaxGridCells ||
        cfg.height > kBakerMaxGridCells) {
        return Fail("level is too large for one tile at this cell size (" +
                    std::to_string(cfg.width) + " x " + std::to_string(cfg.height) + " cells)");
    }
    stats.gridWidthCells = cfg.width;
    stats.gridDepthCells = cfg.height;

    BuildContext ctx;
    auto chf = Voxelise(ctx, cfg, input, areas);
    if (!chf) return Fail("voxelisation failed: " + ctx.Errors());
    if (!Partition(ctx, cfg, settings.partition, *chf)) {
        return Fail("region partition failed: " + ctx.Errors());
    }
    std::optional<Polygons> polys = BuildPolygons(ctx, cfg, *chf);
    if (!polys) return Fail("polygon build failed: " + ctx.Errors());
    // The voxels are no longer needed, so their memory is released before the tile is packed.
    chf.reset();
    return MakeTile(*polys, cfg, settings, ContentKey(input, settings), stats);
}

std::uint64_t NavMeshBaker::ContentKey(const NavBakeInput& input, const NavBakeSettings& s) {
    return NavBakeContentKey(input, s);
}

}  // namespace ph
