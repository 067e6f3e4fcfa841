// NavCrowd.cpp -- the members of NavCrowd that both run-time backends share: removal, stop and
// reset, the parameter setters and the id checks; the backends' own files make the library calls.
#include "platform/nav/NavCrowd.h"

#include "platform/nav/NavCrowdLogic.h"

namespace ph {

using navcrowd::AgentSlot;

// Core() is null once the crowd has been moved from, so this and the other calls here then answer
// as for an unknown id.
bool NavCrowd::RemoveAgent(NavAgentId id) {
    navcrowd::CrowdCore* core = Core();
    AgentSlot* s = core ? core->table.Find(id) : nullptr;
    if (!s) return false;
    // Release sets crowdIndex to -1, so the library call has to come while the slot still holds
    // its index.
    core->RemoveFromLibrary(*s);
    core->table.Release(*s);
    return true;
}

bool NavCrowd::Stop(NavAgentId id) {
    navcrowd::CrowdCore* core = Core();
    AgentSlot* s = core ? core->table.Find(id) : nullptr;
    if (!s) return false;
    core->ClearDestination(*s);
    return true;
}

bool NavCrowd::Reset(NavAgentId id) {
    navcrowd::CrowdCore* core = Core();
    AgentSlot* s = core ? core->table.Find(id) : nullptr;
    if (!s) return false;
    core->ClearDestination(*s);
    // Stop leaves out this step, which is why its agent keeps its velocity and slows down
    // gradually.
    core->Halt(*s);
    return true;
}

bool NavCrowd::SetMaxSpeed(NavAgentId id, float maxSpeedMps) {
    navcrowd::CrowdCore* core = Core();
    AgentSlot* s = core ? core->table.Find(id) : nullptr;
    if (!s || !navcrowd::NonNegative(maxSpeedMps)) return false;
    s->params.maxSpeedMps = maxSpeedMps;
    // Not forced: if braking already caps the agent at 1 m/s, lowering the limit from 3.5 to 2
    // changes nothing the library needs to hear.
    core->ApplySpeed(*s);
    return true;
}

// Edits a copy and hands it to SetParams, so a bad value leaves the slot untouched. For an unknown
// id the copy holds defaults, and SetParams fails on the id.
bool NavCrowd::SetMaxAcceleration(NavAgentId id, float maxAccelerationMps2) {
    NavAgentParams p;
    if (const navcrowd::CrowdCore* core = Core())
        if (const AgentSlot* s = core->table.Find(id)) p = s->params;
    p.maxAccelerationMps2 = maxAccelerationMps2;
    return SetParams(id, p);
}

bool NavCrowd::SetStoppingDistance(NavAgentId id, float stoppingDistanceM) {
    NavAgentParams p;
    if (const navcrowd::CrowdCore* core = Core())
        if (const AgentSlot* s = core->table.Find(id)) p = s->params;
    p.stoppingDistanceM = stoppingDistanceM;
    return SetParams(id, p);
}

bool NavCrowd::SetParams(NavAgentId id, const NavAgentParams& params) {
    navcrowd::CrowdCore* core = Core();
    AgentSlot* s = core ? core->table.Find(id) : nullptr;
    if (!s || !navcrowd::ValidParams(params, core->settings.maxAgentRadiusM)) return false;
    s->params = params;
    // Forced because TakeSteering compares only speed and avoidance, and would miss a change of
    // radius, height or acceleration alone.
    core->ApplySpeed(*s, true);
    return true;
}

bool NavCrowd::Contains(NavAgentId id) const {
    const navcrowd::CrowdCore* core = Core();
    return core && core->table.Find(id) != nullptr;
}

int NavCrowd::AgentCount() const {
    const navcrowd::CrowdCore* core = Core();
    return core ? core->table.count : 0;
}

}  // namespace ph
