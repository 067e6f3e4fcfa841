// NavBakeSettings.h -- voxel resolution and agent size used to bake a navigation mesh.
#pragma once

#include <cstdint>

namespace ph {

// Bump whenever a change to the baker changes what a bake produces: cached and committed meshes
// then no longer match their scenes and are baked again.
inline constexpr std::uint32_t kNavBakerVersion = 1;

// How walkable space is split into regions before polygons are made.
enum class NavPartition : std::uint8_t {
    Watershed,  // best polygons for rooms and doors; the slowest step of a bake
    Monotone,   // faster, but long thin polygons
};

// Defaults suit human-sized characters in a house: doors about 1 m wide stay open (1 m minus
// twice the radius, rounded out to cells), stair steps up to 0.35 m are climbed, a 0.6 m
// platform is not. Every field is part of the cache key.
struct NavBakeSettings {
    float cellSizeM = 0.1f;          // horizontal voxel size. [Limit: > 0] Cost grows with 1/cell^2
    float cellHeightM = 0.05f;       // vertical voxel size. [Limit: > 0]
    float agentRadiusM = 0.3f;       // walkable area keeps this far from walls. [Limit: >= 0]
    float agentHeightM = 1.8f;       // clearance needed under ceilings and tables. [Limit: > 0]
    float agentMaxClimbM = 0.35f;    // highest step walked up or down. [Limit: >= 0]
    float agentMaxSlopeDeg = 45.0f;  // steepest walkable surface. [Limit: 0..89]
    float regionMinAreaM2 = 0.5f;    // walkable patches smaller than this are dropped
    float regionMergeAreaM2 = 4.0f;  // regions smaller than this join a neighbour
    float edgeMaxLenM = 12.0f;       // longest polygon edge along walls; 0 = no limit
    float edgeMaxErrorM = 0.13f;     // how far a simplified wall edge may stray from the voxels
    int vertsPerPoly = 6;            // [Limit: 3..6]
    float detailSampleDistM = 0.6f;  // height detail sample spacing; 0 = no extra samples
    float detailMaxErrorM = 0.05f;   // height detail tolerance
    NavPartition partition = NavPartition::Watershed;
    // Extra room above the highest vertex: the voxel box must extend above a flat floor or the
    // floor itself is clipped away.
    float headroomM = 3.0f;
};

}  // namespace ph
