// GameObject.cpp -- hierarchy, transform and activation of scene objects.
#include "platform/core/GameObject.h"

#include <algorithm>
#include <glm/gtc/matrix_transform.hpp>

#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Scene.h"
#include "platform/core/detail/HookDispatch.h"

namespace ph {
namespace {
// Keeps an object's place in the hierarchy, its local transform and its components. World values
// are worked out on demand by walking m_parent up to the root, with no cached matrix. Setters and
// SetParent call Touch, which raises this shared epoch and the object's own version, so readers
// can notice a change. SetParent, SetActive and AttachComponent update the object's state first
// and call HookDispatch last, so hooks see the finished state.
uint64_t g_transformEpoch = 1;
}

GameObject::GameObject(std::string n) : name(std::move(n)) {}

GameObject::~GameObject() = default;

uint64_t GameObject::TransformEpoch() {
    return g_transformEpoch;
}

void GameObject::Touch() {
    ++g_transformEpoch;
    ++m_version;
}

uint64_t GameObject::WorldVersion() const {
    // A change anywhere up the chain changes the mix; depth weights keep swaps apart.
    uint64_t v = 0, k = 1;
    // The weight k is 1 for this object and 1000010 for its parent. Versions 2 (own) and 3
    // (parent) give 3000032, while 3 and 2 give 2000023. Overflow just wraps, as the type is
    // unsigned.
    for (const GameObject* g = this; g; g = g->m_parent, k = k * 1000003u + 7)
        v += g->m_version * k;
    return v;
}

void GameObject::SetLocalPosition(const Vec3& p) {
    m_localPosition = p;
    Touch();
}

void GameObject::SetLocalRotation(const Quat& q) {
    m_localRotation = q;
    Touch();
}

void GameObject::SetLocalScale(const Vec3& s) {
    m_localScale = s;
    Touch();
}

Mat4 GameObject::LocalMatrix() const {
    // Points are scaled first, then rotated, then moved. With scale 2, no rotation and position
    // (5, 0, 0), the point (1, 0, 0) lands on (7, 0, 0).
    Mat4 m = glm::translate(Mat4(1), m_localPosition);
    m *= glm::mat4_cast(m_localRotation);
    return glm::scale(m, m_localScale);
}

Mat4 GameObject::WorldMatrix() const {
    Mat4 m = LocalMatrix();
    for (const GameObject* p = m_parent; p; p = p->m_parent) m = p->LocalMatrix() * m;
    return m;
}

Vec3 GameObject::Position() const {
    if (!m_parent) return m_localPosition;
    // The local position is expressed in the parent's space, so the object's own rotation and
    // scale play no part. The w of 1 makes the parent's translation count.
    return Vec3(m_parent->WorldMatrix() * Vec4(m_localPosition, 1));
}

Quat GameObject::Rotation() const {
    Quat q = m_localRotation;
    // Ancestors multiply on the left, as in WorldMatrix. Scale is left out.
    for (const GameObject* p = m_parent; p; p = p->m_parent) q = p->m_localRotation * q;
    return q;
}

void GameObject::SetPosition(const Vec3& world) {
    if (!m_parent) {
        SetLocalPosition(world);
        return;
    }
    // With a parent at (10, 0, 0) and scale 2, the world point (14, 0, 0) becomes local (2, 0, 0).
    // The inverse needs non-zero scales on all ancestors.
    SetLocalPosition(Vec3(glm::inverse(m_parent->WorldMatrix()) * Vec4(world, 1)));
}

void GameObject::SetRotation(const Quat& world) {
    if (!m_parent) {
        SetLocalRotation(world);
        return;
    }
    // Normalizing keeps rounding errors from building up in the stored quaternion.
    SetLocalRotation(glm::normalize(glm::inverse(m_parent->Rotation()) * world));
}

Vec3 GameObject::Forward() const {
    return Rotation() * Vec3(0, 0, -1);
}
Vec3 GameObject::Right() const {
    return Rotation() * Vec3(1, 0, 0);
}
Vec3 GameObject::Up() const {
    return Rotation() * Vec3(0, 1, 0);
}

// Walks one name per step: "Panel/PlayBtn" gives "Panel", then "PlayBtn". Among children with
// equal names the first one not being destroyed is taken, without trying the others later. An
// empty path returns this object.
GameObject* GameObject::Find(std::string_view path) const {
    const GameObject* at = this;
    while (!path.empty()) {
        size_t slash = path.find('/');
        std::string_view part = path.substr(0, slash);
        path = slash == std::string_view::npos ? std::string_view() : path.substr(slash + 1);
        const GameObject* next = nullptr;
        for (const GameObject* c : at->m_children) {
            if (c->name == part && !c->m_destroying) {
                next = c;
                break;
            }
        }
        if (!next) return nullptr;
        at = next;
    }
    return const_cast<GameObject*>(at);
}

std::string GameObject::Path() const {
    std::string p = name;
    for (const GameObject* a = m_parent; a; a = a->m_parent) p = a->name + "/" + p;
    return p;
}

void GameObject::SetParent(GameObject* parent) {
    if (parent == m_parent || parent == this) return;
    for (GameObject* a = parent; a; a = a->m_parent)
        if (a == this) return;  // would make a cycle
    if (m_parent) {
        std::erase(m_parent->m_children, this);
    } else if (m_scene) {
        m_scene->RemoveRoot(this);
    }
    m_parent = parent;
    if (parent) {
        parent->m_children.push_back(this);
        if (parent->m_scene != m_scene && m_scene && parent->m_scene) {
            // Moving under an object of another scene moves ownership too.
            std::vector<GameObject*> subtree{this};
            // The list grows while it is walked, so it ends up holding the whole subtree, parents
            // before children.
            for (size_t i = 0; i < subtree.size(); ++i)
                for (GameObject* c : subtree[i]->m_children) subtree.push_back(c);
            // Saved because the first pass of the loop handles this object itself and overwrites
            // m_scene.
            Scene* from = m_scene;
            for (GameObject* g : subtree) {
                parent->m_scene->Adopt(from->Release(g));
                g->m_scene = parent->m_scene;
            }
        }
    } else if (m_scene) {
        m_scene->AddRoot(this);
    }
    Touch();
    if (Engine* e = Engine::Current()) detail::HookDispatch::RefreshActivity(*e, *this);
}

void GameObject::SetActive(bool active) {
    // Compares the object's own flag only; an inactive ancestor makes no difference here.
    if (m_activeSelf == active) return;
    m_activeSelf = active;
    if (Engine* e = Engine::Current()) detail::HookDispatch::RefreshActivity(*e, *this);
}

Component* GameObject::GetComponent(const RecordInfo& type) const {
    // The first match in attach order wins, and IsA lets a derived type answer for its base.
    for (const auto& c : m_components)
        if (c->m_type && c->m_type->IsA(&type)) return c.get();
    return nullptr;
}

Component* GameObject::AddComponent(const RecordInfo& type) {
    if (!type.createComponent) return nullptr;
    return AttachComponent(std::unique_ptr<Component>(type.createComponent()), type);
}

Component* GameObject::AttachComponent(std::unique_ptr<Component> c, const RecordInfo& type) {
    // Type and object must be set before the wake call below, since hooks may use them.
    c->m_type = &type;
    c->m_gameObject = this;
    Component* raw = c.get();
    m_components.push_back(std::move(c));
    if (m_activeInHierarchy) {
        if (Engine* e = Engine::Current()) detail::HookDispatch::WakeComponent(*e, *raw);
    }
    return raw;
}

}  // namespace ph
