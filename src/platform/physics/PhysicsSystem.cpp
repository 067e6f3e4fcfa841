// PhysicsSystem.cpp -- scene objects in the physics world, and the hooks that follow.
#include "platform/physics/PhysicsSystem.h"

#include <cmath>

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/detail/HookDispatch.h"
#include "platform/physics/CharacterController.h"
#include "platform/physics/Collider.h"
#include "platform/physics/FirstPersonController.h"
#include "platform/physics/Rigidbody.h"

namespace ph {
namespace {

// Keeps a physics world in step with the scene's colliders and turns its events into component
// hooks. Register gives a collider an id and an Entry, which remembers the pose, scale and version
// last pushed. Sync compares objects with that memory and pushes what changed; Physics then steps
// the world, writes dynamic bodies back and dispatches events. Unregistering and disabling drain
// events at once, so exits arrive while both sides still have entries. The pushed pose is shared
// by Sync, MoveCharacter and the write-back, which lets them tell an outside move from their own.
bool Same(const BodyPose& a, const BodyPose& b) {
    // The absolute value matters because q and -q are the same rotation, and their dot product is
    // -1.
    return glm::length(a.positionM - b.positionM) < 1e-6f &&
           std::fabs(glm::dot(a.rotation, b.rotation)) > 1 - 1e-7f;
}

Vec3 WorldScale(const GameObject& go) {
    Mat4 m = go.WorldMatrix();
    // The length of a matrix column is the scale on that axis with the rotation taken out. The
    // sign is lost: a scale of (2, 1, -1) reads as (2, 1, 1).
    return Vec3(glm::length(Vec3(m[0])), glm::length(Vec3(m[1])), glm::length(Vec3(m[2])));
}

// Delivers a hook to the enabled components of an active object.
template <class F>
void ToComponents(GameObject* go, F call) {
    if (!go || !go->activeInHierarchy()) return;
    // Works on a snapshot of weak references, because a hook may add or destroy components while
    // the loop runs. Each one is resolved again just before its call.
    std::vector<Ref<Component>> targets;
    for (const auto& c : go->Components()) targets.emplace_back(c.get());
    for (auto& r : targets) {
        Component* c = r.Get();
        if (!c || !c->IsActiveAndEnabled()) continue;
        detail::HookScope scope(c);
        call(*c);
    }
}

}  // namespace

PhysicsSystem::PhysicsSystem(const PhysicsSettings& settings)
    : m_world(std::make_unique<PhysicsWorld>(settings)) {
    RegisterTypes();
}

PhysicsSystem::~PhysicsSystem() = default;

PhysicsSystem* PhysicsSystem::Get() {
    Engine* e = Engine::Current();
    return e ? e->GetSystem<PhysicsSystem>() : nullptr;
}

void PhysicsSystem::RegisterTypes() {
    RecordOf<BoxCollider>();
    RecordOf<SphereCollider>();
    RecordOf<CapsuleCollider>();
    RecordOf<CharacterController>();
    RecordOf<Rigidbody>();
    RecordOf<FirstPersonController>();
}

// The pointer goes into m_entries and dies when that entry is erased, so it must not be kept
// across a hook.
PhysicsSystem::Entry* PhysicsSystem::FindEntry(uint64_t id) {
    auto it = m_entries.find(id);
    return it == m_entries.end() ? nullptr : &it->second;
}

BodyPose PhysicsSystem::PoseOf(const Collider& c, Vec3* scale) const {
    GameObject& go = *c.gameObject();
    BodyPose pose;
    Vec3 s = WorldScale(go);
    if (scale) *scale = s;
    if (dynamic_cast<const CharacterController*>(&c)) {
        // The centre is added unrotated and unscaled here, while other colliders send it through
        // the whole matrix. With the object at (2, 0, 0), scale 2 and centre (0, 1, 0), a
        // character sits at (2, 1, 0) and a box at (2, 2, 0).
        pose.positionM = go.Position() + c.center;  // an upright capsule: no rotation
        return pose;
    }
    pose.rotation = go.Rotation();
    pose.positionM = Vec3(go.WorldMatrix() * Vec4(c.center, 1));
    return pose;
}

void PhysicsSystem::Register(Collider& c) {
    if (c.m_id) return;
    GameObject* go = c.gameObject();
    uint64_t id = m_nextId++;
    Vec3 scale{1};
    BodyPose pose = PoseOf(c, &scale);
    Entry entry{Ref<Collider>(&c), Ref<GameObject>(go), false, pose, scale, BodyKind::Static};
    bool ok;
    if (auto* cc = dynamic_cast<CharacterController*>(&c)) {
        CharacterDesc d;
        float horizontal = std::max(scale.x, scale.z);
        // A capsule has one radius, so the wider horizontal scale wins. The height is then held at
        // two radii or more, which AddCharacter requires: radius 0.5, height 1.8 and scale (2, 1,
        // 1) give radius 1 and height 2.
        d.radiusM = cc->radius * horizontal;
        d.heightM = std::max(cc->height * scale.y, 2 * d.radiusM);
        d.stepHeightM = cc->stepOffset;
        d.slopeLimitDeg = cc->slopeLimit;
        d.skinWidthM = cc->skinWidth;
        d.positionM = pose.positionM;
        entry.character = true;
        ok = m_world->AddCharacter(id, d);
    } else {
        ColliderDesc d;
        d.shape = c.Shape();
        d.pose = pose;
        d.scale = scale;
        d.isTrigger = c.isTrigger;
        if (auto* rb = go->GetComponent<Rigidbody>(); rb && rb->enabled()) {
            d.kind = rb->isKinematic ? BodyKind::Kinematic : BodyKind::Dynamic;
            // AddCollider refuses a mass that is not positive, so such a value becomes 1 kg.
            d.massKg = rb->mass > 0 ? rb->mass : 1;
            d.freeze = FreezeAxes{rb->freezePositionX, rb->freezePositionY, rb->freezePositionZ,
                                  rb->freezeRotationX, rb->freezeRotationY, rb->freezeRotationZ};
        }
        entry.kind = d.kind;
        ok = m_world->AddCollider(id, d);
    }
    if (!ok) {
        Log::Error("physics: the collider on " + go->Path() +
                   " could not be added (check its size)");
        return;
    }
    // The id is stored after success, so a refused collider keeps m_id 0 and the next enable tries
    // again.
    c.m_id = id;
    m_entries.emplace(id, entry);
}

void PhysicsSystem::Unregister(Collider& c) {
    if (!c.m_id) return;
    m_world->Remove(c.m_id);
    // Exits are delivered now, while the leaving collider can still be named as the other side.
    std::vector<PhysicsEvent> events;
    // The drain takes everything queued in the world, so unrelated pending events are delivered
    // here too. A local vector is used because this can run inside a hook while Physics is still
    // walking m_events.
    m_world->DrainEvents(events);
    for (const auto& e : events) Dispatch(e);
    m_entries.erase(c.m_id);
    c.m_id = 0;
}

void PhysicsSystem::SetColliderEnabled(Collider& c, bool enabled) {
    if (!c.m_id) {
        if (enabled) Register(c);
        return;
    }
    if (enabled) {
        // The pose goes in before the body is enabled, so the overlap test made on enabling
        // happens at the object's present place and not where it was disabled.
        if (Entry* e = FindEntry(c.m_id)) {
            Vec3 scale{1};
            BodyPose pose = PoseOf(c, &scale);
            m_world->SetPose(c.m_id, pose);
            e->pushed = pose;
        }
        m_world->SetEnabled(c.m_id, true);
        return;
    }
    m_world->SetEnabled(c.m_id, false);
    std::vector<PhysicsEvent> events;
    m_world->DrainEvents(events);
    for (const auto& e : events) Dispatch(e);
}

void PhysicsSystem::RefreshBody(GameObject& object) {
    auto* rb = object.GetComponent<Rigidbody>();
    for (const auto& comp : object.Components()) {
        auto* c = dynamic_cast<Collider*>(comp.get());
        if (!c || !c->m_id || dynamic_cast<CharacterController*>(c)) continue;
        BodyKind kind = BodyKind::Static;
        if (rb && rb->enabled()) {
            kind = rb->isKinematic ? BodyKind::Kinematic : BodyKind::Dynamic;
            // The mass is set before the kind, because a change of kind computes the inertia from
            // the mass stored in the world.
            m_world->SetMass(c->m_id, rb->mass > 0 ? rb->mass : 1);
        }
        m_world->SetBodyKind(c->m_id, kind);
        if (rb)
            m_world->SetFreeze(
                c->m_id, FreezeAxes{rb->freezePositionX, rb->freezePositionY, rb->freezePositionZ,
                                    rb->freezeRotationX, rb->freezeRotationY, rb->freezeRotationZ});
        if (Entry* e = FindEntry(c->m_id)) e->kind = kind;
    }
}

bool PhysicsSystem::MoveCharacter(CharacterController& c, const Vec3& motion) {
    Entry* e = c.m_id ? FindEntry(c.m_id) : nullptr;
    if (!e) return false;
    GameObject* go = c.gameObject();
    BodyPose now = PoseOf(c, nullptr);
    // Without this the capsule would be swept from its old place and the hand-made move would be
    // undone by the result.
    if (!Same(now, e->pushed)) {  // moved by hand since the last move: a teleport
        m_world->SetPose(c.m_id, now);
        e->pushed = now;
    }
    auto result = m_world->MoveCharacter(c.m_id, motion);
    if (!result) return false;
    // Reverses PoseOf for a character, which added the centre to the object's position.
    go->SetPosition(result->positionM - c.center);
    // Remembers where the world left the capsule, so the next call measures outside moves from
    // there.
    e->pushed.positionM = result->positionM;
    c.m_grounded = result->grounded;
    m_epoch = GameObject::TransformEpoch();
    return result->grounded;
}

void PhysicsSystem::Sync() {
    uint64_t epoch = GameObject::TransformEpoch();
    if (epoch == m_epoch) return;
    for (auto& [id, e] : m_entries) {
        Collider* c = e.collider.Get();
        if (!c || !c->IsActiveAndEnabled()) continue;
        uint64_t version = c->gameObject()->WorldVersion();
        // The epoch says that something moved somewhere; the version narrows it to this object, so
        // unmoved ones skip the matrix work in PoseOf.
        if (version == e.version) continue;
        e.version = version;
        Vec3 scale{1};
        BodyPose pose = PoseOf(*c, &scale);
        if (glm::length(scale - e.pushedScale) > 1e-6f && !e.character) {
            m_world->SetScale(id, scale);
            e.pushedScale = scale;
        }
        if (Same(pose, e.pushed)) continue;
        // A kinematic body gets a target and travels there during the next step, which gives it a
        // velocity that can push dynamic bodies. Others are teleported.
        if (e.kind == BodyKind::Kinematic)
            m_world->MoveKinematic(id, pose);
        else
            m_world->SetPose(id, pose);
        e.pushed = pose;
    }
    m_epoch = GameObject::TransformEpoch();
}

void PhysicsSystem::Physics(float dt) {
    Sync();
    m_world->Step(dt);
    for (auto& [id, e] : m_entries) {
        if (e.kind != BodyKind::Dynamic || e.character) continue;
        Collider* c = e.collider.Get();
        if (!c || !c->IsActiveAndEnabled()) continue;
        auto pose = m_world->GetPose(id);
        // A resting body is not written back, so its object's transform stays untouched. Slow
        // drift is not lost: pushed stays put until the difference is large enough to count.
        if (!pose || Same(*pose, e.pushed)) continue;
        GameObject* go = c->gameObject();
        go->SetRotation(pose->rotation);
        go->SetPosition(pose->positionM - pose->rotation * c->center);
        e.pushed = *pose;
    }
    m_epoch = GameObject::TransformEpoch();
    m_events.clear();
    // Events are dispatched after the write-back loop, so hooks see the objects where this step
    // left them.
    m_world->DrainEvents(m_events);
    for (const auto& ev : m_events) Dispatch(ev);
}

void PhysicsSystem::SceneUnloading(Scene&) {}

void PhysicsSystem::Dispatch(const PhysicsEvent& e) {
    Entry* ea = FindEntry(e.a);
    Entry* eb = FindEntry(e.b);
    // Copies the references out of the entries, since a hook may unregister a collider and erase
    // the entry that ea or eb points to.
    Ref<Collider> ca = ea ? ea->collider : Ref<Collider>();
    Ref<Collider> cb = eb ? eb->collider : Ref<Collider>();
    if (!ca.Get() || !cb.Get()) return;
    auto deliver = [&](Ref<Collider>& self, Ref<Collider>& other) {
        Collider* s = self.Get();
        Collider* o = other.Get();
        if (!s || !o) return;
        ToComponents(s->gameObject(), [&](Component& target) {
            // Checked again for each component, as an earlier hook may have destroyed the other
            // collider.
            Collider* live = other.Get();
            if (!live) return;
            switch (e.kind) {
                case PhysicsEvent::Kind::TriggerEnter: target.OnTriggerEnter(*live); break;
                case PhysicsEvent::Kind::TriggerExit: target.OnTriggerExit(*live); break;
                case PhysicsEvent::Kind::ContactBegin: {
                    Collision col{live, live->gameObject()};
                    target.OnCollisionEnter(col);
                    break;
                }
            }
        });
    };
    deliver(ca, cb);
    deliver(cb, ca);
}

std::optional<PhysicsHit> PhysicsSystem::Raycast(const Vec3& origin, const Vec3& direction,
                                                 float maxDistance, bool includeTriggers,
                                                 const Collider* ignore) {
    RayQuery q;
    q.originM = origin;
    q.direction = direction;
    q.maxDistanceM = maxDistance;
    q.includeTriggers = includeTriggers;
    if (ignore && ignore->m_id) q.ignoreId = ignore->m_id;
    // Pushes moves made since the last sync, so a static collider moved earlier in the frame is
    // hit at its new place.
    Sync();
    auto hit = m_world->Raycast(q);
    if (!hit) return std::nullopt;
    Entry* e = FindEntry(hit->id);
    Collider* c = e ? e->collider.Get() : nullptr;
    if (!c) return std::nullopt;
    return PhysicsHit{c, c->gameObject(), hit->pointM, hit->normal, hit->distanceM};
}

std::optional<PhysicsHit> Physics::Raycast(const Vec3& origin, const Vec3& direction,
                                           float maxDistance, bool includeTriggers,
                                           const Collider* ignore) {
    PhysicsSystem* s = PhysicsSystem::Get();
    // Without a running system the answer is the same as a miss.
    if (!s) return std::nullopt;
    return s->Raycast(origin, direction, maxDistance, includeTriggers, ignore);
}

}  // namespace ph
