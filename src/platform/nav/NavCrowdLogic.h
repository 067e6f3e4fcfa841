// NavCrowdLogic.h -- the crowd rules both run-time backends share (desktop Detour, the page's
// build of it): agent slots and ids, parameter checks, arrival and braking, warp and repair
// bookkeeping. The backends only read the library's agent state and pass the answers back.
#pragma once

#include <DetourCrowd.h>

#include <cstdint>
#include <limits>
#include <optional>
#include <vector>

#include <glm/vec3.hpp>

#include "platform/nav/NavCrowd.h"

namespace ph::navcrowd {

inline constexpr float kArriveToleranceM = 0.02f;  // "at the end" when stoppingDistanceM is smaller
inline constexpr float kBrakeShare = 0.75f;        // of max acceleration, planned for braking
inline constexpr float kInfinity = std::numeric_limits<float>::infinity();

// Velocity sampling per avoidance level: bias, divisions, rings, depth. Row 0 (None) is unused.
struct AvoidanceRow {
    float velBias;
    unsigned char divs, rings, depth;
};
inline constexpr AvoidanceRow kAvoidance[] = {
    {0.5f, 5, 2, 1},  // None (avoidance flag off)
    {0.5f, 5, 2, 1},  // Low
    {0.5f, 5, 2, 2},  // Medium
    {0.5f, 7, 2, 3},  // Good
    {0.5f, 7, 3, 3},  // High
};

bool FiniteVec(const glm::vec3& v);
bool NonNegative(float v);
bool ValidParams(const NavAgentParams& p, float maxRadius);
bool ValidSettings(const NavCrowdSettings& c);
bool IsPending(int targetState);

// avoid: steer around other agents and walls by velocity sampling. The sampler keeps a radius
// from mesh edges, which already lie a radius from the walls, so it is turned off for the final
// approach: a path end on an edge (every partial path ends on one) could never be reached.
// `Params` is the library's agent parameter record (the same fields in both backends).
template <class Params>
Params ToLibrary(const NavAgentParams& p, float speedMps, bool avoid) {
    Params a{};
    a.radius = p.radiusM;
    a.height = p.heightM;
    a.maxAcceleration = p.maxAccelerationMps2;
    a.maxSpeed = speedMps;
    // Ranges trade look-ahead for cost: neighbours and walls are gathered within 8 radii
    // (2.4 m for a person, 0.7 s at a run) and the path is straightened over 15 radii (a room).
    // Larger ranges cost about half again per update in a furnished house.
    a.collisionQueryRange = p.radiusM * 8.0f;
    a.pathOptimizationRange = p.radiusM * 15.0f;
    a.separationWeight = 2.0f;
    a.updateFlags = DT_CROWD_ANTICIPATE_TURNS | DT_CROWD_OPTIMIZE_VIS | DT_CROWD_OPTIMIZE_TOPO;
    if (avoid && p.avoidance != NavAvoidance::None) {
        a.updateFlags |= DT_CROWD_OBSTACLE_AVOIDANCE | DT_CROWD_SEPARATION;
        a.obstacleAvoidanceType = std::uint8_t(std::uint8_t(p.avoidance) - 1);
    }
    return a;
}

struct AgentSlot {
    bool live = false;
    std::uint32_t generation = 0;
    int crowdIndex = -1;
    NavAgentParams params;
    float appliedSpeedMps = 0.0f;   // what the library is told: params speed or less when braking
    bool appliedAvoid = true;       // whether the library was told to sample for avoidance
    float brakeCapMps = kInfinity;  // speed from which the agent can still stop in time
    float endSlowdown = 1.0f;       // the library's own slow-down factor near the path end
    bool finalApproach = false;     // close to the path end: no avoidance sampling
    bool hasDestination = false;
    bool arrived = false;
    bool partial = false;
    glm::vec3 destination{0.0f};
    std::uint64_t destinationRef = 0;
    glm::vec3 lastGoodPosition{0.0f};
};

// The agents' slots: ids are a slot and its generation, so a removed agent's id stays dead.
struct SlotTable {
    std::vector<AgentSlot> slots;
    int count = 0;

    AgentSlot* Find(NavAgentId id);
    const AgentSlot* Find(NavAgentId id) const;
    // A slot no live agent holds, or nullptr when all are taken.
    AgentSlot* FreeSlot();
    // Takes `slot` for a new agent at library index `index`, standing at `at`.
    NavAgentId Occupy(AgentSlot& slot, int index, const NavAgentParams& params, glm::vec3 at);
    void Release(AgentSlot& slot);
};

// The speed and avoidance to tell the library (see CrowdCore::ApplySpeed); false when the
// library already steers with them and `force` is not set. Records them as applied.
bool TakeSteering(AgentSlot& s, bool force, float& speedMps, bool& avoid);
// Forgets the destination and the braking state (the library's move target is the caller's).
void ForgetDestination(AgentSlot& s);
// A destination accepted by the library: snapped point and polygon.
void SetDestination(AgentSlot& s, glm::vec3 snapped, std::uint64_t ref);
// Before a warp re-adds the agent: braking forgotten, full speed with avoidance applied.
void BeginWarp(AgentSlot& s);
// After the re-add: the agent stands at `at` on library index `index` with no destination.
void FinishWarp(AgentSlot& s, int index, glm::vec3 at);

// A backend's crowd as the shared members of NavCrowd (NavCrowd.cpp) drive it: the settings
// and slots, and the few library calls they need.
struct CrowdCore {
    NavCrowdSettings settings;
    SlotTable table;

    virtual ~CrowdCore() = default;

    // Tells the library the speed to steer at, when it changed or `force` is set.
    void ApplySpeed(AgentSlot& s, bool force = false);
    // Drops the destination: the library's move target is reset and the braking forgotten.
    void ClearDestination(AgentSlot& s);

    // The library calls.
    virtual void SendSteering(AgentSlot& s, float speedMps, bool avoid) = 0;
    virtual void ResetMoveTarget(AgentSlot& s) = 0;
    virtual void Halt(AgentSlot& s) = 0;
    virtual void RemoveFromLibrary(AgentSlot& s) = 0;
};

// What a backend read of an agent after a step to plan its braking; distances are measured
// from above (the library's goal distance does the same: mesh heights carry a cell of noise).
struct StepReading {
    // Path length still to walk when the steering corners reach the path end.
    std::optional<float> remainingFromCorners;
    // With no remainingFromCorners: a lower bound (corners plus a straight line to the end).
    float lowerBound = 0.0f;
    // Flat distance to the last corner when it is the path end.
    std::optional<float> toEndCorner;
};

// Planned braking for one agent with a valid path. `alongCorridor` measures the whole corridor
// and is called only when the end may be within braking distance. True when the agent has
// arrived: the caller resets the library's move target. The caller applies the steering after.
template <class AlongCorridor>
bool PlanBraking(AgentSlot& s, const StepReading& r, AlongCorridor&& alongCorridor);

float StopDistance(const NavAgentParams& p);
float BrakeDistance(const NavAgentParams& p);
// Updates the braking state from the remaining path length (empty: the end lies far away);
// true when the agent has arrived.
bool Brake(AgentSlot& s, std::optional<float> remaining, std::optional<float> toEndCorner);

template <class AlongCorridor>
bool PlanBraking(AgentSlot& s, const StepReading& r, AlongCorridor&& alongCorridor) {
    std::optional<float> remaining = r.remainingFromCorners;
    // Only when even the lower bound is short enough to brake for, walk the corridor.
    if (!remaining && r.lowerBound < StopDistance(s.params) + BrakeDistance(s.params))
        remaining = alongCorridor();
    return Brake(s, remaining, r.toEndCorner);
}

// The common part of an agent's state; the caller adds the path fields.
NavAgentState BaseState(const AgentSlot& s, glm::vec3 position, glm::vec3 velocity,
                        glm::vec3 desiredVelocity);

// How a frame of dtSeconds is cut into library steps: the count, and `step` their length.
int StepCount(const NavCrowdSettings& c, float dtSeconds, float& step);

}  // namespace ph::navcrowd
