// Scene.h -- a scene: the objects of one content file, loaded and unloaded together.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/GameObject.h"

namespace ph {

class GameObject;
class Engine;

// Owns its scene objects. The root objects keep content order. Objects are created, moved to
// the kept-across-scenes scene and removed only through the engine (SceneManager).
class Scene {
public:
    explicit Scene(std::string name) : m_name(std::move(name)) {}
    ~Scene();
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;

    const std::string& name() const { return m_name; }
    const std::string& file() const { return m_file; }
    const std::vector<GameObject*>& Roots() const { return m_roots; }
    // Object by path from the root ("Canvas/Panel/PlayBtn"); nullptr when missing.
    GameObject* Find(std::string_view path) const;
    size_t ObjectCount() const { return m_objects.size(); }
    // True while the scene is part of the running game (its objects get hooks).
    bool loaded() const { return m_loaded; }

private:
    friend class Engine;
    friend class SceneManager;
    friend class ContentLoader;
    friend class Content;
    friend class GameObject;

    void Adopt(std::unique_ptr<GameObject> object);           // takes ownership
    std::unique_ptr<GameObject> Release(GameObject* object);  // gives it up
    void AddRoot(GameObject* object);
    void RemoveRoot(GameObject* object);

    std::string m_name;
    std::string m_file;
    std::vector<std::unique_ptr<GameObject>> m_objects;
    std::vector<GameObject*> m_roots;
    bool m_loaded = false;
};

}  // namespace ph
