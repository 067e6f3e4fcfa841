// PhysicsSystem.h -- the engine system that keeps the physics world in step with the scenes and
// delivers trigger and collision hooks.
#pragma once

#include <memory>
#include <optional>
#include <unordered_map>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/core/Math.h"
#include "platform/physics/PhysicsEvent.h"
#include "platform/physics/PhysicsHit.h"
#include "platform/physics/PhysicsWorld.h"

namespace ph {

class Collider;
class CharacterController;
class GameObject;

// Each frame (physics phase): pushes moved objects' poses into the world (a moved static or
// kinematic collider follows, a moved character is teleported), steps the world, writes dynamic
// bodies back, then calls OnTriggerEnter / OnTriggerExit / OnCollisionEnter on the enabled
// components of both objects of every new pair (objects that are inactive get none).
class PhysicsSystem : public EngineSystem {
public:
    explicit PhysicsSystem(const PhysicsSettings& settings = {});
    ~PhysicsSystem() override;

    static PhysicsSystem* Get();  // of the running engine; nullptr when it has none
    static void RegisterTypes();

    void Physics(float dt) override;
    void SceneUnloading(Scene& scene) override;

    // First hit along a ray; by default trigger colliders are hit too. `ignore` is passed through
    // (the caster's own body).
    std::optional<PhysicsHit> Raycast(const Vec3& origin, const Vec3& direction, float maxDistance,
                                      bool includeTriggers = true,
                                      const Collider* ignore = nullptr);

    // --- used by the components ---
    void Register(Collider& c);
    void Unregister(Collider& c);
    void SetColliderEnabled(Collider& c, bool enabled);
    void RefreshBody(GameObject& object);  // a Rigidbody changed: body kind and freezes
    bool MoveCharacter(CharacterController& c, const Vec3& motion);

    PhysicsWorld& world() { return *m_world; }
    size_t ColliderCount() const { return m_entries.size(); }

private:
    struct Entry {
        Ref<Collider> collider;
        Ref<GameObject> object;
        bool character;
        BodyPose pushed;
        Vec3 pushedScale;
        BodyKind kind;
        uint64_t version = ~0ull;  // the object's WorldVersion when last pushed
    };
    void Sync();
    void Dispatch(const PhysicsEvent& e);
    BodyPose PoseOf(const Collider& c, Vec3* scale) const;
    Entry* FindEntry(uint64_t id);

    std::unique_ptr<PhysicsWorld> m_world;
    std::unordered_map<uint64_t, Entry> m_entries;
    std::vector<PhysicsEvent> m_events;
    uint64_t m_nextId = 1;
    uint64_t m_epoch = 0;
};

// Static ray cast for components: the main camera's aim, a line of sight.
class Physics {
public:
    static std::optional<PhysicsHit> Raycast(const Vec3& origin, const Vec3& direction,
                                             float maxDistance, bool includeTriggers = true,
                                             const Collider* ignore = nullptr);
};

}  // namespace ph
