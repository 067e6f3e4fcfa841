// NavBridge.h -- the browser backend's calls into the page's navigation library (PhNav, the
// WebAssembly build of Recast/Detour; see tools/web/nav). Private to the navigation module.
// Meshes and crowds are handles (0: none); polygon refs are 32-bit there.
#pragma once

#include <cstdint>
#include <vector>

#include <glm/vec3.hpp>

namespace ph::navbridge {

using PolyRef = std::uint32_t;

// The mesh's handle; 0 when the library rejects the tile, -1 when the page has not loaded the
// library (nav-bridge.js, PhNav.ready awaited before the game starts).
int MeshLoad(const std::uint8_t* tile, int size);
void MeshFree(int mesh);
// Nearest polygon to p within the box p +- ext; 0 when none.
PolyRef Nearest(int mesh, glm::vec3 p, glm::vec3 ext, glm::vec3& out);

struct Path {
    int status = 2;  // 0 complete, 1 partial, 2 no start, 3 no end (NavPathStatus order)
    std::vector<glm::vec3> points;
    std::vector<PolyRef> corridor;
    glm::vec3 endOnMesh{0.0f};
};
Path FindPath(int mesh, glm::vec3 start, glm::vec3 end, glm::vec3 ext, int maxCorridor);

struct RayHit {
    bool hitWall = false;
    float fraction = 1.0f;
    glm::vec3 point{0.0f}, normal{0.0f};
};
bool Raycast(int mesh, glm::vec3 start, glm::vec3 end, glm::vec3 ext, RayHit& out);

// The library's agent parameters.
struct AgentParams {
    float radius, height, maxAcceleration, maxSpeed, collisionQueryRange, pathOptimizationRange,
        separationWeight;
    int updateFlags, obstacleAvoidanceType;
};
// rows: velBias, divs, rings, depth per avoidance type.
int CrowdCreate(int mesh, int maxAgents, float maxAgentRadius, const float (*rows)[4], int count);
void CrowdFree(int crowd);
int AddAgent(int crowd, glm::vec3 p, const AgentParams& params);  // index, or -1
void RemoveAgent(int crowd, int index);
void UpdateParameters(int crowd, int index, const AgentParams& params);
bool RequestMoveTarget(int crowd, int index, PolyRef ref, glm::vec3 p);
void ResetMoveTarget(int crowd, int index);
void Update(int crowd, float dt);
void Halt(int crowd, int index);
// Places the agent at p (on polygon ref, or position only when ref is 0), halted.
void Teleport(int crowd, int index, PolyRef ref, glm::vec3 p);

// An agent as the library has it after a step.
struct AgentState {
    glm::vec3 pos{0.0f}, vel{0.0f}, dvel{0.0f};
    int targetState = 0;
    int cornerCount = 0;
    glm::vec3 corners[4];
    int cornerFlags[4] = {};
    PolyRef lastPoly = 0;    // the corridor's last polygon
    glm::vec3 target{0.0f};  // the corridor's end
};
bool GetAgent(int crowd, int index, AgentState& out);
float RemainingAlongCorridor(int crowd, int index);

}  // namespace ph::navbridge
