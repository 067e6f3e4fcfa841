// NavigationUnavailable.cpp -- TEMPORARY stand-in for the navigation runtime and baker in the
// browser build, until its browser backend (the WebAssembly navigation library behind a JS
// bridge) is merged. Nothing bakes or loads: every mesh is refused with one reason, so the
// navigation system logs that once per level and characters stand where they were placed.
#include "platform/nav/bake/NavMeshBaker.h"
#include "platform/nav/runtime/NavCrowd.h"

namespace ph {
namespace {
// Answers the navigation interface with fixed failures and empty results. Baking and loading both
// hand back the one reason text below, and neither NavMesh::Load nor NavCrowd::Create yields an
// object, so a caller is turned away at these entry points. The remaining members give matching
// neutral answers: no point, no hit, no agent, zero sizes. No call changes any state, so their
// order does not matter.
const char* kReason = "navigation is not in this browser build yet";
}

// Both types are empty but must be complete here: the destructors and move operations defaulted
// below destroy a unique_ptr to them, which does not compile for an incomplete type.
struct NavMesh::Impl {};
struct NavCrowd::Impl {};

NavBakeResult NavMeshBaker::Bake(const NavBakeInput&, const NavBakeSettings&) {
    NavBakeResult r;
    // Only the message is filled in; the other fields of the result keep their defaults.
    r.message = kReason;
    return r;
}
std::uint64_t NavMeshBaker::ContentKey(const NavBakeInput&, const NavBakeSettings&) {
    // The key is the same for every input and setting, so it cannot tell two bakes apart.
    return 0;
}
std::string NavMeshBaker::CheckSettings(const NavBakeSettings&) {
    return {};
}

std::optional<NavMesh> NavMesh::Load(const NavMeshBlob&, std::string* error) {
    // The error pointer is optional; a caller that passes null learns of the refusal from the
    // empty optional alone.
    if (error) *error = kReason;
    return std::nullopt;
}
NavMesh::NavMesh(std::unique_ptr<Impl> impl) : m_impl(std::move(impl)) {}
NavMesh::NavMesh(NavMesh&&) noexcept = default;
NavMesh& NavMesh::operator=(NavMesh&&) noexcept = default;
NavMesh::~NavMesh() = default;
std::optional<glm::vec3> NavMesh::NearestPoint(glm::vec3, glm::vec3) const {
    return std::nullopt;
}
std::optional<glm::vec3> NavMesh::NearestPoint(glm::vec3) const {
    return std::nullopt;
}
NavPath NavMesh::FindPath(glm::vec3, glm::vec3) const {
    // A value-initialised path, not an error: this signature has no place for the reason text.
    return {};
}
std::optional<NavRaycastHit> NavMesh::Raycast(glm::vec3, glm::vec3) const {
    return std::nullopt;
}
void NavMesh::SetSearchHalfExtents(glm::vec3) {}
glm::vec3 NavMesh::SearchHalfExtents() const {
    // A constant, independent of anything passed to SetSearchHalfExtents, which discards its
    // argument.
    return glm::vec3(1, 2, 1);
}
int NavMesh::PolygonCount() const {
    return 0;
}
glm::vec3 NavMesh::BoundsMinM() const {
    return glm::vec3(0);
}
glm::vec3 NavMesh::BoundsMaxM() const {
    return glm::vec3(0);
}
float NavMesh::BakedAgentRadiusM() const {
    return 0;
}
float NavMesh::BakedAgentHeightM() const {
    return 0;
}
float NavMesh::BakedAgentMaxClimbM() const {
    return 0;
}

std::optional<NavCrowd> NavCrowd::Create(const NavMesh&, const NavCrowdSettings&) {
    // Unlike NavMesh::Load there is no error argument, so the empty optional is the whole answer.
    return std::nullopt;
}
NavCrowd::NavCrowd(std::unique_ptr<Impl> impl) : m_impl(std::move(impl)) {}
NavCrowd::NavCrowd(NavCrowd&&) noexcept = default;
NavCrowd& NavCrowd::operator=(NavCrowd&&) noexcept = default;
NavCrowd::~NavCrowd() = default;
std::optional<NavAgentId> NavCrowd::AddAgent(glm::vec3, const NavAgentParams&) {
    // No id is ever handed out, which is why the per-agent calls below can answer false or empty
    // without looking at the id they get.
    return std::nullopt;
}
bool NavCrowd::RemoveAgent(NavAgentId) {
    return false;
}
bool NavCrowd::SetDestination(NavAgentId, glm::vec3) {
    return false;
}
bool NavCrowd::Stop(NavAgentId) {
    return false;
}
bool NavCrowd::Reset(NavAgentId) {
    return false;
}
bool NavCrowd::Warp(NavAgentId, glm::vec3) {
    return false;
}
bool NavCrowd::SetMaxSpeed(NavAgentId, float) {
    return false;
}
bool NavCrowd::SetMaxAcceleration(NavAgentId, float) {
    return false;
}
bool NavCrowd::SetStoppingDistance(NavAgentId, float) {
    return false;
}
bool NavCrowd::SetParams(NavAgentId, const NavAgentParams&) {
    return false;
}
std::optional<NavAgentState> NavCrowd::GetState(NavAgentId, bool) const {
    return std::nullopt;
}
bool NavCrowd::Contains(NavAgentId) const {
    return false;
}
int NavCrowd::AgentCount() const {
    return 0;
}
// With no agents to move, the time step is ignored.
void NavCrowd::Update(float) {}

}  // namespace ph
