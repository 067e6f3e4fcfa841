// NavCrowd.cpp (browser) -- agents over the page's crowd library (the same DetourCrowd, reached
// through the bridge): ids, snapping, arrival and braking, guards, as the desktop backend does
// them; each step reads every agent's state once.
#include "platform/nav/NavCrowd.h"

#include <DetourCrowd.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

#include <glm/geometric.hpp>

#include "platform/core/Log.h"
#include "platform/nav/web/NavMeshImpl.h"

namespace ph {
namespace {

constexpr float kArriveToleranceM = 0.02f;  // "at the end" when stoppingDistanceM is smaller
constexpr float kBrakeShare = 0.75f;        // of max acceleration, planned for braking
constexpr float kInfinity = std::numeric_limits<float>::infinity();

// Velocity sampling per avoidance level: bias, divisions, rings, depth. Row 0 (None) is unused.
struct AvoidanceRow {
    float velBias;
    unsigned char divs, rings, depth;
};
constexpr AvoidanceRow kAvoidance[] = {
    {0.5f, 5, 2, 1},  // None (avoidance flag off)
    {0.5f, 5, 2, 1},  // Low
    {0.5f, 5, 2, 2},  // Medium
    {0.5f, 7, 2, 3},  // Good
    {0.5f, 7, 3, 3},  // High
};

using navbridge::AgentState;
using navbridge::PolyRef;

bool FiniteVec(const glm::vec3& v) {
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

// Distances along paths are measured from above, as the crowd library measures its goal
// distance: heights on the mesh carry up to a cell of noise that would spoil arrival checks.
float Flat(const glm::vec3& a, const glm::vec3& b) {
    return std::hypot(b.x - a.x, b.z - a.z);
}
bool NonNegative(float v) {
    return v >= 0.0f && std::isfinite(v);
}

bool ValidParams(const NavAgentParams& p, float maxRadius) {
    return p.radiusM > 0.0f && p.radiusM <= maxRadius && p.heightM > 0.0f &&
           std::isfinite(p.heightM) && NonNegative(p.maxSpeedMps) &&
           NonNegative(p.maxAccelerationMps2) && NonNegative(p.stoppingDistanceM) &&
           std::uint8_t(p.avoidance) <= std::uint8_t(NavAvoidance::High);
}

// avoid: steer around other agents and walls by velocity sampling. The sampler keeps a radius
// from mesh edges, which already lie a radius from the walls, so it is turned off for the final
// approach: a path end on an edge (every partial path ends on one) could never be reached.
navbridge::AgentParams ToLibrary(const NavAgentParams& p, float speedMps, bool avoid) {
    navbridge::AgentParams a{};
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
        a.obstacleAvoidanceType = std::uint8_t(p.avoidance) - 1;
    }
    return a;
}

bool IsPending(int targetState) {
    return targetState == DT_CROWDAGENT_TARGET_REQUESTING ||
           targetState == DT_CROWDAGENT_TARGET_WAITING_FOR_QUEUE ||
           targetState == DT_CROWDAGENT_TARGET_WAITING_FOR_PATH;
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
    PolyRef destinationRef = 0;
    glm::vec3 lastGoodPosition{0.0f};
};

}  // namespace

struct NavCrowd::Impl {
    std::shared_ptr<WebNavMesh> mesh;  // keeps the mesh alive as long as the crowd
    int crowd = 0;                     // handle in the page's library
    NavCrowdSettings settings;
    std::vector<AgentSlot> slots;
    int count = 0;

    ~Impl() {
        if (crowd) navbridge::CrowdFree(crowd);
    }

    AgentSlot* Find(NavAgentId id) {
        if (id.slot < 0 || std::size_t(id.slot) >= slots.size()) return nullptr;
        AgentSlot& s = slots[std::size_t(id.slot)];
        return s.live && s.generation == id.generation ? &s : nullptr;
    }
    const AgentSlot* Find(NavAgentId id) const { return const_cast<Impl*>(this)->Find(id); }

    AgentState Read(const AgentSlot& s) const {
        AgentState a;
        navbridge::GetAgent(crowd, s.crowdIndex, a);
        return a;
    }

    // Nearest mesh point within the crowd's search box; ref 0 when none.
    PolyRef Snap(glm::vec3 p, glm::vec3& out) const {
        if (!FiniteVec(p)) return 0;
        return navbridge::Nearest(mesh->handle, p, settings.searchHalfExtentsM, out);
    }

    // Tells the library the speed to steer at. Within two radii of the path end the library
    // scales speed down by distance / (2 radius), which on top of the braking here would make
    // the last centimetres crawl; dividing by that factor leaves the braking curve in charge.
    void ApplySpeed(AgentSlot& s, bool force = false) {
        const float speed = std::min(s.params.maxSpeedMps, s.brakeCapMps) / s.endSlowdown;
        const bool avoid = !s.finalApproach;
        if (!force && avoid == s.appliedAvoid &&
            std::abs(speed - s.appliedSpeedMps) <= 1e-4f * (1.0f + speed)) {
            return;
        }
        s.appliedSpeedMps = speed;
        s.appliedAvoid = avoid;
        navbridge::UpdateParameters(crowd, s.crowdIndex, ToLibrary(s.params, speed, avoid));
    }

    void ClearDestination(AgentSlot& s) {
        navbridge::ResetMoveTarget(crowd, s.crowdIndex);
        s.hasDestination = false;
        s.arrived = false;
        s.partial = false;
        s.brakeCapMps = kInfinity;
        s.endSlowdown = 1.0f;
        s.finalApproach = false;
        ApplySpeed(s);
    }

    // Path length still to walk, from the steering corners when they reach the path end.
    // Empty when the end lies beyond them.
    static std::optional<float> RemainingFromCorners(const AgentState& a) {
        if (a.cornerCount == 0) return Flat(a.pos, a.target);
        if (!(a.cornerFlags[a.cornerCount - 1] & DT_STRAIGHTPATH_END)) return std::nullopt;
        return CornerSpan(a);
    }

    // Path length up to the last known corner (a lower bound when that is not the end).
    static float CornerSpan(const AgentState& a) {
        float d = a.cornerCount > 0 ? Flat(a.pos, a.corners[0]) : 0.0f;
        for (int i = 1; i < a.cornerCount; ++i) d += Flat(a.corners[i - 1], a.corners[i]);
        return d;
    }

    void Repair(AgentSlot& s);
    void AfterStep(AgentSlot& s);
};

void NavCrowd::Impl::Repair(AgentSlot& s) {
    Log::Warning("nav crowd: agent state became non-finite; restored its last position");
    glm::vec3 snapped(0.0f);
    const PolyRef ref = Snap(s.lastGoodPosition, snapped);
    navbridge::Teleport(crowd, s.crowdIndex, ref, ref != 0 ? snapped : s.lastGoodPosition);
    ClearDestination(s);
}

void NavCrowd::Impl::AfterStep(AgentSlot& s) {
    const AgentState a = Read(s);
    if (!FiniteVec(a.pos) || !FiniteVec(a.vel) || !FiniteVec(a.dvel)) {
        Repair(s);
        return;
    }
    s.lastGoodPosition = a.pos;
    if (!s.hasDestination || s.arrived || a.targetState != DT_CROWDAGENT_TARGET_VALID) return;

    s.partial = a.lastPoly != s.destinationRef;
    const float stop = std::max(s.params.stoppingDistanceM, kArriveToleranceM);
    const float brakeDistance = s.params.maxAccelerationMps2 > 0.0f
                                    ? s.params.maxSpeedMps * s.params.maxSpeedMps /
                                          (2.0f * kBrakeShare * s.params.maxAccelerationMps2)
                                    : kInfinity;
    std::optional<float> remaining = RemainingFromCorners(a);
    if (!remaining) {
        // The end lies beyond the corners: at least the corners plus a straight line from the
        // last one. Only when even that is short enough to brake for, walk the corridor.
        const glm::vec3 last = a.cornerCount > 0 ? a.corners[a.cornerCount - 1] : a.pos;
        const float lowerBound = CornerSpan(a) + Flat(last, a.target);
        if (lowerBound < stop + brakeDistance)
            remaining = navbridge::RemainingAlongCorridor(crowd, s.crowdIndex);
    }
    s.endSlowdown = 1.0f;
    s.finalApproach = remaining && *remaining < stop + 2.0f * s.params.radiusM + 0.25f;
    if (!remaining) {
        s.brakeCapMps = kInfinity;  // far from the end: full speed
    } else if (*remaining <= stop) {
        navbridge::ResetMoveTarget(crowd, s.crowdIndex);  // brakes from here at max acceleration
        s.arrived = true;
        s.brakeCapMps = kInfinity;
    } else {
        if (a.cornerCount > 0 && (a.cornerFlags[a.cornerCount - 1] & DT_STRAIGHTPATH_END)) {
            const float range = 2.0f * s.params.radiusM;
            const float toEnd = Flat(a.pos, a.corners[a.cornerCount - 1]);
            s.endSlowdown = std::clamp(toEnd / range, 0.05f, 1.0f);
        }
        // Fastest speed from which braking stops at the stopping distance, aimed a tolerance
        // past it so the agent gets there rather than creeping up forever (see the desktop
        // backend for the braking share).
        s.brakeCapMps = std::sqrt(2.0f * kBrakeShare * s.params.maxAccelerationMps2 *
                                  (*remaining - stop + kArriveToleranceM));
    }
    ApplySpeed(s);
}

std::optional<NavCrowd> NavCrowd::Create(const NavMesh& mesh, const NavCrowdSettings& settings) {
    const NavCrowdSettings& c = settings;
    if (!mesh.m_impl || c.maxAgents < 1 || c.maxAgents > 1024 || !(c.maxAgentRadiusM > 0.0f) ||
        !std::isfinite(c.maxAgentRadiusM) || !FiniteVec(c.searchHalfExtentsM) ||
        c.searchHalfExtentsM.x < 0 || c.searchHalfExtentsM.y < 0 || c.searchHalfExtentsM.z < 0 ||
        !(c.maxStepSeconds > 0.0f) || !std::isfinite(c.maxStepSeconds) || c.maxStepsPerUpdate < 1 ||
        c.maxStepsPerUpdate > 64) {
        return std::nullopt;
    }
    auto impl = std::make_unique<Impl>();
    impl->mesh = mesh.m_impl->mesh;
    impl->settings = settings;
    float rows[int(NavAvoidance::High)][4];
    for (int level = 1; level <= int(NavAvoidance::High); ++level) {
        const AvoidanceRow& row = kAvoidance[level];
        rows[level - 1][0] = row.velBias;
        rows[level - 1][1] = row.divs;
        rows[level - 1][2] = row.rings;
        rows[level - 1][3] = row.depth;
    }
    impl->crowd = navbridge::CrowdCreate(impl->mesh->handle, c.maxAgents, c.maxAgentRadiusM, rows,
                                         int(NavAvoidance::High));
    if (!impl->crowd) return std::nullopt;
    impl->slots.resize(std::size_t(c.maxAgents));
    return NavCrowd(std::move(impl));
}

NavCrowd::NavCrowd(std::unique_ptr<Impl> impl) : m_impl(std::move(impl)) {}
NavCrowd::NavCrowd(NavCrowd&& other) noexcept = default;
NavCrowd& NavCrowd::operator=(NavCrowd&& other) noexcept = default;
NavCrowd::~NavCrowd() = default;

std::optional<NavAgentId> NavCrowd::AddAgent(glm::vec3 positionM, const NavAgentParams& params) {
    if (!m_impl || !ValidParams(params, m_impl->settings.maxAgentRadiusM)) return std::nullopt;
    auto free = std::find_if(m_impl->slots.begin(), m_impl->slots.end(),
                             [](const AgentSlot& s) { return !s.live; });
    if (free == m_impl->slots.end()) return std::nullopt;
    glm::vec3 snapped(0.0f);
    if (m_impl->Snap(positionM, snapped) == 0) return std::nullopt;
    const int index =
        navbridge::AddAgent(m_impl->crowd, snapped, ToLibrary(params, params.maxSpeedMps, true));
    if (index < 0) return std::nullopt;

    AgentSlot& s = *free;
    const std::uint32_t generation = s.generation + 1;
    s = AgentSlot{};
    s.live = true;
    s.generation = generation;
    s.crowdIndex = index;
    s.params = params;
    s.appliedSpeedMps = params.maxSpeedMps;
    s.lastGoodPosition = snapped;
    ++m_impl->count;
    return NavAgentId{std::int32_t(free - m_impl->slots.begin()), generation};
}

bool NavCrowd::RemoveAgent(NavAgentId id) {
    AgentSlot* s = m_impl ? m_impl->Find(id) : nullptr;
    if (!s) return false;
    navbridge::RemoveAgent(m_impl->crowd, s->crowdIndex);
    s->live = false;
    s->crowdIndex = -1;
    --m_impl->count;
    return true;
}

bool NavCrowd::SetDestination(NavAgentId id, glm::vec3 destinationM) {
    AgentSlot* s = m_impl ? m_impl->Find(id) : nullptr;
    if (!s) return false;
    glm::vec3 snapped(0.0f);
    const PolyRef ref = m_impl->Snap(destinationM, snapped);
    if (ref == 0 || !navbridge::RequestMoveTarget(m_impl->crowd, s->crowdIndex, ref, snapped))
        return false;
    s->hasDestination = true;
    s->arrived = false;
    s->partial = false;
    s->destination = snapped;
    s->destinationRef = ref;
    s->brakeCapMps = kInfinity;
    s->endSlowdown = 1.0f;
    s->finalApproach = false;
    m_impl->ApplySpeed(*s);
    return true;
}

bool NavCrowd::Stop(NavAgentId id) {
    AgentSlot* s = m_impl ? m_impl->Find(id) : nullptr;
    if (!s) return false;
    m_impl->ClearDestination(*s);
    return true;
}

bool NavCrowd::Reset(NavAgentId id) {
    AgentSlot* s = m_impl ? m_impl->Find(id) : nullptr;
    if (!s) return false;
    m_impl->ClearDestination(*s);
    navbridge::Halt(m_impl->crowd, s->crowdIndex);
    return true;
}

bool NavCrowd::Warp(NavAgentId id, glm::vec3 positionM) {
    AgentSlot* s = m_impl ? m_impl->Find(id) : nullptr;
    if (!s) return false;
    glm::vec3 snapped(0.0f);
    if (m_impl->Snap(positionM, snapped) == 0) return false;
    // Re-adding is the library's one clean way to place an agent: corridor, boundary,
    // neighbours and velocities all start afresh. The freed index guarantees room.
    const glm::vec3 old = m_impl->Read(*s).pos;
    const int crowd = m_impl->crowd;
    navbridge::RemoveAgent(crowd, s->crowdIndex);
    s->brakeCapMps = kInfinity;
    s->endSlowdown = 1.0f;
    s->finalApproach = false;
    s->appliedSpeedMps = s->params.maxSpeedMps;
    s->appliedAvoid = true;
    const navbridge::AgentParams p = ToLibrary(s->params, s->appliedSpeedMps, true);
    int index = navbridge::AddAgent(crowd, snapped, p);
    const bool warped = index >= 0;
    if (!warped) index = navbridge::AddAgent(crowd, old, p);
    if (index < 0) {
        Log::Error("nav crowd: agent lost while warping; it has been removed");
        s->live = false;
        --m_impl->count;
        return false;
    }
    s->crowdIndex = index;
    s->hasDestination = false;
    s->arrived = false;
    s->partial = false;
    s->lastGoodPosition = warped ? snapped : old;
    return warped;
}
bool NavCrowd::SetMaxSpeed(NavAgentId id, float maxSpeedMps) {
    AgentSlot* s = m_impl ? m_impl->Find(id) : nullptr;
    if (!s || !NonNegative(maxSpeedMps)) return false;
    s->params.maxSpeedMps = maxSpeedMps;
    m_impl->ApplySpeed(*s);
    return true;
}

bool NavCrowd::SetMaxAcceleration(NavAgentId id, float maxAccelerationMps2) {
    NavAgentParams p;
    if (const AgentSlot* s = m_impl ? m_impl->Find(id) : nullptr) p = s->params;
    p.maxAccelerationMps2 = maxAccelerationMps2;
    return SetParams(id, p);
}

bool NavCrowd::SetStoppingDistance(NavAgentId id, float stoppingDistanceM) {
    NavAgentParams p;
    if (const AgentSlot* s = m_impl ? m_impl->Find(id) : nullptr) p = s->params;
    p.stoppingDistanceM = stoppingDistanceM;
    return SetParams(id, p);
}

bool NavCrowd::SetParams(NavAgentId id, const NavAgentParams& params) {
    AgentSlot* s = m_impl ? m_impl->Find(id) : nullptr;
    if (!s || !ValidParams(params, m_impl->settings.maxAgentRadiusM)) return false;
    s->params = params;
    m_impl->ApplySpeed(*s, true);
    return true;
}

std::optional<NavAgentState> NavCrowd::GetState(NavAgentId id, bool measureRemaining) const {
    const AgentSlot* s = m_impl ? m_impl->Find(id) : nullptr;
    if (!s) return std::nullopt;
    const AgentState a = m_impl->Read(*s);
    NavAgentState st;
    st.positionM = a.pos;
    st.velocityMps = a.vel;
    st.desiredVelocityMps = a.dvel;
    st.destinationM = s->destination;
    st.hasDestination = s->hasDestination;
    st.arrived = s->arrived;
    st.maxSpeedMps = s->params.maxSpeedMps;
    st.maxAccelerationMps2 = s->params.maxAccelerationMps2;
    st.stoppingDistanceM = s->params.stoppingDistanceM;
    st.nextCornerM = st.positionM;
    if (!s->hasDestination || s->arrived) return st;

    st.pathPending = IsPending(a.targetState);
    st.hasPath = a.targetState == DT_CROWDAGENT_TARGET_VALID;
    st.pathPartial = st.hasPath && s->partial;
    if (a.cornerCount > 0 && (st.hasPath || st.pathPending)) st.nextCornerM = a.corners[0];
    if (measureRemaining) {
        st.remainingDistanceM =
            st.hasPath ? navbridge::RemainingAlongCorridor(m_impl->crowd, s->crowdIndex)
                       : Flat(a.pos, s->destination);
    }
    return st;
}

bool NavCrowd::Contains(NavAgentId id) const {
    return m_impl && m_impl->Find(id) != nullptr;
}

int NavCrowd::AgentCount() const {
    return m_impl ? m_impl->count : 0;
}

void NavCrowd::Update(float dtSeconds) {
    if (!m_impl || !(dtSeconds > 0.0f) || !std::isfinite(dtSeconds)) return;
    const NavCrowdSettings& c = m_impl->settings;
    const int steps =
        int(std::clamp(std::ceil(dtSeconds / c.maxStepSeconds), 1.0f, float(c.maxStepsPerUpdate)));
    const float step = std::min(dtSeconds / float(steps), c.maxStepSeconds);
    for (int i = 0; i < steps; ++i) {
        navbridge::Update(m_impl->crowd, step);
        for (AgentSlot& s : m_impl->slots) {
            if (s.live) m_impl->AfterStep(s);
        }
    }
}

}  // namespace ph
