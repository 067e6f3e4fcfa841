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
#include "platform/nav/NavCrowdLogic.h"
#include "platform/nav/runtime/NavMeshImpl.h"

namespace ph {
namespace {

using namespace navcrowd;

// Runs agents on a loaded mesh by pairing each table slot with an agent index in the crowd
// library. Positions from the caller are snapped to the mesh, handed to the library and then
// recorded in the slot. Update splits the frame time into steps; after each one AfterStep reads
// the live agents back, restores broken state, and decides on arrival, braking and speed. The
// CrowdCore base reaches the library through the overrides in Impl. A crowd that was moved from
// has no Impl, so the public calls test for it and then do nothing or return an empty result.
struct CrowdDeleter {
    void operator()(dtCrowd* crowd) const { dtFreeCrowd(crowd); }
};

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

// Filter type 0 matches the filter Snap searches with, so a polygon found by Snap is judged by the
// same rules when the agent plans its path.
dtCrowdAgentParams LibraryParams(const NavAgentParams& p, float speedMps, bool avoid) {
    dtCrowdAgentParams a = ToLibrary<dtCrowdAgentParams>(p, speedMps, avoid);
    a.queryFilterType = 0;
    return a;
}

}  // namespace

struct NavCrowd::Impl : CrowdCore {
    std::shared_ptr<dtNavMesh> mesh;  // keeps the mesh data alive as long as the crowd
    // Declared after mesh so that it is destroyed first, while the mesh its queries point into
    // still exists.
    std::unique_ptr<dtCrowd, CrowdDeleter> crowd;

    AgentSlot* Find(NavAgentId id) { return table.Find(id); }
    const AgentSlot* Find(NavAgentId id) const { return table.Find(id); }

    // Needs a slot with a valid crowd index: the library gives null for an index out of range. The
    // reference points at the library's own agent, so changes count from the next step on.
    dtCrowdAgent& Agent(const AgentSlot& s) { return *crowd->getEditableAgent(s.crowdIndex); }

    // Nearest mesh point within the crowd's search box; ref 0 when none.
    dtPolyRef Snap(glm::vec3 p, glm::vec3& out) const {
        if (!FiniteVec(p)) return 0;
        dtPolyRef ref = 0;
        // The status is not checked because ref stays 0 when the search fails or finds nothing;
        // out must not be used then.
        crowd->getNavMeshQuery()->findNearestPoly(NavPtr(p), NavPtr(settings.searchHalfExtentsM),
                                                  crowd->getFilter(0), &ref, NavPtr(out));
        return ref;
    }

    // The library takes a whole parameter set, so the agent's stored params are sent again with
    // just speed and avoidance replaced.
    void SendSteering(AgentSlot& s, float speedMps, bool avoid) override {
        const dtCrowdAgentParams p = LibraryParams(s.params, speedMps, avoid);
        crowd->updateAgentParameters(s.crowdIndex, &p);
    }
    void ResetMoveTarget(AgentSlot& s) override { crowd->resetMoveTarget(s.crowdIndex); }
    void Halt(AgentSlot& s) override { Halt(Agent(s)); }
    void RemoveFromLibrary(AgentSlot& s) override { crowd->removeAgent(s.crowdIndex); }

    // Clears the actual, the avoidance-adjusted and the desired velocity, so the agent stops at
    // once without a braking phase. The move target is left alone; while one is set, the library
    // steers again in the next step.
    static void Halt(dtCrowdAgent& a) {
        dtVset(a.vel, 0, 0, 0);
        dtVset(a.nvel, 0, 0, 0);
        dtVset(a.dvel, 0, 0, 0);
        a.desiredSpeed = 0.0f;
    }

    // Path length still to walk, from the steering corners when they reach the path end.
    // Empty when the end lies beyond them.
    static std::optional<float> RemainingFromCorners(const dtCrowdAgent& a) {
        // The library drops corners lying right at the agent, so an agent standing at the end has
        // none left and the straight distance is enough.
        if (a.ncorners == 0) return Flat(a.npos, a.corridor.getTarget());
        // The library looks only a few corners ahead, so on a winding path the last known corner
        // need not be the end.
        if (!(a.cornerFlags[a.ncorners - 1] & DT_STRAIGHTPATH_END)) return std::nullopt;
        return CornerSpan(a);
    }

    // Path length up to the last known corner (a lower bound when that is not the end).
    static float CornerSpan(const dtCrowdAgent& a) {
        // With the agent at (0, 0), corners at (3, 0) and (3, 4) give 3 + 4 = 7.
        float d = a.ncorners > 0 ? Flat(a.npos, a.cornerVerts) : 0.0f;
        for (int i = 1; i < a.ncorners; ++i)
            d += Flat(&a.cornerVerts[3 * (i - 1)], &a.cornerVerts[3 * i]);
        return d;
    }

    // Path length from the agent along its whole corridor to the corridor's end.
    float RemainingAlongCorridor(const dtCrowdAgent& a) const {
        const int n = a.corridor.getPathCount();
        if (n <= 0) return 0.0f;
        // A path through n polygons crosses n - 1 shared edges and can turn at each one; with
        // start and end that makes n + 1 points, so n + 2 entries hold the whole path.
        std::vector<float> points(3 * std::size_t(n + 2));
        int count = 0;
        crowd->getNavMeshQuery()->findStraightPath(a.npos, a.corridor.getTarget(),
                                                   a.corridor.getPath(), n, points.data(), nullptr,
                                                   nullptr, &count, n + 2, 0);
        float d = 0.0f;
        // The first returned point is the start itself, so it adds next to nothing to the sum.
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

// Puts the agent back at its last finite position, standing still and without a destination; the
// caller has to set a new one.
void NavCrowd::Impl::Repair(AgentSlot& s, dtCrowdAgent& a) {
    Log::Warning("nav crowd: agent state became non-finite; restored its last position");
    glm::vec3 snapped(0.0f);
    const dtPolyRef ref = Snap(s.lastGoodPosition, snapped);
    // Without a mesh point nearby the corridor stays as it is and the raw last position is used.
    if (ref != 0) a.corridor.reset(ref, NavPtr(snapped));
    dtVcopy(a.npos, ref != 0 ? NavPtr(snapped) : NavPtr(s.lastGoodPosition));
    Halt(a);
    // The cached walls were collected around the broken position; the reset makes the library
    // collect them again.
    a.boundary.reset();
    ClearDestination(s);
}

void NavCrowd::Impl::AfterStep(AgentSlot& s) {
    dtCrowdAgent& a = Agent(s);
    // This check comes before anything is stored, so lastGoodPosition takes only finite values and
    // Repair can rely on it.
    if (!FiniteFloats3(a.npos) || !FiniteFloats3(a.vel) || !FiniteFloats3(a.nvel) ||
        !FiniteFloats3(a.dvel)) {
        Repair(s, a);
        return;
    }
    s.lastGoodPosition = Vec(a.npos);
    // The corridor describes the trip only once the request has become a valid path, so a pending
    // one is left for a later step.
    if (!s.hasDestination || s.arrived || a.targetState != DT_CROWDAGENT_TARGET_VALID) return;

    // A corridor ending on another polygon than the requested one stops short of the destination.
    // It is compared after every step because the library may replan on the way.
    s.partial = a.corridor.getLastPoly() != s.destinationRef;
    StepReading r;
    r.remainingFromCorners = RemainingFromCorners(a);
    if (!r.remainingFromCorners) {
        // The end lies beyond the corners: at least the corners plus a straight line from the
        // last one.
        const float* last = a.ncorners > 0 ? &a.cornerVerts[3 * (a.ncorners - 1)] : a.npos;
        r.lowerBound = CornerSpan(a) + Flat(last, a.corridor.getTarget());
    }
    if (a.ncorners > 0 && (a.cornerFlags[a.ncorners - 1] & DT_STRAIGHTPATH_END))
        r.toEndCorner = Flat(a.npos, &a.cornerVerts[3 * (a.ncorners - 1)]);
    // The full corridor length needs a path query and an allocation, so it is passed as a callback
    // to be run on demand.
    if (PlanBraking(s, r, [&] { return RemainingAlongCorridor(a); }))
        crowd->resetMoveTarget(s.crowdIndex);  // brakes from here at max acceleration
    ApplySpeed(s);
}

std::optional<NavCrowd> NavCrowd::Create(const NavMesh& mesh, const NavCrowdSettings& settings) {
    const NavCrowdSettings& c = settings;
    if (!mesh.m_impl || !ValidSettings(c)) return std::nullopt;
    auto impl = std::make_unique<Impl>();
    // Shares ownership of the mesh, so the NavMesh may be destroyed before the crowd.
    impl->mesh = mesh.m_impl->mesh;
    impl->settings = settings;
    impl->crowd.reset(dtAllocCrowd());
    if (!impl->crowd || !impl->crowd->init(c.maxAgents, c.maxAgentRadiusM, impl->mesh.get())) {
        return std::nullopt;
    }
    // This must be a copy: the first pass of the loop overwrites library entry 0. Fields not set
    // below keep the library's defaults.
    dtObstacleAvoidanceParams base = *impl->crowd->getObstacleAvoidanceParams(0);
    // Level 0 has no library entry; level 1 goes to entry 0, level 2 to entry 1 and so on.
    for (int level = 1; level <= int(NavAvoidance::High); ++level) {
        const AvoidanceRow& row = kAvoidance[level];
        base.velBias = row.velBias;
        base.adaptiveDivs = row.divs;
        base.adaptiveRings = row.rings;
        base.adaptiveDepth = row.depth;
        impl->crowd->setObstacleAvoidanceParams(level - 1, &base);
    }
    impl->table.slots.resize(std::size_t(c.maxAgents));
    return NavCrowd(std::move(impl));
}

NavCrowd::NavCrowd(std::unique_ptr<Impl> impl) : m_impl(std::move(impl)) {}
// Defaulted here and not in the header because destroying the Impl pointer needs the complete
// type.
NavCrowd::NavCrowd(NavCrowd&& other) noexcept = default;
NavCrowd& NavCrowd::operator=(NavCrowd&& other) noexcept = default;
NavCrowd::~NavCrowd() = default;

navcrowd::CrowdCore* NavCrowd::Core() const {
    return m_impl.get();
}

std::optional<NavAgentId> NavCrowd::AddAgent(glm::vec3 positionM, const NavAgentParams& params) {
    if (!m_impl || !ValidParams(params, m_impl->settings.maxAgentRadiusM)) return std::nullopt;
    // The slot is found before the library is asked, so a full table cannot leave an agent behind
    // that no id refers to.
    AgentSlot* free = m_impl->table.FreeSlot();
    if (!free) return std::nullopt;
    glm::vec3 snapped(0.0f);
    if (m_impl->Snap(positionM, snapped) == 0) return std::nullopt;
    const dtCrowdAgentParams p = LibraryParams(params, params.maxSpeedMps, true);
    const int index = m_impl->crowd->addAgent(NavPtr(snapped), &p);
    if (index < 0) return std::nullopt;
    return m_impl->table.Occupy(*free, index, params, snapped);
}

bool NavCrowd::SetDestination(NavAgentId id, glm::vec3 destinationM) {
    AgentSlot* s = m_impl ? m_impl->Find(id) : nullptr;
    if (!s) return false;
    glm::vec3 snapped(0.0f);
    const dtPolyRef ref = m_impl->Snap(destinationM, snapped);
    if (ref == 0 || !m_impl->crowd->requestMoveTarget(s->crowdIndex, ref, NavPtr(snapped))) {
        return false;
    }
    // Qualified because the member of the same name hides the free function. The slot changes only
    // after the library accepted the request, so a failed call leaves an earlier destination in
    // place.
    navcrowd::SetDestination(*s, snapped, ref);
    m_impl->ApplySpeed(*s);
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
    // Has to run before the parameters are built, which read appliedSpeedMps from the slot.
    BeginWarp(*s);
    const dtCrowdAgentParams p = LibraryParams(s->params, s->appliedSpeedMps, true);
    int index = crowd.addAgent(NavPtr(snapped), &p);
    const bool warped = index >= 0;
    if (!warped) index = crowd.addAgent(NavPtr(old), &p);
    if (index < 0) {
        // Cannot happen while the library keeps its freed slot; never leave a dangling index.
        Log::Error("nav crowd: agent lost while warping; it has been removed");
        m_impl->table.Release(*s);
        return false;
    }
    // The library may hand out another index than before; the slot takes the new one and the
    // caller's id keeps working.
    FinishWarp(*s, index, warped ? snapped : old);
    return warped;
}

std::optional<NavAgentState> NavCrowd::GetState(NavAgentId id, bool measureRemaining) const {
    const AgentSlot* s = m_impl ? m_impl->Find(id) : nullptr;
    if (!s) return std::nullopt;
    const dtCrowdAgent& a = *m_impl->crowd->getAgent(s->crowdIndex);
    NavAgentState st = BaseState(*s, Vec(a.npos), Vec(a.vel), Vec(a.dvel));
    if (!s->hasDestination || s->arrived) return st;

    st.pathPending = IsPending(a.targetState);
    st.hasPath = a.targetState == DT_CROWDAGENT_TARGET_VALID;
    st.pathPartial = st.hasPath && s->partial;
    if (a.ncorners > 0 && (st.hasPath || st.pathPending)) st.nextCornerM = Vec(a.cornerVerts);
    // Optional because measuring runs a path query. While the path is pending the straight
    // distance stands in: a goal 10 m away behind a wall reads 10 until the path is there, then
    // the longer way round.
    if (measureRemaining) {
        st.remainingDistanceM =
            st.hasPath ? m_impl->RemainingAlongCorridor(a) : Flat(a.npos, NavPtr(s->destination));
    }
    return st;
}

void NavCrowd::Update(float dtSeconds) {
    // Written as a negated comparison so that NaN is rejected together with zero and negative
    // times.
    if (!m_impl || !(dtSeconds > 0.0f) || !std::isfinite(dtSeconds)) return;
    float step = 0.0f;
    const int steps = StepCount(m_impl->settings, dtSeconds, step);
    for (int i = 0; i < steps; ++i) {
        m_impl->crowd->update(step, nullptr);
        // Runs after every step and not once per frame, so braking is decided on fresh positions
        // even when a long frame is split.
        for (AgentSlot& s : m_impl->table.slots) {
            if (s.live) m_impl->AfterStep(s);
        }
    }
}

}  // namespace ph
