// NavCrowd.cpp -- agents over the crowd library: ids, snapping, arrival and braking, guards.
#include "platform/nav/NavCrowd.h"

#include <DetourCommon.h>
#include <DetourCrowd.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

#include <glm/geometric.hpp>

#include "platform/core/Log.h"
#include "platform/nav/runtime/NavMeshImpl.h"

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

struct CrowdDeleter {
    void operator()(dtCrowd* crowd) const { dtFreeCrowd(crowd); }
};

bool FiniteVec(const glm::vec3& v) {
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}
bool FiniteFloats3(const float* v) {
    return std::isfinite(v[0]) && std::isfinite(v[1]) && std::isfinite(v[2]);
}
glm::vec3 Vec(const float* v) {
    return glm::vec3(v[0], v[1], v[2]);
}
// Distances along paths are measured from above, as the crowd library measures its goal
// distance: heights on the mesh carry up to a cell of noise that would spoil arrival checks.
float Flat(const float* a, const float* b) {
    return dtVdist2D(a, b);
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
dtCrowdAgentParams ToLibrary(const NavAgentParams& p, float speedMps, bool avoid) {
    dtCrowdAgentParams a{};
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
    a.queryFilterType = 0;
    return a;
}

bool IsPending(unsigned char targetState) {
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
    dtPolyRef destinationRef = 0;
    glm::vec3 lastGoodPosition{0.0f};
};

}  // namespace

struct NavCrowd::Impl {
    std::shared_ptr<dtNavMesh> mesh;  // keeps the mesh data alive as long as the crowd
    std::unique_ptr<dtCrowd, CrowdDeleter> crowd;
    NavCrowdSettings settings;
    std::vector<AgentSlot> slots;
    int count = 0;

    AgentSlot* Find(NavAgentId id) {
        if (id.slot < 0 || std::size_t(id.slot) >= slots.size()) return nullptr;
        AgentSlot& s = slots[std::size_t(id.slot)];
        return s.live && s.generation == id.generation ? &s : nullptr;
    }
    const AgentSlot* Find(NavAgentId id) const { return const_cast<Impl*>(this)->Find(id); }

    dtCrowdAgent& Agent(const AgentSlot& s) { return *crowd->getEditableAgent(s.crowdIndex); }

    // Nearest mesh point within the crowd's search box; ref 0 when none.
    dtPolyRef Snap(glm::vec3 p, glm::vec3& out) const {
        if (!FiniteVec(p)) return 0;
        dtPolyRef ref = 0;
        crowd->getNavMeshQuery()->findNearestPoly(NavPtr(p), NavPtr(settings.searchHalfExtentsM),
                                                  crowd->getFilter(0), &ref, NavPtr(out));
        return ref;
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
        const dtCrowdAgentParams p = ToLibrary(s.params, speed, avoid);
        crowd->updateAgentParameters(s.crowdIndex, &p);
    }

    void ClearDestination(AgentSlot& s) {
        crowd->resetMoveTarget(s.crowdIndex);
        s.hasDestination = false;
        s.arrived = false;
        s.partial = false;
        s.brakeCapMps = kInfinity;
        s.endSlowdown = 1.0f;
        s.finalApproach = false;
        ApplySpeed(s);
    }

    static void Halt(dtCrowdAgent& a) {
        dtVset(a.vel, 0, 0, 0);
        dtVset(a.nvel, 0, 0, 0);
        dtVset(a.dvel, 0, 0, 0);
        a.desiredSpeed = 0.0f;
    }

    // Path length still to walk, from the steering corners when they reach the path end.
    // Empty when the end lies beyond them.
    static std::optional<float> RemainingFromCorners(const dtCrowdAgent& a) {
        if (a.ncorners == 0) return Flat(a.npos, a.corridor.getTarget());
        if (!(a.cornerFlags[a.ncorners - 1] & DT_STRAIGHTPATH_END)) return std::nullopt;
        return CornerSpan(a);
    }

    // Path length up to the last known corner (a lower bound when that is not the end).
    static float CornerSpan(const dtCrowdAgent& a) {
        float d = a.ncorners > 0 ? Flat(a.npos, a.cornerVerts) : 0.0f;
        for (int i = 1; i < a.ncorners; ++i)
            d += Flat(&a.cornerVerts[3 * (i - 1)], &a.cornerVerts[3 * i]);
        return d;
    }

    // Path length from the agent along its whole corridor to the corridor's end.
    float RemainingAlongCorridor(const dtCrowdAgent& a) const {
        const int n = a.corridor.getPathCount();
        if (n <= 0) return 0.0f;
        std::vector<float> points(3 * std::size_t(n + 2));
        int count = 0;
        crowd->getNavMeshQuery()->findStraightPath(a.npos, a.corridor.getTarget(),
                                                   a.corridor.getPath(), n, points.data(), nullptr,
                                                   nullptr, &count, n + 2, 0);
        float d = 0.0f;
        const float* prev = a.npos;
        for (int i = 0; i < count; ++i) {
            d += Flat(prev, &points[3 * std::size_t(i)]);
            prev = &points[3 * std::size_t(i)];
        }
        return d;
    }

    void Repair(AgentSlot& s, dtCrowdAgent& a);
    void AfterStep(AgentSlot& s);
};

void NavCrowd::Impl::Repair(AgentSlot& s, dtCrowdAgent& a) {
    Log::Warning("nav crowd: agent state became non-finite; restored its last position");
    glm::vec3 snapped(0.0f);
    const dtPolyRef ref = Snap(s.lastGoodPosition, snapped);
    if (ref != 0) a.corridor.reset(ref, NavPtr(snapped));
    dtVcopy(a.npos, ref != 0 ? NavPtr(snapped) : NavPtr(s.lastGoodPosition));
    Halt(a);
    a.boundary.reset();
    ClearDestination(s);
}

void NavCrowd::Impl::AfterStep(AgentSlot& s) {
    dtCrowdAgent& a = Agent(s);
    if (!FiniteFloats3(a.npos) || !FiniteFloats3(a.vel) || !FiniteFloats3(a.nvel) ||
        !FiniteFloats3(a.dvel)) {
        Repair(s, a);
        return;
    }
    s.lastGoodPosition = Vec(a.npos);
    if (!s.hasDestination || s.arrived || a.targetState != DT_CROWDAGENT_TARGET_VALID) return;

    s.partial = a.corridor.getLastPoly() != s.destinationRef;
    const float stop = std::max(s.params.stoppingDistanceM, kArriveToleranceM);
    const float brakeDistance = s.params.maxAccelerationMps2 > 0.0f
                                    ? s.params.maxSpeedMps * s.params.maxSpeedMps /
                                          (2.0f * kBrakeShare * s.params.maxAccelerationMps2)
                                    : kInfinity;
    std::optional<float> remaining = RemainingFromCorners(a);
    if (!remaining) {
        // The end lies beyond the corners: at least the corners plus a straight line from the
        // last one. Only when even that is short enough to brake for, walk the corridor.
        const float* last = a.ncorners > 0 ? &a.cornerVerts[3 * (a.ncorners - 1)] : a.npos;
        const float lowerBound = CornerSpan(a) + Flat(last, a.corridor.getTarget());
        if (lowerBound < stop + brakeDistance) remaining = RemainingAlongCorridor(a);
    }
    s.endSlowdown = 1.0f;
    s.finalApproach = remaining && *remaining < stop + 2.0f * s.params.radiusM + 0.25f;
    if (!remaining) {
        s.brakeCapMps = kInfinity;  // far from the end: full speed
    } else if (*remaining <= stop) {
        crowd->resetMoveTarget(s.crowdIndex);  // brakes from here at max acceleration
        s.arrived = true;
        s.brakeCapMps = kInfinity;
    } else {
        if (a.ncorners > 0 && (a.cornerFlags[a.ncorners - 1] & DT_STRAIGHTPATH_END)) {
            const float range = 2.0f * s.params.radiusM;
            const float toEnd = Flat(a.npos, &a.cornerVerts[3 * (a.ncorners - 1)]);
            s.endSlowdown = std::clamp(toEnd / range, 0.05f, 1.0f);
        }
        // Fastest speed from which braking stops at the stopping distance, aimed a tolerance
        // past it so the agent gets there rather than creeping up forever. The curve assumes
        // kBrakeShare of the max acceleration so that, updated once a step, it lags no more
        // than the acceleration limit allows.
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
    impl->crowd.reset(dtAllocCrowd());
    if (!impl->crowd || !impl->crowd->init(c.maxAgents, c.maxAgentRadiusM, impl->mesh.get())) {
        return std::nullopt;
    }
    dtObstacleAvoidanceParams base = *impl->crowd->getObstacleAvoidanceParams(0);
    for (int level = 1; level <= int(NavAvoidance::High); ++level) {
        const AvoidanceRow& row = kAvoidance[level];
        base.velBias = row.velBias;
        base.adaptiveDivs = row.divs;
        base.adaptiveRings = row.rings;
        base.adaptiveDepth = row.depth;
        impl->crowd->setObstacleAvoidanceParams(level - 1, &base);
    }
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
    const dtCrowdAgentParams p = ToLibrary(params, params.maxSpeedMps, true);
    const int index = m_impl->crowd->addAgent(NavPtr(snapped), &p);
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
    m_impl->crowd->removeAgent(s->crowdIndex);
    s->live = false;
    s->crowdIndex = -1;
    --m_impl->count;
    return true;
}

bool NavCrowd::SetDestination(NavAgentId id, glm::vec3 destinationM) {
    AgentSlot* s = m_impl ? m_impl->Find(id) : nullptr;
    if (!s) return false;
    glm::vec3 snapped(0.0f);
    const dtPolyRef ref = m_impl->Snap(destinationM, snapped);
    if (ref == 0 || !m_impl->crowd->requestMoveTarget(s->crowdIndex, ref, NavPtr(snapped))) {
        return false;
    }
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
    Impl::Halt(m_impl->Agent(*s));
    return true;
}

bool NavCrowd::Warp(NavAgentId id, glm::vec3 positionM) {
    AgentSlot* s = m_impl ? m_impl->Find(id) : nullptr;
    if (!s) return false;
    glm::vec3 snapped(0.0f);
    if (m_impl->Snap(positionM, snapped) == 0) return false;
    // Re-adding is the library's one clean way to place an agent: corridor, boundary,
    // neighbours and velocities all start afresh. The freed index guarantees room.
    const glm::vec3 old = Vec(m_impl->Agent(*s).npos);
    dtCrowd& crowd = *m_impl->crowd;
    crowd.removeAgent(s->crowdIndex);
    s->brakeCapMps = kInfinity;
    s->endSlowdown = 1.0f;
    s->finalApproach = false;
    s->appliedSpeedMps = s->params.maxSpeedMps;
    s->appliedAvoid = true;
    const dtCrowdAgentParams p = ToLibrary(s->params, s->appliedSpeedMps, true);
    int index = crowd.addAgent(NavPtr(snapped), &p);
    const bool warped = index >= 0;
    if (!warped) index = crowd.addAgent(NavPtr(old), &p);
    if (index < 0) {
        // Cannot happen while the library keeps its freed slot; never leave a dangling index.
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
    const dtCrowdAgent& a = *m_impl->crowd->getAgent(s->crowdIndex);
    NavAgentState st;
    st.positionM = Vec(a.npos);
    st.velocityMps = Vec(a.vel);
    st.desiredVelocityMps = Vec(a.dvel);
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
    if (a.ncorners > 0 && (st.hasPath || st.pathPending)) st.nextCornerM = Vec(a.cornerVerts);
    if (measureRemaining) {
        st.remainingDistanceM =
            st.hasPath ? m_impl->RemainingAlongCorridor(a) : Flat(a.npos, NavPtr(s->destination));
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
        m_impl->crowd->update(step, nullptr);
        for (AgentSlot& s : m_impl->slots) {
            if (s.live) m_impl->AfterStep(s);
        }
    }
}

}  // namespace ph
