// NavCrowdLogic.cpp -- the crowd rules both run-time backends share: checks, slots, braking.
#include "platform/nav/NavCrowdLogic.h"

#include <algorithm>
#include <cmath>

namespace ph::navcrowd {

bool FiniteVec(const glm::vec3& v) {
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

// NaN fails the comparison, and isfinite then rules out positive infinity.
bool NonNegative(float v) {
    return v >= 0.0f && std::isfinite(v);
}

bool ValidParams(const NavAgentParams& p, float maxRadius) {
    return p.radiusM > 0.0f && p.radiusM <= maxRadius && p.heightM > 0.0f &&
           std::isfinite(p.heightM) && NonNegative(p.maxSpeedMps) &&
           NonNegative(p.maxAccelerationMps2) && NonNegative(p.stoppingDistanceM) &&
           std::uint8_t(p.avoidance) <= std::uint8_t(NavAvoidance::High);
}

bool ValidSettings(const NavCrowdSettings& c) {
    return c.maxAgents >= 1 && c.maxAgents <= 1024 && c.maxAgentRadiusM > 0.0f &&
           std::isfinite(c.maxAgentRadiusM) && FiniteVec(c.searchHalfExtentsM) &&
           c.searchHalfExtentsM.x >= 0 && c.searchHalfExtentsM.y >= 0 &&
           c.searchHalfExtentsM.z >= 0 && c.maxStepSeconds > 0.0f &&
           std::isfinite(c.maxStepSeconds) && c.maxStepsPerUpdate >= 1 && c.maxStepsPerUpdate <= 64;
}

bool IsPending(int targetState) {
    return targetState == DT_CROWDAGENT_TARGET_REQUESTING ||
           targetState == DT_CROWDAGENT_TARGET_WAITING_FOR_QUEUE ||
           targetState == DT_CROWDAGENT_TARGET_WAITING_FOR_PATH;
}

// After slot 3 at generation 1 is released and taken again at generation 2, the old id still
// points at a live slot, but its generation no longer matches.
AgentSlot* SlotTable::Find(NavAgentId id) {
    if (id.slot < 0 || std::size_t(id.slot) >= slots.size()) return nullptr;
    AgentSlot& s = slots[std::size_t(id.slot)];
    return s.live && s.generation == id.generation ? &s : nullptr;
}

const AgentSlot* SlotTable::Find(NavAgentId id) const {
    return const_cast<SlotTable*>(this)->Find(id);
}

AgentSlot* SlotTable::FreeSlot() {
    auto free =
        std::find_if(slots.begin(), slots.end(), [](const AgentSlot& s) { return !s.live; });
    return free == slots.end() ? nullptr : &*free;
}

NavAgentId SlotTable::Occupy(AgentSlot& slot, int index, const NavAgentParams& params,
                             glm::vec3 at) {
    // Saved before the slot is overwritten with defaults, which would put the generation back to
    // 0. A fresh slot's first agent gets generation 1.
    const std::uint32_t generation = slot.generation + 1;
    slot = AgentSlot{};
    slot.live = true;
    slot.generation = generation;
    slot.crowdIndex = index;
    slot.params = params;
    // Counts full speed as already sent, so the agent has to be added to the library with that
    // speed and with avoidance on.
    slot.appliedSpeedMps = params.maxSpeedMps;
    slot.lastGoodPosition = at;
    ++count;
    // The index comes from pointer distance, so `slot` must be an element of `slots`.
    return NavAgentId{std::int32_t(&slot - slots.data()), generation};
}

// The generation stays, so the next Occupy counts on from it. `count` drops unconditionally:
// release only a live slot.
void SlotTable::Release(AgentSlot& slot) {
    slot.live = false;
    slot.crowdIndex = -1;
    --count;
}

// Within two radii of the path end the library scales speed down by distance / (2 radius),
// which on top of the braking here would make the last centimetres crawl; dividing by that
// factor leaves the braking curve in charge.
bool TakeSteering(AgentSlot& s, bool force, float& speedMps, bool& avoid) {
    // With a cap of 1 m/s and a slowdown of 0.5 the library is told 2 m/s and halves it back to 1.
    // The value sent can therefore exceed maxSpeedMps.
    speedMps = std::min(s.params.maxSpeedMps, s.brakeCapMps) / s.endSlowdown;
    avoid = !s.finalApproach;
    // The tolerance grows with speed, about 0.00045 m/s at 3.5 m/s, so tiny changes cause no
    // library call.
    if (!force && avoid == s.appliedAvoid &&
        std::abs(speedMps - s.appliedSpeedMps) <= 1e-4f * (1.0f + speedMps)) {
        return false;
    }
    s.appliedSpeedMps = speedMps;
    s.appliedAvoid = avoid;
    return true;
}

void CrowdCore::ApplySpeed(AgentSlot& s, bool force) {
    float speed = 0.0f;
    bool avoid = true;
    if (TakeSteering(s, force, speed, avoid)) SendSteering(s, speed, avoid);
}

// The braking state must be forgotten before ApplySpeed; otherwise the low speed of a final
// approach would stay in force.
void CrowdCore::ClearDestination(AgentSlot& s) {
    ResetMoveTarget(s);
    ForgetDestination(s);
    ApplySpeed(s);
}

namespace {
void ForgetBraking(AgentSlot& s) {
    s.brakeCapMps = kInfinity;
    s.endSlowdown = 1.0f;
    s.finalApproach = false;
}
}  // namespace

void ForgetDestination(AgentSlot& s) {
    s.hasDestination = false;
    s.arrived = false;
    s.partial = false;
    ForgetBraking(s);
}

// Forgetting the braking keeps a cap planned for the old path end from slowing the new trip.
// Nothing is sent here; the next ApplySpeed does that.
void SetDestination(AgentSlot& s, glm::vec3 snapped, std::uint64_t ref) {
    s.hasDestination = true;
    s.arrived = false;
    s.partial = false;
    s.destination = snapped;
    s.destinationRef = ref;
    ForgetBraking(s);
}

void BeginWarp(AgentSlot& s) {
    ForgetBraking(s);
    s.appliedSpeedMps = s.params.maxSpeedMps;
    s.appliedAvoid = true;
}

// The slot keeps its generation, so ids handed out before the warp still work although the library
// index may differ.
void FinishWarp(AgentSlot& s, int index, glm::vec3 at) {
    s.crowdIndex = index;
    s.hasDestination = false;
    s.arrived = false;
    s.partial = false;
    s.lastGoodPosition = at;
}

float StopDistance(const NavAgentParams& p) {
    return std::max(p.stoppingDistanceM, kArriveToleranceM);
}

float BrakeDistance(const NavAgentParams& p) {
    // At 3.5 m/s and 8 m/s² this is 12.25 / 12, about 1.02 m. Zero acceleration gives infinity, so
    // PlanBraking measures the corridor whenever the corners do not reach the end.
    return p.maxAccelerationMps2 > 0.0f
               ? p.maxSpeedMps * p.maxSpeedMps / (2.0f * kBrakeShare * p.maxAccelerationMps2)
               : kInfinity;
}

// Stores the cap for TakeSteering to use. With default parameters and 0.35 m remaining, the cap is
// sqrt(12 * 0.27) = 1.8 m/s.
bool Brake(AgentSlot& s, std::optional<float> remaining, std::optional<float> toEndCorner) {
    const float stop = StopDistance(s.params);
    s.endSlowdown = 1.0f;
    // For the default radius and stopping distance, avoidance ends below 0.1 + 0.6 + 0.25 = 0.95
    // m.
    s.finalApproach = remaining && *remaining < stop + 2.0f * s.params.radiusM + 0.25f;
    if (!remaining) {
        s.brakeCapMps = kInfinity;  // far from the end: full speed
        return false;
    }
    if (*remaining <= stop) {
        s.arrived = true;  // the caller's reset brakes from here at max acceleration
        s.brakeCapMps = kInfinity;
        return true;
    }
    if (toEndCorner) {
        const float range = 2.0f * s.params.radiusM;
        // A corner 0.3 m away with radius 0.3 gives 0.5. The floor of 0.05 keeps TakeSteering from
        // dividing by zero at the corner itself.
        s.endSlowdown = std::clamp(*toEndCorner / range, 0.05f, 1.0f);
    }
    // Fastest speed from which braking stops at the stopping distance, aimed a tolerance past
    // it so the agent gets there rather than creeping up forever. The curve assumes kBrakeShare
    // of the max acceleration so that, updated once a step, it lags no more than the
    // acceleration limit allows.
    s.brakeCapMps = std::sqrt(2.0f * kBrakeShare * s.params.maxAccelerationMps2 *
                              (*remaining - stop + kArriveToleranceM));
    return false;
}

NavAgentState BaseState(const AgentSlot& s, glm::vec3 position, glm::vec3 velocity,
                        glm::vec3 desiredVelocity) {
    NavAgentState st;
    st.positionM = position;
    st.velocityMps = velocity;
    st.desiredVelocityMps = desiredVelocity;
    st.destinationM = s.destination;
    st.hasDestination = s.hasDestination;
    st.arrived = s.arrived;
    st.maxSpeedMps = s.params.maxSpeedMps;
    st.maxAccelerationMps2 = s.params.maxAccelerationMps2;
    st.stoppingDistanceM = s.params.stoppingDistanceM;
    // Stands in until the caller sets a real corner, so an agent without a path reports its own
    // position.
    st.nextCornerM = st.positionM;
    return st;
}

int StepCount(const NavCrowdSettings& c, float dtSeconds, float& step) {
    // An update of 0.12 s with 0.05 s steps rounds 2.4 up to 3 steps of 0.04 s. Clamping before
    // the cast keeps a huge dt from overflowing the int.
    const int steps =
        int(std::clamp(std::ceil(dtSeconds / c.maxStepSeconds), 1.0f, float(c.maxStepsPerUpdate)));
    // The minimum matters once the count is capped: 1 s with 8 steps would give 0.125 s each, but
    // is held to 0.05, so 0.4 s is simulated and the rest dropped.
    step = std::min(dtSeconds / float(steps), c.maxStepSeconds);
    return steps;
}

}  // namespace ph::navcrowd
