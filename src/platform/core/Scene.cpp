// Scene.cpp -- ownership of a scene's objects.
#include "platform/core/Scene.h"

#include <algorithm>

#include "platform/core/GameObject.h"

namespace ph {

// Keeps two lists that change separately: the owning list of objects and the plain pointers to
// roots, where path lookup starts. Adopt and Release move ownership only, so the caller pairs them
// with AddRoot or RemoveRoot when the object is a root.
Scene::~Scene() {
    // Children hold no ownership, so the flat list can go in any order.
    while (!m_objects.empty()) m_objects.pop_back();
}

GameObject* Scene::Find(std::string_view path) const {
    size_t slash = path.find('/');
    std::string_view root = path.substr(0, slash);
    for (GameObject* r : m_roots) {
        // Roots may share a name: if the rest of the path is missing under one, the next is tried.
        if (r->name != root || r->IsBeingDestroyed()) continue;
        if (slash == std::string_view::npos) return r;
        if (GameObject* found = r->Find(path.substr(slash + 1))) return found;
    }
    return nullptr;
}

void Scene::Adopt(std::unique_ptr<GameObject> object) {
    m_objects.push_back(std::move(object));
}

std::unique_ptr<GameObject> Scene::Release(GameObject* object) {
    auto it = std::find_if(m_objects.begin(), m_objects.end(),
                           [object](const auto& p) { return p.get() == object; });
    if (it == m_objects.end()) return nullptr;
    // Moved out first, as erasing a filled slot would destroy the object.
    std::unique_ptr<GameObject> out = std::move(*it);
    m_objects.erase(it);
    return out;
}

void Scene::AddRoot(GameObject* object) {
    m_roots.push_back(object);
}

void Scene::RemoveRoot(GameObject* object) {
    std::erase(m_roots, object);
}

}  // namespace ph
