// HookDispatch.h -- how objects, components, tweens and events hand their hooks to the engine:
// the frame-dispatch plumbing of platform/core, kept out of Engine.h and out of the game's face.
#pragma once

#include <cstddef>

#include "platform/core/Engine.h"

namespace ph {

class Component;
class GameObject;

namespace detail {

// Makes a component the one whose hook or callback is running (the owner of the tweens and
// listeners it creates) for the life of the scope, on the current engine.
class HookScope {
public:
    explicit HookScope(Component* c) : m_prev(Engine::s_current->m_current) {
        Engine::s_current->m_current = c;
    }
    ~HookScope() { Engine::s_current->m_current = m_prev; }
    HookScope(const HookScope&) = delete;
    HookScope& operator=(const HookScope&) = delete;

private:
    Component* m_prev;
};

// The engine's side of the object and component lifecycle, for platform/core only.
struct HookDispatch {
    // The component whose hook or callback is running (owner of new tweens and listeners).
    static Component* CurrentComponent(const Engine& e) { return e.m_current; }
    // Recomputes whether an object (and its subtree) is active in the hierarchy and delivers the
    // creation, enable and disable hooks that follow from a change.
    static void RefreshActivity(Engine& e, GameObject& object) { e.RefreshActivity(object); }
    // Creation hook (once) and enable hook for a component of an active object.
    static void WakeComponent(Engine& e, Component& c) { e.WakeComponent(c); }
    static void EnableComponent(Engine& e, Component& c) { e.EnableComponent(c); }
    static void DisableComponent(Engine& e, Component& c) { e.DisableComponent(c); }
    // Components that tick (Update) now.
    static size_t TickingCount(const Engine& e) { return e.TickingCount(); }
};

}  // namespace detail
}  // namespace ph
