// PhysicsWorld.cpp -- the physics world over Bullet: objects, steps, pair tracking, queries.
#include "platform/physics/PhysicsWorld.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <unordered_map>
#include <utility>

#include <BulletCollision/BroadphaseCollision/btDbvtBroadphase.h>
#include <btBulletDynamicsCommon.h>
#include <glm/common.hpp>
#include <glm/geometric.hpp>

#include "platform/core/Log.h"
#include "platform/physics/CharacterMover.h"
#include "platform/physics/PairTracker.h"
#include "platform/physics/RayPrimitives.h"

namespace ph {

namespace {

// A solid pair counts as touching while Bullet keeps a contact point closer than this.
constexpr btScalar kTouchDistanceM = 0.005f;
// A character's contact probe reaches this much beyond its skin.
constexpr float kProbeReachM = 0.01f;

btVector3 ToBt(glm::vec3 v) {
    return {v.x, v.y, v.z};
}
glm::vec3 ToGlm(const btVector3& v) {
    return {v.x(), v.y(), v.z()};
}
btQuaternion ToBt(glm::quat q) {
    // Bullet's constructor takes w last and glm's takes it first, so both conversions reorder the
    // components. Passing them straight through would give a different rotation.
    return {q.x, q.y, q.z, q.w};
}
glm::quat ToGlm(const btQuaternion& q) {
    return {q.w(), q.x(), q.y(), q.z()};
}
btTransform ToBt(const BodyPose& pose) {
    return btTransform(ToBt(pose.rotation), ToBt(pose.positionM));
}
// Characters use this for their body, sweeps and probes alike. Their capsule stays vertical, and a
// rotation they are given is kept apart in characterRotation.
btTransform Upright(glm::vec3 positionM) {
    return btTransform(btQuaternion::getIdentity(), ToBt(positionM));
}

bool Finite(float v) {
    return std::isfinite(v);
}
bool Finite(glm::vec3 v) {
    return Finite(v.x) && Finite(v.y) && Finite(v.z);
}

// Normalises a pose's rotation; empty if the pose is not finite or the rotation is degenerate.
std::optional<BodyPose> CleanPose(const BodyPose& pose) {
    const glm::quat& q = pose.rotation;
    const float len = std::sqrt(q.w * q.w + q.x * q.x + q.y * q.y + q.z * q.z);
    // A NaN or infinite component makes len non-finite, so this one test covers the whole
    // quaternion. A near-zero length is refused because the division below would blow up; a
    // quaternion of (2, 0, 0, 0) just becomes (1, 0, 0, 0).
    if (!Finite(pose.positionM) || !Finite(len) || len < 1e-6f) {
        return std::nullopt;
    }
    return BodyPose{pose.positionM, glm::quat(q.w / len, q.x / len, q.y / len, q.z / len)};
}

enum class Role : uint8_t { Collider, Character };

// A character's extra collision state: the skin-grown capsule for sweeps and penetration tests
// and a slightly larger one that finds what the character touches. Neither is in the world.
struct CharacterParts {
    // The cylinder length is shared by both shapes and the radius grows, so the capsule expands
    // evenly in every direction. With radius 0.4 and skin 0.05 the sweep capsule has radius 0.45
    // and the probe 0.46.
    CharacterParts(const CharacterDesc& desc, float cylinderM)
        : mover(desc),
          sweepShape(desc.radiusM + desc.skinWidthM, cylinderM),
          probeShape(desc.radiusM + desc.skinWidthM + kProbeReachM, cylinderM) {
        // The objects keep the addresses of the sibling shapes, so a CharacterParts must stay
        // where it was built; Body holds it through a unique_ptr. No user pointer is set, which is
        // how ProbeCallback tells the probe from a real body.
        sweepObject.setCollisionShape(&sweepShape);
        probeObject.setCollisionShape(&probeShape);
    }

    CharacterMover mover;
    btCapsuleShape sweepShape;
    btCapsuleShape probeShape;
    btCollisionObject sweepObject;
    btCollisionObject probeObject;
};

// One object of the world. Bullet objects point back here through their user pointer.
struct Body {
    uint64_t id = 0;
    Role role = Role::Collider;
    BodyKind kind = BodyKind::Static;  // characters are kinematic to Bullet
    ColliderShape shapeDesc;
    glm::vec3 scale{1.0f};
    float massKg = 1.0f;
    FreezeAxes freeze;
    bool isTrigger = false;
    bool enabled = true;
    bool inWorld = false;
    // True exactly while this body is in pendingTargets. Code that clears one must clear the
    // other, or a later MoveKinematic would not queue the body or would queue it twice.
    bool hasTarget = false;  // a MoveKinematic is pending
    glm::quat characterRotation{1.0f, 0.0f, 0.0f, 0.0f};
    // Start and end of the pending move. StepOnce blends between them by substep.
    btTransform targetFrom;
    btTransform targetTo;

    // Declared in build order; destroyed in reverse (body before shape before mesh data).
    std::vector<float> meshVertices;
    std::vector<int> meshIndices;
    std::unique_ptr<btTriangleIndexVertexArray> meshArray;
    std::unique_ptr<btCollisionShape> shape;
    std::unique_ptr<btRigidBody> rigid;
    std::unique_ptr<CharacterParts> character;

    // Kinematic bodies and characters count as moving even when they stand still, since the test
    // is about what they may do. Two static objects therefore make no trigger pair.
    bool IsMoving() const { return role == Role::Character || kind != BodyKind::Static; }
    bool IsDynamic() const { return role == Role::Collider && kind == BodyKind::Dynamic; }
};

Body* BodyOf(const btCollisionObject* object) {
    return object ? static_cast<Body*>(object->getUserPointer()) : nullptr;
}

Body* BodyOf(const btBroadphaseProxy* proxy) {
    return BodyOf(static_cast<const btCollisionObject*>(proxy->m_clientObject));
}

// Trigger pairs: a trigger on one side and something that is not static on one side.
bool IsTriggerPair(const Body& a, const Body& b) {
    return (a.isTrigger || b.isTrigger) && (a.IsMoving() || b.IsMoving());
}

// Contact-event pairs: two solids, one dynamic or a character.
bool IsContactPair(const Body& a, const Body& b) {
    return !a.isTrigger && !b.isTrigger &&
           (a.IsDynamic() || b.IsDynamic() || a.role == Role::Character ||
            b.role == Role::Character);
}

// Broadphase pairs exist only where a trigger event or a collision response can come of them:
// trigger pairs, and solid pairs with a dynamic side. Characters meet static and kinematic
// solids through their own sweeps, so those pairs are never made.
class PairFilter final : public btOverlapFilterCallback {
public:
    bool needBroadphaseCollision(btBroadphaseProxy* proxy0,
                                 btBroadphaseProxy* proxy1) const override {
        const Body* a = BodyOf(proxy0);
        const Body* b = BodyOf(proxy1);
        // A proxy whose object carries no Body is not one of this world's, and nothing could be
        // reported for it.
        if (!a || !b) {
            return false;
        }
        if (a->isTrigger || b->isTrigger) {
            return IsTriggerPair(*a, *b);
        }
        // Without this test, kinematic and static solids would be paired and checked each step
        // although neither can be pushed. Contact events between a character and such solids come
        // from ProbeCallback instead.
        return a->IsDynamic() || b->IsDynamic();
    }
};

// Trigger pairs get a fresh manifold every step: persistent contact points are what keeps a
// solver stable, but for an overlap test they would report a pair for a while after it parted.
void FreshTriggerNearCallback(btBroadphasePair& pair, btCollisionDispatcher& dispatcher,
                              const btDispatcherInfo& info) {
    // A new pair has no algorithm yet, and so no old contact points to clear; the default callback
    // creates it.
    if (pair.m_algorithm) {
        const Body* a = BodyOf(pair.m_pProxy0);
        const Body* b = BodyOf(pair.m_pProxy1);
        if (a && b && (a->isTrigger || b->isTrigger)) {
            // The array is reused between calls to avoid an allocation per pair. Resizing to 0
            // drops the previous pair's manifolds but keeps the memory.
            thread_local btManifoldArray manifolds;
            manifolds.resize(0);
            pair.m_algorithm->getAllContactManifolds(manifolds);
            for (int i = 0; i < manifolds.size(); ++i) {
                manifolds[i]->clearManifold();
            }
        }
    }
    btCollisionDispatcher::defaultNearCallback(pair, dispatcher, info);
}

// Collects, for one object, the other objects of its trigger pairs that it penetrates now.
struct OverlapCallback final : btCollisionWorld::ContactResultCallback {
    OverlapCallback(const Body& self, std::vector<IdPair>& out) : m_self(self), m_out(out) {}

    bool needsCollision(btBroadphaseProxy* proxy) const override {
        const Body* other = BodyOf(proxy);
        return other && other != &m_self && IsTriggerPair(m_self, *other);
    }

    btScalar addSingleResult(btManifoldPoint& point, const btCollisionObjectWrapper* wrap0, int,
                             int, const btCollisionObjectWrapper* wrap1, int, int) override {
        // A negative distance is penetration. Bullet also reports points across a small gap, and
        // those must not open a trigger. The same pair may be pushed several times, once for each
        // penetrating point.
        if (point.getDistance() < 0.0f) {
            const Body* a = BodyOf(wrap0->getCollisionObject());
            const Body* b = BodyOf(wrap1->getCollisionObject());
            // Bullet may hand over the two objects in either order, so the other side is found by
            // comparing with m_self.
            const Body* other = a == &m_self ? b : a;
            if (other) {
                m_out.push_back(IdPair::Of(m_self.id, other->id));
            }
        }
        return 0.0f;
    }

    const Body& m_self;
    std::vector<IdPair>& m_out;
};

// Collects the solids within reach of a character's probe capsule.
struct ProbeCallback final : btCollisionWorld::ContactResultCallback {
    ProbeCallback(const Body& self, std::vector<IdPair>& out) : m_self(self), m_out(out) {}

    bool needsCollision(btBroadphaseProxy* proxy) const override {
        const Body* other = BodyOf(proxy);
        // Triggers are turned away by IsContactPair. Static and kinematic solids pass because
        // m_self is a character, so walking into a wall yields a contact even though the
        // broadphase makes no such pair.
        return other && other != &m_self && IsContactPair(m_self, *other);
    }

    btScalar addSingleResult(btManifoldPoint& point, const btCollisionObjectWrapper* wrap0, int,
                             int, const btCollisionObjectWrapper* wrap1, int, int) override {
        if (point.getDistance() < 0.0f) {
            // The probe object has no user pointer, so whichever side resolves to a Body is the
            // thing touched.
            const Body* other = BodyOf(wrap0->getCollisionObject());
            if (!other) {
                other = BodyOf(wrap1->getCollisionObject());
            }
            if (other) {
                m_out.push_back(IdPair::Of(m_self.id, other->id));
            }
        }
        return 0.0f;
    }

    const Body& m_self;
    std::vector<IdPair>& m_out;
};

// Finds the deepest penetration of a character's sweep capsule into solids.
struct PenetrationCallback final : btCollisionWorld::ContactResultCallback {
    PenetrationCallback(const Body& self, const btCollisionObject& probe)
        : m_self(self), m_probe(probe) {}

    bool needsCollision(btBroadphaseProxy* proxy) const override {
        const Body* other = BodyOf(proxy);
        // Unlike the probe, this asks about the geometry that blocks a character, so every solid
        // counts, dynamic ones included.
        return other && other != &m_self && !other->isTrigger;
    }

    btScalar addSingleResult(btManifoldPoint& point, const btCollisionObjectWrapper* wrap0, int,
                             int, const btCollisionObjectWrapper*, int, int) override {
        const btScalar distance = point.getDistance();
        // The starting value is 0, so a point that is just touching or apart does not register.
        // After points at -0.01, -0.03 and -0.02 the result is the one at -0.03.
        if (distance < m_deepest) {
            m_deepest = distance;
            // The normal points from the second object towards the first.
            const bool probeFirst = wrap0->getCollisionObject() == &m_probe;
            // The result has to push the capsule out of the solid, so the normal is reversed when
            // the capsule came as the second object.
            m_pushDir = probeFirst ? point.m_normalWorldOnB : -point.m_normalWorldOnB;
        }
        return 0.0f;
    }

    const Body& m_self;
    const btCollisionObject& m_probe;
    btScalar m_deepest = 0.0f;
    btVector3 m_pushDir{0.0f, 0.0f, 0.0f};
};

// Closest surface a character's sweep capsule moves into, skipping itself and triggers.
struct SweepCallback final : btCollisionWorld::ConvexResultCallback {
    SweepCallback(const Body& self, const btVector3& dir) : m_self(self), m_dir(dir) {}

    bool needsCollision(btBroadphaseProxy* proxy) const override {
        const Body* other = BodyOf(proxy);
        return other && other != &m_self && !other->isTrigger;
    }

    btScalar addSingleResult(btCollisionWorld::LocalConvexResult& result,
                             bool normalInWorldSpace) override {
        // Bullet may give the normal in the hit object's own axes. The comparison with m_dir needs
        // world axes, so it is rotated first.
        btVector3 normal = normalInWorldSpace
                               ? result.m_hitNormalLocal
                               : result.m_hitCollisionObject->getWorldTransform().getBasis() *
                                     result.m_hitNormalLocal;
        // A surface is a hit if its normal opposes the motion. Without this, a capsule resting on
        // the floor would be stopped by the floor while sliding along it: motion (1, 0, 0) and
        // normal (0, 1, 0) give a dot product of 0.
        if (normal.dot(m_dir) >= 0.0f || result.m_hitFraction >= m_closestHitFraction) {
            // Returning the unchanged fraction lets Bullet go on looking for nearer hits, as if
            // this one had not been found.
            return m_closestHitFraction;  // moving along or away from it: not in the way
        }
        m_closestHitFraction = result.m_hitFraction;
        m_normal = normal.normalized();
        m_point = result.m_hitPointLocal;  // world space for sweeps
        m_hit = BodyOf(result.m_hitCollisionObject);
        return m_closestHitFraction;
    }

    const Body& m_self;
    btVector3 m_dir;
    btVector3 m_normal{0.0f, 1.0f, 0.0f};
    btVector3 m_point{0.0f, 0.0f, 0.0f};
    const Body* m_hit = nullptr;
};

// Closest hit of a ray on one mesh, through Bullet's triangle ray test.
struct MeshRayCallback final : btCollisionWorld::RayResultCallback {
    // Starting from the best fraction so far makes Bullet discard triangles behind a hit already
    // found on another object.
    explicit MeshRayCallback(btScalar closestFraction) { m_closestHitFraction = closestFraction; }

    btScalar addSingleResult(btCollisionWorld::LocalRayResult& result,
                             bool normalInWorldSpace) override {
        if (result.m_hitFraction >= m_closestHitFraction) {
            return m_closestHitFraction;
        }
        m_closestHitFraction = result.m_hitFraction;
        // hasHit in the base class tests this pointer, so leaving it unset would make TestMesh
        // ignore the hit.
        m_collisionObject = result.m_collisionObject;
        m_normal = normalInWorldSpace ? result.m_hitNormalLocal
                                      : m_collisionObject->getWorldTransform().getBasis() *
                                            result.m_hitNormalLocal;
        return m_closestHitFraction;
    }

    btVector3 m_normal{0.0f, 0.0f, 0.0f};
};

// Walks the broadphase along a ray, keeping the nearest hit. Boxes, spheres and capsules are
// tested exactly here (much cheaper than Bullet's general convex cast); meshes go to Bullet.
// Candidates whose box lies beyond the best hit so far are skipped.
class RayQueryCallback final : public btBroadphaseRayCallback {
public:
    RayQueryCallback(const RayQuery& query, glm::vec3 dir)
        : m_query(query),
          m_from(ToBt(query.originM)),
          m_dir(ToBt(dir)),
          m_best(query.maxDistanceM) {
        for (int i = 0; i < 3; ++i) {
            // A zero component has no inverse, so a very large number stands in and the slab test
            // still works. The direction (0, -0.5, 0.87) gives about (large, -2, 1.15), with signs
            // 0, 1, 0.
            m_rayDirectionInverse[i] = m_dir[i] == 0.0f ? BT_LARGE_FLOAT : 1.0f / m_dir[i];
            // The sign picks which corner of a box the ray enters first on that axis.
            m_signs[i] = m_rayDirectionInverse[i] < 0.0f;
        }
        m_lambda_max = query.maxDistanceM;
    }

    bool process(const btBroadphaseProxy* proxy) override {
        const auto* object = static_cast<const btCollisionObject*>(proxy->m_clientObject);
        const Body* body = BodyOf(object);
        if (!body || (!m_query.includeTriggers && body->isTrigger) ||
            (m_query.ignoreId && body->id == *m_query.ignoreId)) {
            // The returned value does not steer WalkRayTree, which ignores it. Leaving early here
            // just means this object adds no hit.
            return true;
        }
        btScalar entry = 0.0f;
        if (!Reaches(proxy->m_aabbMin, proxy->m_aabbMax, entry)) {
            return true;
        }
        const btTransform& t = object->getWorldTransform();
        // The transpose of a rotation is its inverse. Turning the ray into the shape's axes lets
        // the primitive tests assume a centred, unrotated shape, and since a rotation keeps
        // lengths, the distance found is still in metres.
        const btMatrix3x3 toLocal = t.getBasis().transpose();
        const glm::vec3 origin = ToGlm(toLocal * (m_from - t.getOrigin()));
        const glm::vec3 dir = ToGlm(toLocal * m_dir);
        const btCollisionShape* shape = object->getCollisionShape();
        std::optional<RayPrimitiveHit> hit;
        switch (shape->getShapeType()) {
            case BOX_SHAPE_PROXYTYPE:
                hit =
                    RayBox(origin, dir,
                           ToGlm(static_cast<const btBoxShape*>(shape)->getHalfExtentsWithMargin()),
                           m_best);
                break;
            case SPHERE_SHAPE_PROXYTYPE:
                hit = RaySphere(origin, dir, static_cast<const btSphereShape*>(shape)->getRadius(),
                                m_best);
                break;
            case CAPSULE_SHAPE_PROXYTYPE: {
                const auto* capsule = static_cast<const btCapsuleShape*>(shape);
                hit =
                    RayCapsule(origin, dir, capsule->getRadius(), capsule->getHalfHeight(), m_best);
                // Bullet's half height covers the cylinder alone, without the round caps.
                break;
            }
            // Shapes without an exact test above go through Bullet's ray test. TestMesh updates
            // the best hit itself, so the common code after the switch is skipped.
            default: TestMesh(object, body); return true;
        }
        if (hit && hit->distanceM < m_best) {
            m_best = hit->distanceM;
            m_hit = body;
            // The primitive's normal is in the shape's axes and has to be turned back to the
            // world.
            m_normal = t.getBasis() * ToBt(hit->normal);
        }
        return true;
    }

    // True if the ray meets the box before the best hit so far; `entry` is where, in metres.
    bool Reaches(const btVector3& min, const btVector3& max, btScalar& entry) const {
        const btVector3 bounds[2] = {min, max};
        // The upper limit is m_best, not the full ray length. As hits are found this test rejects
        // more boxes, which is what makes the tree walk prune.
        return btRayAabb2(m_from, m_rayDirectionInverse, m_signs, bounds, entry, 0.0f, m_best);
    }

    const Body* Hit() const { return m_hit; }
    float DistanceM() const { return m_best; }
    glm::vec3 Normal() const { return ToGlm(m_normal); }

private:
    void TestMesh(const btCollisionObject* object, const Body* body) {
        // The ray keeps its full length while the callback starts at a fraction of it. On a 100 m
        // ray with a best hit at 25 m the limit is 0.25, and a triangle at fraction 0.1 brings
        // m_best down to 10 m.
        const btVector3 to = m_from + m_dir * m_query.maxDistanceM;
        MeshRayCallback callback(m_best / m_query.maxDistanceM);
        btCollisionWorld::rayTestSingle(
            btTransform(btQuaternion::getIdentity(), m_from),
            btTransform(btQuaternion::getIdentity(), to), const_cast<btCollisionObject*>(object),
            object->getCollisionShape(), object->getWorldTransform(), callback);
        if (callback.hasHit()) {
            m_best = callback.m_closestHitFraction * m_query.maxDistanceM;
            m_hit = body;
            m_normal = callback.m_normal;
        }
    }

    // Held by reference, so the query must outlive the callback. Both callers keep it alive
    // through the walk.
    const RayQuery& m_query;
    btVector3 m_from;
    btVector3 m_dir;
    btScalar m_best;  // metres along the ray
    const Body* m_hit = nullptr;
    btVector3 m_normal{0.0f, 0.0f, 0.0f};
};

// Walks one broadphase tree along a ray, nearer child first, skipping every box that starts
// beyond the best hit so far (Bullet's own walk always tests the full ray length).
void WalkRayTree(const btDbvtNode* root, RayQueryCallback& callback) {
    constexpr int kStackSize = 128;
    const btDbvtNode* stack[kStackSize];
    int top = 0;
    if (root) {
        stack[top++] = root;
    }
    while (top > 0) {
        const btDbvtNode* node = stack[--top];
        btScalar entry = 0.0f;
        // The box was tested when it was pushed, but m_best may have shrunk since, so a branch
        // that looked useful then can be dropped now.
        if (!callback.Reaches(node->volume.Mins(), node->volume.Maxs(), entry)) {
            continue;
        }
        if (node->isleaf()) {
            // Leaves of the broadphase trees store the proxy as their data; inner nodes store two
            // children.
            callback.process(static_cast<const btBroadphaseProxy*>(node->data));
            continue;
        }
        // A node can push two children, so room for both is checked first. With 127 entries
        // waiting the branch is walked by a nested call, which shares the callback and so keeps
        // the best hit.
        if (top + 2 > kStackSize) {
            WalkRayTree(node, callback);  // very deep tree: finish this branch on a fresh stack
            continue;
        }
        btScalar entry0 = 0.0f;
        btScalar entry1 = 0.0f;
        const btDbvtNode* child0 = node->childs[0];
        const btDbvtNode* child1 = node->childs[1];
        const bool hit0 = callback.Reaches(child0->volume.Mins(), child0->volume.Maxs(), entry0);
        const bool hit1 = callback.Reaches(child1->volume.Mins(), child1->volume.Maxs(), entry1);
        if (hit0 && hit1) {
            // The farther child goes on the stack first, so the nearer one is popped first. An
            // early hit there often rules out the farther branch.
            const bool firstNear = entry0 <= entry1;
            stack[top++] = firstNear ? child1 : child0;
            stack[top++] = firstNear ? child0 : child1;
        } else if (hit0) {
            stack[top++] = child0;
        } else if (hit1) {
            stack[top++] = child1;
        }
    }
}

std::string IdText(uint64_t id) {
    return std::to_string(id);
}

bool ValidShape(const ColliderShape& shape, std::string& why) {
    switch (shape.kind) {
        case ShapeKind::Box:
            // The finite test comes first because NaN compares false with <= 0 and would otherwise
            // pass.
            if (!Finite(shape.halfExtentsM) || shape.halfExtentsM.x <= 0.0f ||
                shape.halfExtentsM.y <= 0.0f || shape.halfExtentsM.z <= 0.0f) {
                why = "box half extents must be finite and > 0";
                return false;
            }
            return true;
        case ShapeKind::Sphere:
            if (!Finite(shape.radiusM) || shape.radiusM <= 0.0f) {
                why = "sphere radius must be finite and > 0";
                return false;
            }
            return true;
        case ShapeKind::Capsule:
            if (!Finite(shape.radiusM) || shape.radiusM <= 0.0f || !Finite(shape.heightM) ||
                shape.heightM < 0.0f) {
                why = "capsule radius must be > 0 and height >= 0, both finite";
                return false;
            }
            return true;
        case ShapeKind::Mesh:
            // Empty vertices need no test of their own: with at least one index present, the range
            // check below fails for index 0.
            if (shape.indices.empty() || shape.indices.size() % 3 != 0) {
                why = "mesh needs a non-empty index list in threes";
                return false;
            }
            for (uint32_t index : shape.indices) {
                if (index >= shape.verticesM.size()) {
                    why = "mesh index out of range";
                    return false;
                }
            }
            for (glm::vec3 v : shape.verticesM) {
                if (!Finite(v)) {
                    why = "mesh vertex not finite";
                    return false;
                }
            }
            return true;
    }
    why = "unknown shape kind";
    return false;
}

bool ValidScale(glm::vec3 scale) {
    // A negative scale is allowed. Boxes, spheres and capsules use its absolute value, and a mesh
    // is mirrored by it. Zero would flatten the shape.
    return Finite(scale) && scale.x != 0.0f && scale.y != 0.0f && scale.z != 0.0f;
}

bool ValidCharacter(const CharacterDesc& d) {
    return Finite(d.radiusM) && d.radiusM > 0.0f && Finite(d.heightM) &&
           d.heightM >= 2.0f * d.radiusM && Finite(d.stepHeightM) && d.stepHeightM >= 0.0f &&
           Finite(d.slopeLimitDeg) && d.slopeLimitDeg >= 0.0f && d.slopeLimitDeg <= 89.0f &&
           Finite(d.skinWidthM) && d.skinWidthM > 0.0f && Finite(d.positionM);
}

// Radius of the largest sphere inside a shape: the scale of motion per step past which a
// dynamic body could pass through thin geometry, so continuous collision starts there.
float InnerRadius(const ColliderShape& shape, glm::vec3 scale) {
    const glm::vec3 s = glm::abs(scale);
    switch (shape.kind) {
        case ShapeKind::Box: {
            const glm::vec3 he = shape.halfExtentsM * s;
            // The thinnest side counts. Half extents (0.5, 0.1, 0.5) with scale (1, 2, 1) give
            // 0.2.
            return std::min({he.x, he.y, he.z});
        }
        case ShapeKind::Sphere: return shape.radiusM * std::max({s.x, s.y, s.z});
        case ShapeKind::Capsule: return shape.radiusM * std::max(s.x, s.z);
        // Zero switches continuous collision off. That suits a mesh, which AddCollider and
        // SetBodyKind do not let become dynamic.
        case ShapeKind::Mesh: return 0.0f;
    }
    return 0.0f;
}

// Builds body.shape (and the mesh arrays it reads) from body.shapeDesc and body.scale.
void BuildShape(Body& body) {
    const ColliderShape& desc = body.shapeDesc;
    const glm::vec3 s = glm::abs(body.scale);
    switch (desc.kind) {
        case ShapeKind::Box:
            body.shape = std::make_unique<btBoxShape>(ToBt(desc.halfExtentsM * s));
            break;
        case ShapeKind::Sphere:
            // A sphere cannot be stretched, so the largest axis decides: radius 0.5 with scale (1,
            // 3, 1) gives 1.5.
            body.shape = std::make_unique<btSphereShape>(desc.radiusM * std::max({s.x, s.y, s.z}));
            break;
        case ShapeKind::Capsule: {
            const float radius = desc.radiusM * std::max(s.x, s.z);
            // Our height includes both caps and Bullet wants the cylinder alone. Height 2 with y
            // scale 1.5 and a scaled radius of 0.5 gives 3 - 1 = 2. A height too small for its
            // caps gives 0, a sphere.
            const float cylinder = std::max(0.0f, desc.heightM * s.y - 2.0f * radius);
            body.shape = std::make_unique<btCapsuleShape>(radius, cylinder);
            break;
        }
        case ShapeKind::Mesh: {
            // The old shape reads the arrays that are about to be refilled, so it goes first.
            body.shape.reset();
            body.meshVertices.clear();
            for (glm::vec3 v : desc.verticesM) {
                body.meshVertices.insert(body.meshVertices.end(), {v.x, v.y, v.z});
            }
            // Bullet reads the indices as signed ints, so they are copied into an int vector.
            body.meshIndices.assign(desc.indices.begin(), desc.indices.end());
            btIndexedMesh mesh;
            mesh.m_numTriangles = static_cast<int>(body.meshIndices.size() / 3);
            // Bullet keeps these pointers and does not copy the data. The two vectors must
            // therefore stay unchanged for as long as the shape lives.
            mesh.m_triangleIndexBase =
                reinterpret_cast<const unsigned char*>(body.meshIndices.data());
            mesh.m_triangleIndexStride = 3 * sizeof(int);
            mesh.m_numVertices = static_cast<int>(desc.verticesM.size());
            mesh.m_vertexBase = reinterpret_cast<const unsigned char*>(body.meshVertices.data());
            mesh.m_vertexStride = 3 * sizeof(float);
            mesh.m_indexType = PHY_INTEGER;
            mesh.m_vertexType = PHY_FLOAT;
            body.meshArray = std::make_unique<btTriangleIndexVertexArray>();
            body.meshArray->addIndexedMesh(mesh, PHY_INTEGER);
            // The scale is set before the shape is made, because the constructor builds its tree
            // over the scaled vertices. The sign is kept here, unlike for the other shapes.
            body.meshArray->setScaling(ToBt(body.scale));
            body.shape = std::make_unique<btBvhTriangleMeshShape>(body.meshArray.get(), true, true);
            break;
        }
    }
}

}  // namespace

struct PhysicsWorld::Impl {
    explicit Impl(const PhysicsSettings& s) : settings(s) {
        world.setGravity(ToBt(s.gravityMps2));
        world.setForceUpdateAllAabbs(false);  // static objects keep their boxes until teleported
        // The filter has to be in place before the first body is added, since Bullet asks it when
        // boxes begin to overlap.
        world.getPairCache()->setOverlapFilterCallback(&filter);
        dispatcher.setNearCallback(&FreshTriggerNearCallback);
    }

    ~Impl() {
        // The bodies are destroyed before the world, as they are declared after it. Taking them
        // out first keeps the world from holding pointers to freed objects while it shuts down.
        for (auto& [id, body] : bodies) {
            if (body->inWorld) {
                world.removeRigidBody(body->rigid.get());
            }
        }
    }

    // Member order is construction order; Bullet's pieces must outlive the world using them.
    PairFilter filter;
    btDefaultCollisionConfiguration config;
    btCollisionDispatcher dispatcher{&config};
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &config};

    PhysicsSettings settings;
    // Each Body has its own allocation, so its address survives a rehash of the map. Bullet's user
    // pointers and the raw pointer lists below depend on that.
    std::unordered_map<uint64_t, std::unique_ptr<Body>> bodies;
    // Holds disabled characters too; dynamics holds only bodies that are in the world.
    std::vector<Body*> characters;
    std::vector<Body*> dynamics;
    std::vector<Body*> pendingTargets;
    // Overlaps report both a start and an end. Contacts have no end kind, so a solid pair that
    // parts queues nothing.
    PairTracker overlaps{PhysicsEvent::Kind::TriggerEnter, PhysicsEvent::Kind::TriggerExit};
    PairTracker contacts{PhysicsEvent::Kind::ContactBegin, std::nullopt};
    // Grows until DrainEvents takes it. Changes made between steps add to it as well as the steps
    // themselves.
    std::vector<PhysicsEvent> events;
    std::vector<IdPair> overlapScratch;
    std::vector<IdPair> contactScratch;
    int fixedLeavesAtRebuild = 0;
    int fixedLeavesLastStep = 0;

    Body* Find(uint64_t id) const {
        const auto it = bodies.find(id);
        return it == bodies.end() ? nullptr : it->second.get();
    }

    Body* FindCollider(uint64_t id) const {
        Body* body = Find(id);
        return body && body->role == Role::Collider ? body : nullptr;
    }

    static void Erase(std::vector<Body*>& list, const Body* body) {
        list.erase(std::remove(list.begin(), list.end(), body), list.end());
    }

    void AddToWorld(Body& body) {
        // Bullet gives a dynamic body the world's gravity when it is added, so a body that was out
        // during SetGravity picks up the new value here.
        world.addRigidBody(body.rigid.get());
        body.inWorld = true;
        if (body.IsDynamic()) {
            dynamics.push_back(&body);
        }
    }

    void RemoveFromWorld(Body& body) {
        if (!body.inWorld) {
            return;
        }
        world.removeRigidBody(body.rigid.get());
        body.inWorld = false;
        // Erasing without asking about the kind matters: SetBodyKind has already changed it by the
        // time Refile gets here, so IsDynamic would answer for the new kind.
        Erase(dynamics, &body);
    }

    // Sets Bullet's flags, mass and activation from the body's kind, trigger flag and locks.
    // The body must be out of the world (Bullet files objects by kind when they are added).
    void ApplyKind(Body& body) {
        btRigidBody& rigid = *body.rigid;
        // Clears the flags this method owns before setting them again, so nothing is left over
        // from the former kind, while other flags Bullet may have set survive.
        int flags =
            rigid.getCollisionFlags() &
            ~(btCollisionObject::CF_STATIC_OBJECT | btCollisionObject::CF_KINEMATIC_OBJECT |
              btCollisionObject::CF_NO_CONTACT_RESPONSE | btCollisionObject::CF_CHARACTER_OBJECT);
        if (body.isTrigger) {
            flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
        }
        const bool dynamic = body.IsDynamic();
        if (dynamic) {
            btVector3 inertia(0.0f, 0.0f, 0.0f);
            body.shape->calculateLocalInertia(body.massKg, inertia);
            rigid.setMassProps(body.massKg, inertia);
            const float inner = InnerRadius(body.shapeDesc, body.scale);
            // A step longer than this switches on the swept test, which uses a sphere a little
            // smaller than the body. With an inner radius of 0.2 the threshold is 0.2 and the
            // sphere 0.16.
            rigid.setCcdMotionThreshold(inner);
            rigid.setCcdSweptSphereRadius(0.8f * inner);
        } else {
            // Bullet treats mass 0 as immovable. The velocities are cleared as well, so a body
            // that was falling does not carry its speed into the new kind.
            rigid.setMassProps(0.0f, btVector3(0.0f, 0.0f, 0.0f));
            rigid.setLinearVelocity(btVector3(0.0f, 0.0f, 0.0f));
            rigid.setAngularVelocity(btVector3(0.0f, 0.0f, 0.0f));
            rigid.setCcdMotionThreshold(0.0f);
            if (body.kind == BodyKind::Static && body.role == Role::Collider) {
                flags |= btCollisionObject::CF_STATIC_OBJECT;
            } else {
                flags |= btCollisionObject::CF_KINEMATIC_OBJECT;
            }
            if (body.role == Role::Character) {
                flags |= btCollisionObject::CF_CHARACTER_OBJECT;
            }
        }
        // Comes after setMassProps, because that call changes the static flag by itself: with mass
        // 0 it would mark a kinematic body or a character as static.
        rigid.setCollisionFlags(flags);
        rigid.updateInertiaTensor();
        // Moving bodies never sleep: a sleeping pair would stop refreshing its overlap state.
        if (body.kind == BodyKind::Static && body.role == Role::Collider) {
            // Bullet then skips the body when it refreshes boxes, which is why a moved static
            // object needs updateSingleAabb.
            rigid.forceActivationState(ISLAND_SLEEPING);
        } else {
            rigid.forceActivationState(DISABLE_DEACTIVATION);
        }
        // Runs last, as the axis factors scale the inverse mass that was set above.
        ApplyFreeze(body);
    }

    static void ApplyFreeze(Body& body) {
        const FreezeAxes& f = body.freeze;
        // A factor of 0 locks an axis and 1 leaves it free. The current velocity is multiplied
        // too, so freezing X turns (3, 2, 0) into (0, 2, 0) at once.
        const btVector3 linear(f.positionX ? 0.0f : 1.0f, f.positionY ? 0.0f : 1.0f,
                               f.positionZ ? 0.0f : 1.0f);
        const btVector3 angular(f.rotationX ? 0.0f : 1.0f, f.rotationY ? 0.0f : 1.0f,
                                f.rotationZ ? 0.0f : 1.0f);
        btRigidBody& rigid = *body.rigid;
        rigid.setLinearFactor(linear);
        rigid.setAngularFactor(angular);
        rigid.setLinearVelocity(rigid.getLinearVelocity() * linear);
        rigid.setAngularVelocity(rigid.getAngularVelocity() * angular);
    }

    // Re-files a body after a change of kind, trigger flag or shape, then re-reads its overlaps.
    void Refile(Body& body) {
        // A disabled body gets its new flags but stays out. SetEnabled adds it and reads its
        // overlaps later.
        const bool wasIn = body.inWorld;
        RemoveFromWorld(body);
        ApplyKind(body);
        if (wasIn) {
            AddToWorld(body);
            RefreshOverlapsOf(body);
        }
    }

    std::unique_ptr<btRigidBody> MakeRigid(Body& body, const btTransform& transform) {
        btRigidBody::btRigidBodyConstructionInfo info(0.0f, nullptr, body.shape.get());
        auto rigid = std::make_unique<btRigidBody>(info);
        rigid->setUserPointer(&body);
        rigid->setWorldTransform(transform);
        // Both transforms must match. Bullet takes a kinematic body's velocity from their
        // difference, so a body placed far from the centre would otherwise seem to arrive at great
        // speed.
        rigid->setInterpolationWorldTransform(transform);
        return rigid;
    }

    // Recomputes the trigger pairs of one object against the world as it stands now.
    void RefreshOverlapsOf(Body& body) {
        overlapScratch.clear();
        // For a body out of the world the list stays empty, so its remaining trigger pairs end.
        if (body.inWorld) {
            OverlapCallback callback(body, overlapScratch);
            world.contactTest(body.rigid.get(), callback);
        }
        overlaps.ReplaceFor(body.id, overlapScratch, events);
    }

    // Ends everything an object takes part in, as it leaves the world.
    void DropPairsOf(Body& body) {
        overlaps.DropAll(body.id, events);
        contacts.DropAll(body.id, events);
    }

    // Reads this step's overlaps and contacts and queues the changes.
    void TrackPairs() {
        overlapScratch.clear();
        contactScratch.clear();
        const int manifoldCount = dispatcher.getNumManifolds();
        for (int i = 0; i < manifoldCount; ++i) {
            const btPersistentManifold* manifold = dispatcher.getManifoldByIndexInternal(i);
            // A manifold can outlive its contact points while the boxes still overlap, so an empty
            // one means no contact.
            const int pointCount = manifold->getNumContacts();
            if (pointCount == 0) {
                continue;
            }
            const Body* a = BodyOf(manifold->getBody0());
            const Body* b = BodyOf(manifold->getBody1());
            if (!a || !b) {
                continue;
            }
            btScalar nearest = manifold->getContactPoint(0).getDistance();
            for (int p = 1; p < pointCount; ++p) {
                nearest = std::min(nearest, manifold->getContactPoint(p).getDistance());
            }
            if (a->isTrigger || b->isTrigger) {
                // A trigger needs real penetration, while solids get a small allowance, since the
                // solver leaves resting bodies hovering around zero. A gap of 0.003 m counts as
                // contact for solids but not as overlap.
                if (nearest < 0.0f && IsTriggerPair(*a, *b)) {
                    overlapScratch.push_back(IdPair::Of(a->id, b->id));
                }
            } else if (a->role != Role::Character && b->role != Role::Character &&
                       nearest < kTouchDistanceM && IsContactPair(*a, *b)) {
                contactScratch.push_back(IdPair::Of(a->id, b->id));
            }
        }
        for (Body* character : characters) {
            if (!character->inWorld) {
                continue;
            }
            CharacterParts& parts = *character->character;
            // The probe is not in the world and does not follow the character by itself.
            parts.probeObject.setWorldTransform(character->rigid->getWorldTransform());
            ProbeCallback callback(*character, contactScratch);
            world.contactTest(&parts.probeObject, callback);
        }
        // Both lists now describe the whole world, so pairs missing from them have ended.
        // RefreshOverlapsOf, by contrast, replaces the pairs of one id.
        overlaps.Replace(overlapScratch, events);
        contacts.Replace(contactScratch, events);
    }

    void StepOnce(btScalar dt, float targetFraction) {
        // With three substeps the fractions are 1/3, 2/3 and 1, so the body crosses the distance
        // evenly and reaches the target exactly on the last one.
        for (Body* body : pendingTargets) {
            btTransform t;
            t.setOrigin(
                body->targetFrom.getOrigin().lerp(body->targetTo.getOrigin(), targetFraction));
            t.setRotation(
                body->targetFrom.getRotation().slerp(body->targetTo.getRotation(), targetFraction));
            // Only the world transform moves: Bullet derives the body's velocity from it.
            body->rigid->setWorldTransform(t);
        }
        // With 0 as the step limit Bullet runs one step of exactly dt and does no splitting or
        // interpolation of its own. The splitting is done in Step, so pairs can be tracked after
        // each substep.
        world.stepSimulation(dt, 0, dt);
        TrackPairs();
    }

    void Step(float dtSeconds) {
        // Written as a negation so that NaN lands here too. Time stands still, but overlaps and
        // contacts are brought up to date; pending kinematic targets wait for a real step.
        if (!(dtSeconds > 0.0f) || !Finite(dtSeconds)) {
            world.performDiscreteCollisionDetection();
            TrackPairs();
            return;
        }
        const float maxSub =
            settings.maxSubStepSeconds > 0.0f ? settings.maxSubStepSeconds : dtSeconds;
        // The small subtraction absorbs rounding. For 0.05 s and a limit of 1/60 s the quotient
        // may come out just above 3, and without it ceil would give 4.
        const int count = std::clamp(static_cast<int>(std::ceil(dtSeconds / maxSub - 1e-4f)), 1,
                                     std::max(1, settings.maxSubSteps));
        // The whole time is always simulated. When maxSubSteps caps the count the substeps grow:
        // 0.1 s with a limit of 0.02 s needs 5, but a cap of 4 gives 4 steps of 0.025 s.
        const btScalar sub = dtSeconds / static_cast<float>(count);
        for (int i = 0; i < count; ++i) {
            StepOnce(sub, static_cast<float>(i + 1) / static_cast<float>(count));
        }
        for (Body* body : pendingTargets) {
            body->hasTarget = false;
        }
        pendingTargets.clear();
        // Integration moved dynamic bodies after their boxes were last updated; queries between
        // steps need the boxes where the bodies are now.
        for (Body* body : dynamics) {
            world.updateSingleAabb(body->rigid.get());
        }
        RebuildStaticTreeIfSettled();
    }

    // Static objects settle into the broadphase's fixed tree one insertion at a time, and Bullet
    // only re-balances a sliver of it per step; a freshly built level gives a poor tree that
    // makes ray casts several times slower. Rebuild it whole once its membership has changed
    // and then held for a step (a static object teleported every frame leaves the tree and
    // stays out, so it costs one rebuild, not one per frame). Cost: about n log n for n static
    // objects, only on the steps where this happens.
    void RebuildStaticTreeIfSettled() {
        // Bullet's broadphase keeps moving objects in set 0 and settled ones in set 1.
        btDbvt& fixed = broadphase.m_sets[1];
        // Needs two looks at the same count. If it goes from 0 to 500 in one step, that step just
        // records 500, and the next one, seeing 500 again, rebuilds.
        if (fixed.m_leaves != fixedLeavesAtRebuild && fixed.m_leaves == fixedLeavesLastStep) {
            fixed.optimizeTopDown();
            fixedLeavesAtRebuild = fixed.m_leaves;
        }
        fixedLeavesLastStep = fixed.m_leaves;
    }

    // The id must be free. With a taken id emplace would drop the new body and the returned
    // pointer would dangle, so callers check Find first.
    Body* NewBody(uint64_t id, Role role) {
        auto body = std::make_unique<Body>();
        body->id = id;
        body->role = role;
        Body* raw = body.get();
        bodies.emplace(id, std::move(body));
        return raw;
    }
};

// Bullet queries for one character, in the mover's terms.
class BulletCharacterQueries final : public CharacterQueries {
public:
    BulletCharacterQueries(btDiscreteDynamicsWorld& world, const Body& self, CharacterParts& parts)
        : m_world(world), m_self(self), m_parts(parts) {}

    std::optional<CapsuleSweepHit> Sweep(glm::vec3 fromM, glm::vec3 deltaM) override {
        const float length = glm::length(deltaM);
        // A motion this short has no reliable direction, and dividing by its length would give
        // garbage.
        if (length < 1e-7f) {
            return std::nullopt;
        }
        SweepCallback callback(m_self, ToBt(deltaM / length));
        m_world.convexSweepTest(&m_parts.sweepShape, Upright(fromM), Upright(fromM + deltaM),
                                callback);
        if (!callback.m_hit) {
            return std::nullopt;
        }
        // The fraction is turned into metres along the motion: a hit at 0.4 of a 0.5 m move is at
        // 0.2 m.
        return CapsuleSweepHit{callback.m_closestHitFraction * length, ToGlm(callback.m_normal),
                               ToGlm(callback.m_point), callback.m_hit->id};
    }

    std::optional<CapsuleSweepHit> Ray(glm::vec3 fromM, glm::vec3 deltaM) override {
        const float length = glm::length(deltaM);
        if (length < 1e-7f) {
            return std::nullopt;
        }
        RayQuery query;
        query.originM = fromM;
        query.direction = deltaM / length;
        query.maxDistanceM = length;
        query.includeTriggers = false;
        query.ignoreId = m_self.id;
        RayQueryCallback callback(query, query.direction);
        // One callback serves both trees, so a hit in the first shortens the search in the second.
        for (const btDbvt& tree : static_cast<btDbvtBroadphase*>(m_world.getBroadphase())->m_sets) {
            WalkRayTree(tree.m_root, callback);
        }
        if (!callback.Hit()) {
            return std::nullopt;
        }
        glm::vec3 normal = callback.Normal();
        const float normalLength = glm::length(normal);
        // When a hit comes with no usable normal, the surface is taken to face the ray.
        normal = normalLength > 1e-8f ? normal / normalLength : -query.direction;
        return CapsuleSweepHit{callback.DistanceM(), normal,
                               fromM + query.direction * callback.DistanceM(), callback.Hit()->id};
    }

    glm::vec3 DeepestPenetrationPush(glm::vec3 positionM) override {
        // Tests the skin-grown capsule at the place asked about, which need not be where the body
        // is. The character's own body is left alone.
        m_parts.sweepObject.setWorldTransform(Upright(positionM));
        PenetrationCallback callback(m_self, m_parts.sweepObject);
        m_world.contactTest(&m_parts.sweepObject, callback);
        // Overlaps under 0.1 mm are treated as none, which keeps a capsule at its skin distance
        // from being nudged back and forth by rounding.
        if (callback.m_deepest > -1e-4f || callback.m_pushDir.length2() < 1e-8f) {
            return glm::vec3(0.0f);
        }
        // Covers the single deepest overlap. In a corner the push out of one wall may leave the
        // other, so a zero vector is the sign that the capsule is clear.
        return ToGlm(callback.m_pushDir.normalized() * -callback.m_deepest);
    }

private:
    btDiscreteDynamicsWorld& m_world;
    const Body& m_self;
    CharacterParts& m_parts;
};

PhysicsWorld::PhysicsWorld(const PhysicsSettings& settings)
    : m_impl(std::make_unique<Impl>(settings)) {}

PhysicsWorld::~PhysicsWorld() = default;

bool PhysicsWorld::AddCollider(uint64_t id, const ColliderDesc& desc) {
    Impl& w = *m_impl;
    std::string why;
    const auto pose = CleanPose(desc.pose);
    if (w.Find(id)) {
        // The chain stops at the first problem, and its branch is what fills why. The shape branch
        // is empty because ValidShape has written the reason already.
        why = "id already in use";
    } else if (!ValidShape(desc.shape, why)) {
    } else if (!pose) {
        why = "pose not finite";
    } else if (!ValidScale(desc.scale)) {
        why = "scale must be finite and non-zero on every axis";
    } else if (!Finite(desc.massKg) || desc.massKg <= 0.0f) {
        why = "mass must be finite and > 0";
    } else if (desc.shape.kind == ShapeKind::Mesh && desc.kind == BodyKind::Dynamic) {
        why = "a mesh collider cannot be dynamic";
    }
    if (!why.empty()) {
        Log::Warning("physics: collider " + IdText(id) + " not added: " + why);
        return false;
    }
    // Everything is checked before this point, so a refused collider leaves the world as it was.
    Body& body = *w.NewBody(id, Role::Collider);
    body.kind = desc.kind;
    body.shapeDesc = desc.shape;
    body.scale = desc.scale;
    body.massKg = desc.massKg;
    body.freeze = desc.freeze;
    body.isTrigger = desc.isTrigger;
    body.enabled = desc.enabled;
    // The order is fixed: the rigid body needs the shape, ApplyKind needs both, and adding to the
    // world needs the flags that ApplyKind sets.
    BuildShape(body);
    body.rigid = w.MakeRigid(body, ToBt(*pose));
    w.ApplyKind(body);
    if (body.enabled) {
        w.AddToWorld(body);
        // Overlaps present at the start are queued now and do not wait for the next Step.
        w.RefreshOverlapsOf(body);
    }
    return true;
}

bool PhysicsWorld::AddCharacter(uint64_t id, const CharacterDesc& desc) {
    Impl& w = *m_impl;
    if (w.Find(id) || !ValidCharacter(desc)) {
        Log::Warning("physics: character " + IdText(id) + " not added: " +
                     (w.Find(id) ? "id already in use" : "invalid capsule or limits"));
        return false;
    }
    Body& body = *w.NewBody(id, Role::Character);
    body.kind = BodyKind::Kinematic;
    // The scale stays at 1, so the description must already hold the final size in metres.
    body.shapeDesc = ColliderShape::Capsule(desc.radiusM, desc.heightM);
    body.enabled = desc.enabled;
    const float cylinder = desc.heightM - 2.0f * desc.radiusM;
    body.character = std::make_unique<CharacterParts>(desc, cylinder);
    BuildShape(body);
    body.rigid = w.MakeRigid(body, Upright(desc.positionM));
    w.ApplyKind(body);
    w.characters.push_back(&body);
    if (body.enabled) {
        w.AddToWorld(body);
        w.RefreshOverlapsOf(body);
        BulletCharacterQueries queries(w.world, body, *body.character);
        // Finds the ground at once, so IsGrounded can answer before the first move. A character
        // added disabled gets this when it is enabled.
        body.character->mover.RefreshGrounded(queries, desc.positionM);
    }
    return true;
}

bool PhysicsWorld::SetCharacterDesc(uint64_t id, const CharacterDesc& desc) {
    Impl& w = *m_impl;
    Body* body = w.Find(id);
    if (!body || body->role != Role::Character || !ValidCharacter(desc)) {
        return false;
    }
    const bool wasIn = body->inWorld;
    w.RemoveFromWorld(*body);
    const glm::vec3 position = ToGlm(body->rigid->getWorldTransform().getOrigin());
    body->shapeDesc = ColliderShape::Capsule(desc.radiusM, desc.heightM);
    // The new parts bring a new mover with no memory of the ground, hence the refresh below. The
    // kind does not change, so ApplyKind is not needed.
    body->character = std::make_unique<CharacterParts>(desc, desc.heightM - 2.0f * desc.radiusM);
    BuildShape(*body);
    body->rigid->setCollisionShape(body->shape.get());
    if (wasIn) {
        w.AddToWorld(*body);
        w.RefreshOverlapsOf(*body);
        BulletCharacterQueries queries(w.world, *body, *body->character);
        body->character->mover.RefreshGrounded(queries, position);
    }
    return true;
}

bool PhysicsWorld::Remove(uint64_t id) {
    Impl& w = *m_impl;
    Body* body = w.Find(id);
    if (!body) {
        return false;
    }
    // Pairs end first and the memory goes last. The queued exits hold ids and no pointers, so they
    // can still be read after the body is gone.
    w.DropPairsOf(*body);
    w.RemoveFromWorld(*body);
    // These lists hold raw pointers, and one left behind would be used by the next Step.
    Impl::Erase(w.characters, body);
    Impl::Erase(w.pendingTargets, body);
    w.bodies.erase(id);
    return true;
}

bool PhysicsWorld::Contains(uint64_t id) const {
    return m_impl->Find(id) != nullptr;
}

size_t PhysicsWorld::ObjectCount() const {
    return m_impl->bodies.size();
}

bool PhysicsWorld::SetEnabled(uint64_t id, bool enabled) {
    Impl& w = *m_impl;
    Body* body = w.Find(id);
    if (!body) {
        return false;
    }
    // Asking for the present state succeeds and does nothing. Without this a second enable would
    // add the same body to Bullet twice.
    if (body->enabled == enabled) {
        return true;
    }
    body->enabled = enabled;
    if (!enabled) {
        w.DropPairsOf(*body);
        w.RemoveFromWorld(*body);
        return true;
    }
    w.AddToWorld(*body);
    w.RefreshOverlapsOf(*body);
    if (body->character) {
        BulletCharacterQueries queries(w.world, *body, *body->character);
        body->character->mover.RefreshGrounded(queries,
                                               ToGlm(body->rigid->getWorldTransform().getOrigin()));
    }
    return true;
}

std::optional<bool> PhysicsWorld::IsEnabled(uint64_t id) const {
    const Body* body = m_impl->Find(id);
    return body ? std::optional<bool>(body->enabled) : std::nullopt;
}

bool PhysicsWorld::SetTrigger(uint64_t id, bool isTrigger) {
    Body* body = m_impl->FindCollider(id);
    if (!body) {
        return false;
    }
    if (body->isTrigger != isTrigger) {
        body->isTrigger = isTrigger;
        // Contacts are for two solids, so the ones recorded no longer fit. They end silently, and
        // turning solid again can report a new begin.
        m_impl->contacts.DropAll(id, m_impl->events);
        m_impl->Refile(*body);
    }
    return true;
}

std::optional<bool> PhysicsWorld::IsTrigger(uint64_t id) const {
    const Body* body = m_impl->Find(id);
    return body ? std::optional<bool>(body->isTrigger) : std::nullopt;
}

bool PhysicsWorld::SetPose(uint64_t id, const BodyPose& pose) {
    Impl& w = *m_impl;
    Body* body = w.Find(id);
    const auto clean = CleanPose(pose);
    if (!body || !clean) {
        if (body) {
            Log::Warning("physics: pose of " + IdText(id) +
                         " not set: position must be finite and rotation non-zero");
        }
        return false;
    }
    btTransform transform = ToBt(*clean);
    // A character keeps the rotation for GetPose, but its capsule is placed upright.
    if (body->role == Role::Character) {
        body->characterRotation = clean->rotation;
        transform = Upright(clean->positionM);
    }
    btRigidBody& rigid = *body->rigid;
    rigid.setWorldTransform(transform);
    // Setting both transforms makes this a teleport: a kinematic body or character gains no
    // velocity from the jump. A dynamic body keeps the velocity it had.
    rigid.setInterpolationWorldTransform(transform);
    // A waiting target is dropped, or the next Step would drag the body back onto its old path.
    if (body->hasTarget) {
        body->hasTarget = false;
        Impl::Erase(w.pendingTargets, body);
    }
    if (!body->inWorld) {
        return true;
    }
    // The box must move before the overlap test, and rays walk the boxes too. A body out of the
    // world has none and gets one when it is enabled.
    w.world.updateSingleAabb(&rigid);
    w.RefreshOverlapsOf(*body);
    if (body->character) {
        BulletCharacterQueries queries(w.world, *body, *body->character);
        body->character->mover.RefreshGrounded(queries, clean->positionM);
    }
    return true;
}

std::optional<BodyPose> PhysicsWorld::GetPose(uint64_t id) const {
    const Body* body = m_impl->Find(id);
    if (!body) {
        return std::nullopt;
    }
    const btTransform& t = body->rigid->getWorldTransform();
    BodyPose pose{ToGlm(t.getOrigin()), ToGlm(t.getRotation())};
    if (body->role == Role::Character) {
        pose.rotation = body->characterRotation;
    }
    return pose;
}

bool PhysicsWorld::SetScale(uint64_t id, glm::vec3 scale) {
    Impl& w = *m_impl;
    Body* body = w.FindCollider(id);
    if (!body || !ValidScale(scale)) {
        return false;
    }
    const bool wasIn = body->inWorld;
    w.RemoveFromWorld(*body);
    body->scale = scale;
    BuildShape(*body);
    body->rigid->setCollisionShape(body->shape.get());
    // Mass stays the same, but inertia and the continuous collision sizes depend on the shape, so
    // they are computed again.
    w.ApplyKind(*body);
    if (wasIn) {
        w.AddToWorld(*body);
        w.RefreshOverlapsOf(*body);
    }
    return true;
}

bool PhysicsWorld::MoveKinematic(uint64_t id, const BodyPose& target) {
    Impl& w = *m_impl;
    Body* body = w.FindCollider(id);
    const auto clean = CleanPose(target);
    if (!body || body->kind != BodyKind::Kinematic || !clean) {
        if (body && !clean) {
            Log::Warning("physics: kinematic move of " + IdText(id) +
                         " ignored: position must be finite and rotation non-zero");
        }
        return false;
    }
    // The first call fixes the start and later ones before the next Step move just the end, so two
    // calls to x = 1 and then x = 3 give one movement to 3.
    if (!body->hasTarget) {
        body->hasTarget = true;
        body->targetFrom = body->rigid->getWorldTransform();
        w.pendingTargets.push_back(body);
    }
    body->targetTo = ToBt(*clean);
    return true;
}

bool PhysicsWorld::SetBodyKind(uint64_t id, BodyKind kind) {
    Impl& w = *m_impl;
    Body* body = w.FindCollider(id);
    if (!body || (kind == BodyKind::Dynamic && body->shapeDesc.kind == ShapeKind::Mesh)) {
        return false;
    }
    if (body->kind == kind) {
        return true;
    }
    // A target makes sense for a kinematic body alone, so a change of kind discards it.
    if (body->hasTarget) {
        body->hasTarget = false;
        Impl::Erase(w.pendingTargets, body);
    }
    body->kind = kind;
    w.Refile(*body);
    return true;
}

std::optional<BodyKind> PhysicsWorld::GetBodyKind(uint64_t id) const {
    const Body* body = m_impl->FindCollider(id);
    return body ? std::optional<BodyKind>(body->kind) : std::nullopt;
}

bool PhysicsWorld::SetKinematic(uint64_t id, bool kinematic) {
    // False means dynamic, not static. A mesh therefore refuses it and keeps its kind.
    return SetBodyKind(id, kinematic ? BodyKind::Kinematic : BodyKind::Dynamic);
}

bool PhysicsWorld::SetMass(uint64_t id, float massKg) {
    Body* body = m_impl->FindCollider(id);
    if (!body || !Finite(massKg) || massKg <= 0.0f) {
        return false;
    }
    // Stored for each kind. A static or kinematic body stays immovable, and ApplyKind uses the
    // value once it turns dynamic.
    body->massKg = massKg;
    if (body->IsDynamic()) {
        btVector3 inertia(0.0f, 0.0f, 0.0f);
        body->shape->calculateLocalInertia(massKg, inertia);
        body->rigid->setMassProps(massKg, inertia);
        body->rigid->updateInertiaTensor();
        Impl::ApplyFreeze(*body);
    }
    return true;
}

bool PhysicsWorld::SetFreeze(uint64_t id, const FreezeAxes& freeze) {
    Body* body = m_impl->FindCollider(id);
    if (!body) {
        return false;
    }
    body->freeze = freeze;
    Impl::ApplyFreeze(*body);
    return true;
}

bool PhysicsWorld::SetLinearVelocity(uint64_t id, glm::vec3 velocityMps) {
    Body* body = m_impl->FindCollider(id);
    if (!body || !body->IsDynamic() || !Finite(velocityMps)) {
        return false;
    }
    // The factor holds 0 for a frozen axis, so a velocity given along it is removed here.
    body->rigid->setLinearVelocity(ToBt(velocityMps) * body->rigid->getLinearFactor());
    return true;
}

std::optional<glm::vec3> PhysicsWorld::GetLinearVelocity(uint64_t id) const {
    const Body* body = m_impl->Find(id);
    return body ? std::optional<glm::vec3>(ToGlm(body->rigid->getLinearVelocity())) : std::nullopt;
}

bool PhysicsWorld::SetAngularVelocity(uint64_t id, glm::vec3 velocityRadps) {
    Body* body = m_impl->FindCollider(id);
    if (!body || !body->IsDynamic() || !Finite(velocityRadps)) {
        return false;
    }
    body->rigid->setAngularVelocity(ToBt(velocityRadps) * body->rigid->getAngularFactor());
    return true;
}

std::optional<glm::vec3> PhysicsWorld::GetAngularVelocity(uint64_t id) const {
    const Body* body = m_impl->Find(id);
    return body ? std::optional<glm::vec3>(ToGlm(body->rigid->getAngularVelocity())) : std::nullopt;
}

bool PhysicsWorld::ApplyImpulse(uint64_t id, glm::vec3 impulseNs) {
    Body* body = m_impl->FindCollider(id);
    if (!body || !body->IsDynamic() || !Finite(impulseNs)) {
        return false;
    }
    // Bullet applies the linear factor itself, so frozen axes stay still without a multiplication
    // here. An impulse of 10 on a 2 kg body adds 5 m/s.
    body->rigid->applyCentralImpulse(ToBt(impulseNs));
    return true;
}

void PhysicsWorld::SetGravity(glm::vec3 gravityMps2) {
    if (!Finite(gravityMps2)) {
        return;
    }
    m_impl->settings.gravityMps2 = gravityMps2;
    m_impl->world.setGravity(ToBt(gravityMps2));
    // A Bullet body stores its own gravity, so the ones in the world are told directly. Others get
    // it when they are added.
    for (Body* body : m_impl->dynamics) {
        body->rigid->setGravity(ToBt(gravityMps2));
    }
}

glm::vec3 PhysicsWorld::GetGravity() const {
    return m_impl->settings.gravityMps2;
}

std::optional<CharacterMoveResult> PhysicsWorld::MoveCharacter(uint64_t id,
                                                               glm::vec3 displacementM) {
    Impl& w = *m_impl;
    Body* body = w.Find(id);
    // A disabled character gives an empty result, which differs from a move that was blocked: that
    // one returns its position.
    if (!body || body->role != Role::Character || !body->inWorld || !Finite(displacementM)) {
        return std::nullopt;
    }
    btRigidBody& rigid = *body->rigid;
    BulletCharacterQueries queries(w.world, *body, *body->character);
    const CharacterMoveResult result = body->character->mover.Move(
        queries, ToGlm(rigid.getWorldTransform().getOrigin()), displacementM);
    // Only the world transform moves, so the next Step sees the character's velocity.
    rigid.setWorldTransform(Upright(result.positionM));
    // Lets rays and other characters' sweeps find the capsule at its new place before the next
    // Step. Trigger and contact pairs are not read here; they follow in TrackPairs.
    w.world.updateSingleAabb(&rigid);
    return result;
}

std::optional<bool> PhysicsWorld::IsGrounded(uint64_t id) const {
    const Body* body = m_impl->Find(id);
    if (!body || !body->character) {
        return std::nullopt;
    }
    // The mover remembers its last answer while disabled, so the enabled flag is tested as well.
    return body->enabled && body->character->mover.IsGrounded();
}

void PhysicsWorld::Step(float dtSeconds) {
    m_impl->Step(dtSeconds);
}

void PhysicsWorld::DrainEvents(std::vector<PhysicsEvent>& out) {
    // Whatever out held is lost. The swap hands its emptied buffer to the world, so a caller that
    // passes the same vector each time avoids new allocations.
    out.clear();
    out.swap(m_impl->events);
}

size_t PhysicsWorld::PendingEventCount() const {
    return m_impl->events.size();
}

std::optional<RaycastHit> PhysicsWorld::Raycast(const RayQuery& query) const {
    const float dirLength = glm::length(query.direction);
    // The negated comparisons also turn NaN away. An infinite distance is refused too, since
    // TestMesh divides by it and computes an end point from it.
    if (!Finite(query.originM) || !Finite(query.direction) || !Finite(query.maxDistanceM) ||
        !(dirLength > 1e-8f) || !(query.maxDistanceM > 0.0f)) {
        return std::nullopt;
    }
    // With a unit direction the distances are metres whatever length the caller passed: (0, 0, 2)
    // becomes (0, 0, 1).
    const glm::vec3 dir = query.direction / dirLength;
    RayQueryCallback callback(query, dir);
    for (const btDbvt& tree : m_impl->broadphase.m_sets) {
        WalkRayTree(tree.m_root, callback);
    }
    const Body* body = callback.Hit();
    if (!body) {
        return std::nullopt;
    }
    RaycastHit hit;
    hit.id = body->id;
    hit.distanceM = callback.DistanceM();
    hit.pointM = query.originM + dir * hit.distanceM;
    glm::vec3 normal = callback.Normal();
    const float normalLength = glm::length(normal);
    normal = normalLength > 1e-8f ? normal / normalLength : -dir;
    // The normal is made to face the ray's origin. A ray along (0, 0, 1) that meets the back of a
    // triangle with normal (0, 0, 1) reports (0, 0, -1).
    hit.normal = glm::dot(normal, dir) > 0.0f ? -normal : normal;
    return hit;
}

}  // namespace ph
