// Collider.h -- collider components: the shapes scene objects collide and trigger with.
#pragma once

#include <cstdint>

#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/physics/ColliderShape.h"

namespace ph {

class PhysicsSystem;

// Base of every collider component. A collider takes part in physics while its component is
// enabled and its object active; disabling either reports trigger exits for what it overlapped.
// Without a Rigidbody on the object it is static; a moved static collider follows its object.
// `center` offsets the shape in the object's local space.
class Collider : public Component {
public:
    bool isTrigger = false;
    Vec3 center{0};

    ~Collider() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

    // The shape in local space, before the object's scale.
    virtual ColliderShape Shape() const = 0;
    uint64_t physicsId() const { return m_id; }
    // Re-reads shape, trigger flag and body kind (after changing them at run time).
    void Refresh();

    static void Describe(TypeBuilder<Collider>& t);

protected:
    friend class PhysicsSystem;
    uint64_t m_id = 0;  // 0: not in the world
};

class BoxCollider : public Collider {
public:
    Vec3 size{1};
    ColliderShape Shape() const override;
    static void Describe(TypeBuilder<BoxCollider>& t);
};

class SphereCollider : public Collider {
public:
    float radius = 0.5f;
    ColliderShape Shape() const override;
    static void Describe(TypeBuilder<SphereCollider>& t);
};

class CapsuleCollider : public Collider {
public:
    float radius = 0.5f;
    float height = 2;  // along local Y, caps included
    ColliderShape Shape() const override;
    static void Describe(TypeBuilder<CapsuleCollider>& t);
};

// What OnCollisionEnter receives.
struct Collision {
    Collider* collider = nullptr;  // the other side
    GameObject* gameObject = nullptr;
};

}  // namespace ph
