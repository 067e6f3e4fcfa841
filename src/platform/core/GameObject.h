// GameObject.h -- a scene object: name, tag, active flag, transform in a hierarchy, components.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Math.h"
#include "platform/core/Object.h"
#include "platform/core/Ref.h"

namespace ph {

class Component;
class Scene;
struct RecordInfo;

// A scene object. Owned by its scene; destroyed with it unless kept across scenes. Children keep
// the order they were added in (content order), which code relies on when it addresses a child
// by index. Deactivating an object stops its components' hooks and hides it (and its children).
class GameObject final : public Object {
public:
    explicit GameObject(std::string name = "GameObject");
    ~GameObject() override;

    std::string name;
    std::string tag = "Untagged";

    // --- activity ---
    bool activeSelf() const { return m_activeSelf; }
    // Active itself and every ancestor active, and part of a loaded scene.
    bool activeInHierarchy() const { return m_activeInHierarchy; }
    // Activates or deactivates; enable/disable (and first-time creation) hooks run at once.
    void SetActive(bool active);

    // --- hierarchy ---
    GameObject* Parent() const { return m_parent; }
    size_t ChildCount() const { return m_children.size(); }
    // Child at a position, or nullptr when there is none (callers log what they skipped).
    GameObject* GetChild(size_t index) const {
        return index < m_children.size() ? m_children[index] : nullptr;
    }
    const std::vector<GameObject*>& Children() const { return m_children; }
    // Re-parents this object (nullptr: a root of its scene), keeping its local transform.
    void SetParent(GameObject* parent);
    // Descendant by relative path ("Panel/PlayBtn"); nullptr when missing.
    GameObject* Find(std::string_view relativePath) const;
    // Path from the scene root ("Canvas/Panel/PlayBtn").
    std::string Path() const;
    Scene* GetScene() const { return m_scene; }

    // --- transform (metres, degrees via helpers) ---
    const Vec3& localPosition() const { return m_localPosition; }
    const Quat& localRotation() const { return m_localRotation; }
    const Vec3& localScale() const { return m_localScale; }
    void SetLocalPosition(const Vec3& p);
    void SetLocalRotation(const Quat& q);
    void SetLocalScale(const Vec3& s);
    Mat4 LocalMatrix() const;
    Mat4 WorldMatrix() const;
    Vec3 Position() const;
    Quat Rotation() const;
    void SetPosition(const Vec3& world);
    void SetRotation(const Quat& world);
    // World direction the object faces: its local -Z axis (cameras look along it).
    Vec3 Forward() const;
    Vec3 Right() const;  // local +X in world space
    Vec3 Up() const;     // local +Y in world space
    // Incremented by every transform change anywhere; lets systems resync cheaply.
    static uint64_t TransformEpoch();
    // Changes whenever this object's world transform may have changed (its own or an ancestor's
    // local transform, or its parent); equal values mean an unchanged world transform.
    uint64_t WorldVersion() const;

    // --- components ---
    template <class T>
    T* GetComponent() const;
    template <class T>
    T* AddComponent();
    Component* GetComponent(const RecordInfo& type) const;
    // Creates a component of a reflected type; its creation and enable hooks run now if the
    // object is active in a loaded scene.
    Component* AddComponent(const RecordInfo& type);
    const std::vector<std::unique_ptr<Component>>& Components() const { return m_components; }

    // True once Destroy has been asked for; the object goes at the frame's removal point.
    bool IsBeingDestroyed() const { return m_destroying; }

private:
    friend class Scene;
    friend class Engine;
    friend class ContentLoader;
    friend class Component;

    Component* AttachComponent(std::unique_ptr<Component> c, const RecordInfo& type);
    void Touch();

    std::vector<std::unique_ptr<Component>> m_components;
    std::vector<GameObject*> m_children;
    GameObject* m_parent = nullptr;
    Scene* m_scene = nullptr;
    Vec3 m_localPosition{0};
    Quat m_localRotation{1, 0, 0, 0};
    Vec3 m_localScale{1};
    bool m_activeSelf = true;
    bool m_activeInHierarchy = false;
    bool m_destroying = false;
    uint64_t m_version = 0;  // bumped by every change of the local transform or the parent
};

}  // namespace ph

#include "platform/core/Component.h"
#include "platform/core/TypeInfo.h"

template <class T>
T* ph::GameObject::GetComponent() const {
    for (const auto& c : m_components) {
        if (auto* t = dynamic_cast<T*>(c.get())) return t;
    }
    return nullptr;
}

template <class T>
T* ph::GameObject::AddComponent() {
    return static_cast<T*>(AttachComponent(std::make_unique<T>(), RecordOf<T>()));
}
