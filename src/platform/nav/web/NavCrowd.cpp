// NavCrowd.cpp (browser) -- agents over the page's crowd library (the same DetourCrowd, reached
// through the bridge); the rules are the shared ones of NavCrowdLogic. Each step reads every
// agent's state once.
#include "platform/nav/NavCrowd.h"

#include <DetourCrowd.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

#include <glm/geometric.hpp>

#include "platform/core/Log.h"
#include "platform/nav/NavCrowdLogic.h"
#include "platform/nav/web/NavMeshImpl.h"

namespace ph {
namespace {

using namespace navcrowd;
using navbridge::AgentState;
using navbridge::PolyRef;

// Distances along paths are measured from above, as the crowd library measures its goal
// distance: heights on the mesh carry up to a cell of noise that would spoil arrival checks.
float Flat(const glm::vec3& a, const glm::vec3& b) {
    return std::hypot(b.x - a.x, b.z - a.z);
}

navbridge::AgentParams LibraryParams(const NavAgentParams& p, float speedMps, bool avoid) {
    return ToLibrary<navbridge::AgentParams>(p, speedMps, avoid);
}

}  // namespace

struct NavCrowd::Impl : CrowdCore {
    std::shared_ptr<WebNavMesh> mesh;  // keeps the mesh alive as long as the crowd
    int crowd = 0;                     // handle in the page's library

    ~Impl() {
        if (crowd) navbridge::CrowdFree(crowd);
    }

    AgentSlot* Find(NavAgentId id) { return table.Find(id); }
    const AgentSlot* Find(NavAgentId id) const { return table.Find(id); }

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

    void SendSteering(AgentSlot& s, float speedMps, bool avoid) override {
        navbridge::UpdateParameters(crowd, s.crowdIndex, LibraryParams(s.params, speedMps, avoid));
    }
    void ResetMoveTarget(AgentSlot& s) override { navbridge::ResetMoveTarget(crowd, s.crowdIndex); }
    void Halt(AgentSlot& s) override { navbridge::Halt(crowd, s.crowdIndex); }
    void RemoveFromLibrary(AgentSlot& s) override { navbridge::RemoveAgent(crowd, s.crowdIndex); }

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
    StepReading r;
    r.remainingFromCorners = RemainingFromCorners(a);
    if (!r.remainingFromCorners) {
        // The end lies beyond the corners: at least the corners plus a straight line from the
        // last one.
        const glm::vec3 last = a.cornerCount > 0 ? a.corners[a.cornerCount - 1] : a.pos;
        r.lowerBound = CornerSpan(a) + Flat(last, a.target);
    }
    if (a.cornerCount > 0 && (a.cornerFlags[a.cornerCount - 1] & DT_STRAIGHTPATH_END))
        r.toEndCorner = Flat(a.pos, a.corners[a.cornerCount - 1]);
    if (PlanBraking(s, r, [&] { return navbridge::RemainingAlongCorridor(crowd, s.crowdIndex); }))
        navbridge::ResetMoveTarget(crowd, s.crowdIndex);  // brakes from here at max acceleration
    ApplySpeed(s);
}

std::optional<NavCrowd> NavCrowd::Create(const NavMesh& mesh, const NavCrowdSettings& settings) {
    const NavCrowdSettings& c = settings;
    if (!mesh.m_impl || !ValidSettings(c)) return std::nullopt;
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
    impl->table.slots.resize(std::size_t(c.maxAgents));
    return NavCrowd(std::move(impl));
}

NavCrowd::NavCrowd(std::unique_ptr<Impl> impl) : m_impl(std::move(impl)) {}
NavCrowd::NavCrowd(NavCrowd&& other) noexcept = default;
NavCrowd& NavCrowd::operator=(NavCrowd&& other) noexcept = default;
NavCrowd::~NavCrowd() = default;

navcrowd::CrowdCore* NavCrowd::Core() const {
    return m_impl.get();
}

std::optional<NavAgentId> NavCrowd::AddAgent(glm::vec3 positionM, const NavAgentParams& params) {
    if (!m_impl || !ValidParams(params, m_impl->settings.maxAgentRadiusM)) return std::nullopt;
    AgentSlot* free = m_impl->table.FreeSlot();
    if (!free) return std::nullopt;
    glm::vec3 snapped(0.0f);
    if (m_impl->Snap(positionM, snapped) == 0) return std::nullopt;
    const int index = navbridge::AddAgent(m_impl->crowd, snapped,
                                          LibraryParams(params, params.maxSpeedMps, true));
    if (index < 0) return std::nullopt;
    return m_impl->table.Occupy(*free, index, params, snapped);
}

bool NavCrowd::SetDestination(NavAgentId id, glm::vec3 destinationM) {
    AgentSlot* s = m_impl ? m_impl->Find(id) : nullptr;
    if (!s) return false;
    glm::vec3 snapped(0.0f);
    const PolyRef ref = m_impl->Snap(destinationM, snapped);
    if (ref == 0 || !navbridge::RequestMoveTarget(m_impl->crowd, s->crowdIndex, ref, snapped))
        return false;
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
    const glm::vec3 old = m_impl->Read(*s).pos;
    const int crowd = m_impl->crowd;
    navbridge::RemoveAgent(crowd, s->crowdIndex);
    BeginWarp(*s);
    const navbridge::AgentParams p = LibraryParams(s->params, s->appliedSpeedMps, true);
    int index = navbridge::AddAgent(crowd, snapped, p);
    const bool warped = index >= 0;
    if (!warped) index = navbridge::AddAgent(crowd, old, p);
    if (index < 0) {
        Log::Error("nav crowd: agent lost while warping; it has been removed");
        m_impl->table.Release(*s);
        return false;
    }
    FinishWarp(*s, index, warped ? snapped : old);
    return warped;
}

std::optional<NavAgentState> NavCrowd::GetState(NavAgentId id, bool measureRemaining) const {
    const AgentSlot* s = m_impl ? m_impl->Find(id) : nullptr;
    if (!s) return std::nullopt;
    const AgentState a = m_impl->Read(*s);
    NavAgentState st = BaseState(*s, a.pos, a.vel, a.dvel);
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

void NavCrowd::Update(float dtSeconds) {
    if (!m_impl || !(dtSeconds > 0.0f) || !std::isfinite(dtSeconds)) return;
    float step = 0.0f;
    const int steps = StepCount(m_impl->settings, dtSeconds, step);
    for (int i = 0; i < steps; ++i) {
        navbridge::Update(m_impl->crowd, step);
        for (AgentSlot& s : m_impl->table.slots) {
            if (s.live) m_impl->AfterStep(s);
        }
    }
}

}  // namespace ph
