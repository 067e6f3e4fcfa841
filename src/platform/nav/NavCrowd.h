// NavCrowd.h -- agents walking over a navigation mesh: paths, steering, mutual avoidance.
// Two backends: runtime/ on DetourCrowd, web/ on the page's WebAssembly build of it.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>

#include <glm/vec3.hpp>

#include "platform/nav/NavMesh.h"

namespace ph {

// How hard an agent works at steering around other agents. Higher costs more per update.
enum class NavAvoidance : std::uint8_t {
    None,    // no avoidance; agents still push apart when they touch
    Low,     // 11 velocity samples per agent per update
    Medium,  // 22 samples
    Good,    // 45 samples
    High,    // 66 samples
};

struct NavAgentParams {
    float radiusM = 0.3f;              // [Limit: > 0, <= crowd maxAgentRadiusM]
    float heightM = 1.8f;              // [Limit: > 0]
    float maxSpeedMps = 3.5f;          // [Limit: >= 0]
    float maxAccelerationMps2 = 8.0f;  // [Limit: >= 0]
    float stoppingDistanceM = 0.1f;    // arrives once this close to the path end. [Limit: >= 0]
    NavAvoidance avoidance = NavAvoidance::Low;
};

struct NavCrowdSettings {
    int maxAgents = 32;            // [Limit: 1..1024]
    float maxAgentRadiusM = 1.0f;  // largest agent radius; sizes the neighbour grid
    // How far off the mesh a destination, warp or spawn point may be and still snap onto it.
    glm::vec3 searchHalfExtentsM{1.0f, 2.0f, 1.0f};
    float maxStepSeconds = 0.05f;  // longer updates are split into steps of at most this
    int maxStepsPerUpdate = 8;     // time beyond maxStepSeconds * this in one update is dropped
};

// Names one agent of one crowd. A removed agent's id stays dead even if its slot is reused.
struct NavAgentId {
    std::int32_t slot = -1;
    std::uint32_t generation = 0;

    bool IsValid() const { return slot >= 0; }
    friend bool operator==(const NavAgentId&, const NavAgentId&) = default;
};

// An agent as of the last Update (or the last call that changed it).
struct NavAgentState {
    glm::vec3 positionM{0.0f};  // always on the mesh
    glm::vec3 velocityMps{0.0f};
    glm::vec3 desiredVelocityMps{0.0f};  // what steering wanted before avoidance and inertia
    glm::vec3 destinationM{0.0f};        // the destination snapped onto the mesh
    glm::vec3 nextCornerM{0.0f};         // next steering point; the position when there is none
    float remainingDistanceM = 0.0f;     // along the path to its end, measured from above;
                                         // straight-line while pending; 0 with no destination
                                         // or once arrived
    bool hasDestination = false;         // a destination is set (cleared by Stop, Reset, Warp)
    bool pathPending = false;            // the path is still being searched
    bool hasPath = false;                // walking a path toward the destination
    bool pathPartial = false;            // the destination is unreachable: the path ends at the
                                         // reachable point nearest to it
    bool arrived = false;                // stopped within stoppingDistanceM of the path end
    float maxSpeedMps = 0.0f;            // as set, not the speed braking uses near the end
    float maxAccelerationMps2 = 0.0f;
    float stoppingDistanceM = 0.0f;
};

// A crowd of agents on one mesh. Agents' centres never leave the mesh: every move is along the
// surface, so walls and drops are never crossed. Holds the mesh data alive (shared with the
// NavMesh it was made from). Not thread-safe: one thread drives a crowd.
// Cost: about 4 us per walking agent per update with Low avoidance in a furnished house; paths
// are searched over the following updates, up to 256 polygons each (longer ones are partial).
namespace navcrowd {
struct CrowdCore;
}

class NavCrowd {
public:
    // Empty if settings are out of range or the library cannot be set up.
    static std::optional<NavCrowd> Create(const NavMesh& mesh,
                                          const NavCrowdSettings& settings = {});

    NavCrowd(NavCrowd&& other) noexcept;
    NavCrowd& operator=(NavCrowd&& other) noexcept;
    NavCrowd(const NavCrowd&) = delete;
    NavCrowd& operator=(const NavCrowd&) = delete;
    ~NavCrowd();

    // Adds an agent at positionM snapped onto the mesh. Empty if the crowd is full, params are
    // out of range, or no polygon is near.
    std::optional<NavAgentId> AddAgent(glm::vec3 positionM, const NavAgentParams& params);
    // Removes an agent; false for an unknown id.
    bool RemoveAgent(NavAgentId id);

    // Sends the agent toward destinationM, snapped onto the mesh first. False, with nothing
    // changed, for an unknown id or when no polygon is near. The path is found over the next
    // updates (pathPending until then); the agent brakes to stop within its stopping distance.
    bool SetDestination(NavAgentId id, glm::vec3 destinationM);
    // Drops the destination; the agent brakes to a halt at its max acceleration.
    bool Stop(NavAgentId id);
    // Drops the destination and halts at once (velocity zero).
    bool Reset(NavAgentId id);
    // Teleports the agent to positionM snapped onto the mesh, halted, with no destination.
    // False, with nothing changed, for an unknown id or when no polygon is near.
    bool Warp(NavAgentId id, glm::vec3 positionM);

    // Each setter returns false, with nothing changed, for an unknown id or a value out of its
    // limit (see NavAgentParams). Changes apply from the next update.
    bool SetMaxSpeed(NavAgentId id, float maxSpeedMps);
    bool SetMaxAcceleration(NavAgentId id, float maxAccelerationMps2);
    bool SetStoppingDistance(NavAgentId id, float stoppingDistanceM);
    bool SetParams(NavAgentId id, const NavAgentParams& params);

    // Empty for an unknown id. remainingDistanceM costs one corridor walk (a few microseconds);
    // with measureRemaining false it is left 0, for per-frame reads of position and velocity.
    std::optional<NavAgentState> GetState(NavAgentId id, bool measureRemaining = true) const;
    bool Contains(NavAgentId id) const;
    int AgentCount() const;

    // Advances every agent by dtSeconds of game time. Zero, negative or non-finite dt does
    // nothing; long dt is split into steps (see NavCrowdSettings).
    void Update(float dtSeconds);

    struct Impl;

private:
    explicit NavCrowd(std::unique_ptr<Impl> impl);
    // The backend's crowd as the shared members see it (nullptr once moved from).
    navcrowd::CrowdCore* Core() const;
    std::unique_ptr<Impl> m_impl;
};

}  // namespace ph
