// PhysicsComponents.cpp -- collider, rigid body and character controller components.
#include "platform/core/GameObject.h"
#include "platform/physics/CharacterController.h"
#include "platform/physics/Collider.h"
#include "platform/physics/PhysicsSystem.h"
#include "platform/physics/Rigidbody.h"

namespace ph {

// --- Collider ---

void Collider::Describe(TypeBuilder<Collider>& t) {
    t.Field("isTrigger", &Collider::isTrigger);
    t.Field("center", &Collider::center);
}

Collider::~Collider() {
    // A non-zero m_id means the collider is still registered, and its entry and world body would
    // outlast it. Unregister sets m_id to 0, so after OnDestroy has run there is nothing left to
    // do here.
    if (m_id)
        if (PhysicsSystem* s = PhysicsSystem::Get()) s->Unregister(*this);
}

// The first enable registers the collider. Later ones put its existing body back at the object's
// current pose, because SetColliderEnabled branches on m_id.
void Collider::OnEnable() {
    if (PhysicsSystem* s = PhysicsSystem::Get()) s->SetColliderEnabled(*this, true);
}

void Collider::OnDisable() {
    if (PhysicsSystem* s = PhysicsSystem::Get()) s->SetColliderEnabled(*this, false);
}

void Collider::OnDestroy() {
    if (PhysicsSystem* s = PhysicsSystem::Get()) s->Unregister(*this);
}

// Applies changed fields by removing the body and adding a new one under a new id, so open
// overlaps exit and begin again. An unregistered collider needs nothing, as Register reads the
// fields later. A disabled one is dropped here and registered afresh at its next enable.
void Collider::Refresh() {
    PhysicsSystem* s = PhysicsSystem::Get();
    if (!s || !m_id) return;
    s->Unregister(*this);
    if (IsActiveAndEnabled()) s->Register(*this);
}

void BoxCollider::Describe(TypeBuilder<BoxCollider>& t) {
    t.Base<Collider>();
    t.Field("size", &BoxCollider::size);
}
ColliderShape BoxCollider::Shape() const {
    // Box takes half sizes. The floor keeps each one positive, since AddCollider rejects a zero
    // extent: size (2, 0, 1) gives (1, 0.005, 0.5).
    return ColliderShape::Box(glm::max(size * 0.5f, Vec3(0.005f)));
}

void SphereCollider::Describe(TypeBuilder<SphereCollider>& t) {
    t.Base<Collider>();
    t.Field("radius", &SphereCollider::radius);
}
ColliderShape SphereCollider::Shape() const {
    return ColliderShape::Sphere(std::max(radius, 0.005f));
}

void CapsuleCollider::Describe(TypeBuilder<CapsuleCollider>& t) {
    t.Base<Collider>();
    t.Field("radius", &CapsuleCollider::radius);
    t.Field("height", &CapsuleCollider::height);
}
ColliderShape CapsuleCollider::Shape() const {
    return ColliderShape::Capsule(std::max(radius, 0.005f), std::max(height, 0.01f));
}

// --- CharacterController ---

void CharacterController::Describe(TypeBuilder<CharacterController>& t) {
    t.Base<Collider>();
    t.Field("radius", &CharacterController::radius);
    t.Field("height", &CharacterController::height);
    t.Field("stepOffset", &CharacterController::stepOffset);
    t.Field("slopeLimit", &CharacterController::slopeLimit);
    t.Field("skinWidth", &CharacterController::skinWidth);
    t.Property<bool>("isGrounded", [](CharacterController& c) { return c.isGrounded(); });
}

ColliderShape CharacterController::Shape() const {
    // Register does not call this for a character. It fills a CharacterDesc from radius and height
    // itself and applies scale and the minimum height there.
    return ColliderShape::Capsule(radius, height);
}

bool CharacterController::Move(const Vec3& motion) {
    // False stands for a refused move as well as for a move that ends off the ground, so the
    // result alone does not tell them apart.
    if (!IsActiveAndEnabled()) return false;
    if (PhysicsSystem* s = PhysicsSystem::Get()) return s->MoveCharacter(*this, motion);
    gameObject()->SetPosition(gameObject()->Position() + motion);  // no physics: free movement
    return false;
}

// --- Rigidbody ---

void Rigidbody::Describe(TypeBuilder<Rigidbody>& t) {
    t.Field("mass", &Rigidbody::mass);
    t.Field("isKinematic", &Rigidbody::isKinematic);
    t.Field("freezePositionX", &Rigidbody::freezePositionX);
    t.Field("freezePositionY", &Rigidbody::freezePositionY);
    t.Field("freezePositionZ", &Rigidbody::freezePositionZ);
    t.Field("freezeRotationX", &Rigidbody::freezeRotationX);
    t.Field("freezeRotationY", &Rigidbody::freezeRotationY);
    t.Field("freezeRotationZ", &Rigidbody::freezeRotationZ);
    t.Property<bool>("allFrozen", [](Rigidbody& r) { return r.AllFrozen(); });
}

// Pushes the current fields to the colliders already registered on this object; a field written
// directly reaches them through this call. Colliders registered later read the body in Register.
void Rigidbody::Apply() {
    if (PhysicsSystem* s = PhysicsSystem::Get()) s->RefreshBody(*gameObject());
}

void Rigidbody::OnEnable() {
    Apply();
}
void Rigidbody::OnDisable() {
    Apply();
}

void Rigidbody::FreezeAll() {
    freezePositionX = freezePositionY = freezePositionZ = true;
    freezeRotationX = freezeRotationY = freezeRotationZ = true;
    Apply();
}

void Rigidbody::SetKinematic(bool kinematic) {
    isKinematic = kinematic;
    Apply();
}

bool Rigidbody::AllFrozen() const {
    return freezePositionX && freezePositionY && freezePositionZ && freezeRotationX &&
           freezeRotationY && freezeRotationZ;
}

}  // namespace ph
