// Component.h -- a unit of behaviour on a scene object, with the hooks the engine calls.
#pragma once

#include <cstdint>
#include <string_view>

#include "platform/core/Object.h"
#include "platform/core/Ref.h"
#include "platform/core/Routine.h"

namespace ph {

class GameObject;
class Collider;
struct Collision;
struct RecordInfo;
class Engine;

// Base of every component. The engine calls the hooks in a fixed order (see Engine.h):
// every creation hook (Awake) of a scene before any start hook, Start once before the first
// tick, enable/disable when the component or its object changes state. An object that is not
// active in the hierarchy gets no hooks; the creation hook of an object that starts inactive
// runs at its first activation. Components are created by GameObject::AddComponent or by
// content loading, never with plain new, and are owned by their scene object.
class Component : public Object {
public:
    Component() = default;
    ~Component() override = default;

    // Hooks. dt of Update is the frame's game-time delta in seconds.
    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void OnDisable() {}
    virtual void Start() {}
    virtual void Update(float dt) { (void)dt; }
    virtual void OnTriggerEnter(Collider& other) { (void)other; }
    virtual void OnTriggerExit(Collider& other) { (void)other; }
    virtual void OnCollisionEnter(Collision& collision) { (void)collision; }
    virtual void OnApplicationFocus(bool hasFocus) { (void)hasFocus; }
    virtual void OnApplicationQuit() {}
    virtual void OnDestroy() {}

    GameObject* gameObject() const { return m_gameObject; }
    // The reflected type this component was created as.
    const RecordInfo& Type() const { return *m_type; }

    bool enabled() const { return m_enabled; }
    void SetEnabled(bool on);
    // Enabled and on an object that is active in the hierarchy and not waiting for removal.
    bool IsActiveAndEnabled() const;

    template <class T>
    T* GetComponent() const;

    // Delayed and repeating calls of one of this component's operations, found by name, on
    // game time. They run whether or not the object is active and end with the component.
    // An unknown name logs one line and schedules nothing.
    void Invoke(std::string_view operation, double delaySeconds);
    void InvokeRepeating(std::string_view operation, double delaySeconds, double periodSeconds);
    void CancelInvoke();
    void CancelInvoke(std::string_view operation);
    bool IsInvoking(std::string_view operation) const;

    // Timed routines owned by this component: the routine runs at once up to its first wait.
    // Routines end with the component, and when its object is deactivated.
    RoutineHandle StartRoutine(Routine routine);
    void StopRoutine(RoutineHandle handle);
    void StopAllRoutines();

private:
    friend class GameObject;
    friend class Engine;
    friend class Scene;
    friend class ContentLoader;

    GameObject* m_gameObject = nullptr;
    const RecordInfo* m_type = nullptr;
    bool m_enabled = true;
    bool m_awoken = false;
    bool m_started = false;
    bool m_live = false;  // OnEnable delivered and not yet balanced by OnDisable
    bool m_startQueued = false;
    int32_t m_tickIndex = -1;  // slot in the engine's tick list, -1 when not ticking
};

}  // namespace ph

#include "platform/core/GameObject.h"

template <class T>
T* ph::Component::GetComponent() const {
    return m_gameObject ? m_gameObject->GetComponent<T>() : nullptr;
}
