// NavMeshAgent.cpp -- the agent component: its fields, and its calls into the navigation system.
#include "platform/nav/NavMeshAgent.h"

#include <array>

#include "platform/core/GameObject.h"
#include "platform/nav/NavigationSystem.h"

namespace ph {
namespace {

// Connects the agent component to the navigation system: the component holds the settings, while
// path and motion state are asked from the system at each call. The state getters go through this
// helper, and commands and registration call the system directly. NavigationSystem::Get() is
// tested every time because it may return null; commands then do nothing or return false, and
// getters see a default state whose position and next corner are the object's own position, if it
// has an object.
NavAgentState StateOf(const NavMeshAgent& a, bool measureRemaining = false) {
    if (NavigationSystem* s = NavigationSystem::Get()) return s->State(a, measureRemaining);
    NavAgentState st;
    if (GameObject* go = a.gameObject()) st.positionM = go->Position();
    st.nextCornerM = st.positionM;
    return st;
}

}  // namespace

std::span<const std::string_view> EnumNamesOf(NavMeshAgent::Avoidance) {
    // Names are listed in the order of the enumerators, None = 0 to High = 4, so a value can serve
    // as an index; a new enumerator needs its name at the same place.
    static constexpr std::array<std::string_view, 5> names = {"None", "Low", "Medium", "Good",
                                                              "High"};
    return names;
}

void NavMeshAgent::Describe(TypeBuilder<NavMeshAgent>& t) {
    using A = NavMeshAgent;
    t.Field("speed", &A::speed);
    t.Field("acceleration", &A::acceleration);
    t.Field("angularSpeed", &A::angularSpeed);
    t.Field("stoppingDistance", &A::stoppingDistance);
    t.Field("radius", &A::radius);
    t.Field("height", &A::height);
    t.Field("baseOffset", &A::baseOffset);
    t.Field("isStopped", &A::isStopped);
    t.Field("updateRotation", &A::updateRotation);
    t.Field("avoidance", &A::avoidance);
    // Writing this property runs a full SetDestination, and its bool result is dropped; a caller
    // that must know about a refusal has to call the method.
    t.Property<Vec3>(
        "destination", [](A& a) { return a.destination(); },
        [](A& a, Vec3 v) { a.SetDestination(v); });
    // The state properties from here on are given a getter and no setter.
    t.Property<bool>("hasPath", [](A& a) { return a.hasPath(); });
    t.Property<bool>("pathPending", [](A& a) { return a.pathPending(); });
    t.Property<bool>("isPathPartial", [](A& a) { return a.isPathPartial(); });
    t.Property<float>("remainingDistance", [](A& a) { return a.remainingDistance(); });
    t.Property<Vec3>("steeringTarget", [](A& a) { return a.steeringTarget(); });
    t.Property<Vec3>("velocity", [](A& a) { return a.velocity(); });
    t.Property<bool>("isOnNavMesh", [](A& a) { return a.isOnNavMesh(); });
    t.Operation("ResetPath", &A::ResetPath);
}

bool NavMeshAgent::SetDestination(const Vec3& target) {
    NavigationSystem* s = NavigationSystem::Get();
    return s && s->SetDestination(*this, target);
}

void NavMeshAgent::ResetPath() {
    if (NavigationSystem* s = NavigationSystem::Get()) s->ResetPath(*this);
}

bool NavMeshAgent::Warp(const Vec3& position) {
    NavigationSystem* s = NavigationSystem::Get();
    return s && s->Warp(*this, position);
}

Vec3 NavMeshAgent::destination() const {
    return StateOf(*this).destinationM;
}
bool NavMeshAgent::hasPath() const {
    return StateOf(*this).hasPath;
}
bool NavMeshAgent::pathPending() const {
    return StateOf(*this).pathPending;
}
bool NavMeshAgent::isPathPartial() const {
    return StateOf(*this).pathPartial;
}
float NavMeshAgent::remainingDistance() const {
    // The one getter that passes true for measureRemaining, so the others do not ask for the
    // distance to be measured.
    return StateOf(*this, true).remainingDistanceM;
}
Vec3 NavMeshAgent::steeringTarget() const {
    return StateOf(*this).nextCornerM;
}
Vec3 NavMeshAgent::velocity() const {
    return StateOf(*this).velocityMps;
}

bool NavMeshAgent::isOnNavMesh() const {
    NavigationSystem* s = NavigationSystem::Get();
    // Asks the system directly instead of StateOf, so the answer is false when there is no system.
    return s && s->OnMesh(*this);
}

void NavMeshAgent::OnEnable() {
    if (NavigationSystem* s = NavigationSystem::Get()) s->Register(*this);
}

void NavMeshAgent::OnDisable() {
    if (NavigationSystem* s = NavigationSystem::Get()) s->Unregister(*this);
}

void NavMeshAgent::OnDestroy() {
    // Makes the same call as OnDisable without testing m_slot, so telling whether the agent is
    // still registered is left to Unregister.
    if (NavigationSystem* s = NavigationSystem::Get()) s->Unregister(*this);
}

}  // namespace ph
