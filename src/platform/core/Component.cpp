// Component.cpp -- enabling, delayed calls and routines of components.
#include "platform/core/Component.h"

#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/RoutineRunner.h"
#include "platform/core/Scheduler.h"
#include "platform/core/TypeInfo.h"
#include "platform/core/detail/HookDispatch.h"

namespace ph {

// On an inactive object only the flag changes; Engine::WakeComponent reads it when the object
// becomes active, so no hook is lost.
void Component::SetEnabled(bool on) {
    if (m_enabled == on) return;
    m_enabled = on;
    if (!m_gameObject || !m_gameObject->activeInHierarchy()) return;
    Engine* e = Engine::Current();
    if (!e) return;
    if (on)
        detail::HookDispatch::EnableComponent(*e, *this);
    else
        detail::HookDispatch::DisableComponent(*e, *this);
}

// The last test matters between Engine::Destroy and the removal point, when the object is marked
// but still counts as active in the hierarchy.
bool Component::IsActiveAndEnabled() const {
    return m_enabled && m_gameObject && m_gameObject->activeInHierarchy() &&
           !m_gameObject->IsBeingDestroyed();
}

namespace {

// Finds an operation that can run with no arguments; on nullptr the reason has been logged and the
// caller schedules nothing.
const OperationInfo* CallableOperation(const Component& c, std::string_view name) {
    const OperationInfo* op = c.Type().FindOperation(name);
    if (!op) {
        Log::Error("delayed call: " + c.Type().name + " has no operation '" + std::string(name) +
                   "'");
        return nullptr;
    }
    if (!op->invoke0) {
        Log::Error("delayed call: " + c.Type().name + "." + std::string(name) + " takes arguments");
        return nullptr;
    }
    return op;
}

}  // namespace

// The due time is on the game clock: at time 12 a delay of 1.5 gives 13.5, so a time scale of 0
// holds the call back. The -1 stands where a repeating call has its period.
void Component::Invoke(std::string_view operation, double delaySeconds) {
    Engine& e = Engine::Get();
    if (const OperationInfo* op = CallableOperation(*this, operation))
        e.scheduler().Schedule(*this, *op, e.clock().time + delaySeconds, -1);
}

void Component::InvokeRepeating(std::string_view operation, double delaySeconds,
                                double periodSeconds) {
    Engine& e = Engine::Get();
    // A zero or negative period is passed as 0, which keeps it distinct from the -1 that Invoke
    // passes.
    if (const OperationInfo* op = CallableOperation(*this, operation))
        e.scheduler().Schedule(*this, *op, e.clock().time + delaySeconds,
                               periodSeconds > 0 ? periodSeconds : 0);
}

void Component::CancelInvoke() {
    Engine::Get().scheduler().Cancel(*this, nullptr);
}

void Component::CancelInvoke(std::string_view operation) {
    if (const OperationInfo* op = Type().FindOperation(operation))
        Engine::Get().scheduler().Cancel(*this, op);
}

// An unknown name gives false and, unlike Invoke, logs nothing.
bool Component::IsInvoking(std::string_view operation) const {
    const OperationInfo* op = Type().FindOperation(operation);
    return op && Engine::Get().scheduler().IsScheduled(*this, *op);
}

RoutineHandle Component::StartRoutine(Routine routine) {
    Engine& e = Engine::Get();
    // The routine's first stretch runs inside Start, so it gets the same scope the engine opens
    // around hooks.
    detail::HookScope scope(this);
    return e.routines().Start(*this, std::move(routine), e.clock().time, e.clock().frameCount);
}

void Component::StopRoutine(RoutineHandle handle) {
    if (handle) Engine::Get().routines().Stop(handle);
}

void Component::StopAllRoutines() {
    Engine::Get().routines().StopAll(*this);
}

}  // namespace ph
