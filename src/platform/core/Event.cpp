// Event.cpp -- invoking bindings and listeners.
#include "platform/core/Event.h"

#include <algorithm>

#include "platform/core/Component.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/TypeInfo.h"
#include "platform/core/detail/HookDispatch.h"

namespace ph {

// Stores run-time listeners and runs them after the content bindings. AddListener ties a listener
// to the component whose hook is running, if there is an engine and such a component. Invoke reads
// that owner later to decide whether the listener still runs.
int Event::AddListener(std::function<void()> listener) {
    Engine* e = Engine::Current();
    Component* owner = e ? detail::HookDispatch::CurrentComponent(*e) : nullptr;
    int id = m_nextId++;
    m_listeners.push_back(
        Listener{id, std::move(listener), Ref<Component>(owner), owner != nullptr});
    return id;
}

void Event::RemoveListener(int id) {
    std::erase_if(m_listeners, [id](const Listener& l) { return l.id == id; });
}

void Event::RemoveAllListeners() {
    m_listeners.clear();
}

void Event::Invoke() {
    // Copies, so a handler may add or remove listeners (or end the scene) while this runs.
    std::vector<Binding> bindings = m_bindings;
    // A listener removed by a handler during this call still runs in it, and one that was added
    // waits for the next Invoke.
    std::vector<Listener> listeners = m_listeners;
    for (const Binding& b : bindings) {
        Component* target = b.target.Get();
        if (!target) {
            Log::Warning("event: " + b.description + " has no live target; skipped");
            continue;
        }
        detail::HookScope scope(target);
        std::string error;
        if (!b.op->invoke(static_cast<Component*>(target), b.args, nullptr, error))
            Log::Error("event: " + b.description + ": " + error);
    }
    for (const Listener& l : listeners) {
        // hasOwner separates a listener added outside a hook, whose owner is null from the start,
        // from one whose owner has gone since.
        if (l.hasOwner && !l.owner.Get()) continue;
        detail::HookScope scope(l.owner.Get());
        l.fn();
    }
}

}  // namespace ph
