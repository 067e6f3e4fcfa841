// NavigationSystem.h -- the engine system that bakes each scene's navigation mesh and moves its
// NavMeshAgents over it.
#pragma once

#include <filesystem>
#include <memory>
#include <optional>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/core/Math.h"
#include "platform/nav/NavSceneGeometry.h"
#include "platform/nav/bake/NavBakeSettings.h"
#include "platform/nav/runtime/NavCrowd.h"
#include "platform/nav/runtime/NavMesh.h"

namespace ph {

class NavMeshAgent;
class Scene;

struct NavigationSettings {
    NavBakeSettings bake;
    NavGeometrySettings geometry;
    // Agents per island, and how far off the mesh a destination or a placed character may be
    // and still snap onto it.
    NavCrowdSettings crowd{32, 1.0f, {2.0f, 3.0f, 2.0f}, 0.05f, 8};
    // Where baked meshes are kept between runs, keyed by a hash of the geometry and settings.
    // Empty: "<content folder>/.navcache" of the running engine.
    std::filesystem::path cacheFolder;
    bool useCache = true;  // false: bake every time, store nothing
    // The crowds advance at most this often (seconds of game time); in between, objects glide
    // from where they were shown toward the last step's positions, so at 60 frames a second
    // they are shown about one frame behind. Halves the cost of walking agents. 0: every frame.
    float crowdStepSeconds = 1.0f / 30.0f;
};

// The baked mesh of one island of a scene, with the bounds of its geometry.
struct NavSceneMesh {
    NavMesh mesh;
    Vec3 boundsMinM{0.0f};
    Vec3 boundsMaxM{0.0f};
};

// Bakes a navigation mesh for every island of a scene's static colliders while the scene is
// prepared (on the loader thread for background loads), reusing the cached bake of unchanged
// geometry; a scene with no walkable geometry gets none. In the late phase of each frame it
// teleports agents whose objects were placed by hand, applies their fields, advances every
// island's crowd (see crowdStepSeconds) and writes the agents' positions and headings back to
// their objects.
// Everything but PrepareScene runs on the main thread.
class NavigationSystem : public EngineSystem {
public:
    explicit NavigationSystem(NavigationSettings settings = {});
    ~NavigationSystem() override;
    NavigationSystem(const NavigationSystem&) = delete;
    NavigationSystem& operator=(const NavigationSystem&) = delete;

    static NavigationSystem* Get();  // of the running engine; nullptr when it has none
    static void RegisterTypes();

    // Bakes, or loads from cacheFolder (empty: no cache), the mesh of every island of a scene
    // that has walkable geometry. Any thread; reads the scene only. Problems and bakes are
    // logged, and so are cache loads unless `quiet`.
    static std::vector<NavSceneMesh> BakeScene(const Scene& scene,
                                               const NavigationSettings& settings,
                                               const std::filesystem::path& cacheFolder,
                                               bool quiet = false);

    void PrepareScene(Scene& scene) override;
    void SceneActivated(Scene& scene) override;
    void SceneUnloading(Scene& scene) override;
    void LateUpdate(float dt) override;

    // --- queries on the active scene's meshes ---
    const std::vector<NavSceneMesh>& Meshes() const;
    // Mesh point nearest to p within the search box, on any island; empty when none is near.
    std::optional<Vec3> NearestPoint(const Vec3& p) const;
    // Path over the island nearest to `from`; NoStart when `from` is on no island.
    NavPath FindPath(const Vec3& from, const Vec3& to) const;
    const std::filesystem::path& CacheFolder() const;
    const NavigationSettings& settings() const;

    // --- used by NavMeshAgent ---
    void Register(NavMeshAgent& agent);
    void Unregister(NavMeshAgent& agent);
    bool SetDestination(NavMeshAgent& agent, const Vec3& target);
    void ResetPath(NavMeshAgent& agent);
    bool Warp(NavMeshAgent& agent, const Vec3& position);
    // The agent's state; off the mesh: its object's position, standing, no path.
    NavAgentState State(const NavMeshAgent& agent, bool measureRemaining) const;
    bool OnMesh(const NavMeshAgent& agent) const;

    struct Impl;

private:
    std::unique_ptr<Impl> m_impl;
};

}  // namespace ph
