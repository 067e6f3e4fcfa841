// NavigationSystem.h -- the engine system that loads each scene's baked navigation meshes and
// moves its NavMeshAgents over them.
#pragma once

#include <filesystem>
#include <memory>
#include <optional>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/core/Math.h"
#include "platform/nav/NavCrowd.h"
#include "platform/nav/NavMesh.h"
#include "platform/nav/NavSceneGeometry.h"
#include "platform/nav/bake/NavBakeSettings.h"

namespace ph {

class NavMeshAgent;
class Scene;

struct NavigationSettings {
    NavBakeSettings bake;
    NavGeometrySettings geometry;
    // Agents per island, and how far off the mesh a destination or a placed character may be
    // and still snap onto it.
    NavCrowdSettings crowd{32, 1.0f, {2.0f, 3.0f, 2.0f}, 0.05f, 8};
    // Where the build step's meshes are read from (see NavBakedScene). Empty: "<content
    // folder>/nav" of the running engine. A run never writes there.
    std::filesystem::path bakedFolder;
    // Where meshes baked at run time are kept between runs (a scene whose baked mesh is missing
    // or out of date), keyed by a hash of the geometry and settings. Empty: "<the engine's
    // cache folder>/nav"; with no cache folder either, such meshes are baked at every load.
    std::filesystem::path cacheFolder;
    bool useCache = true;  // false: run-time bakes store nothing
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

// Loads the navigation mesh of every island of a scene's static colliders while the scene is
// prepared (on the loader thread for background loads): the build step's mesh when its key
// matches the island's geometry, else (logged) a run-time bake, reused from the user's cache
// folder when the geometry is unchanged; a scene with no walkable geometry gets none. In the late
// phase of each frame it teleports agents whose objects were placed by hand, applies their fields,
// advances every island's crowd (see crowdStepSeconds) and writes the agents' positions and
// headings back to their objects. Everything but PrepareScene runs on the main thread.
class NavigationSystem : public EngineSystem {
public:
    explicit NavigationSystem(NavigationSettings settings = {});
    ~NavigationSystem() override;
    NavigationSystem(const NavigationSystem&) = delete;
    NavigationSystem& operator=(const NavigationSystem&) = delete;

    static NavigationSystem* Get();  // of the running engine; nullptr when it has none
    static void RegisterTypes();

    // The mesh of every island of a scene that has walkable geometry: from bakedFolder when
    // its key matches (empty folder: never), else baked here, through cacheFolder (empty: no
    // cache). Any thread; reads the scene and the two folders, writes only cacheFolder.
    // Problems and run-time bakes are logged, and so are other loads unless `quiet`.
    static std::vector<NavSceneMesh> LoadSceneMeshes(const Scene& scene,
                                                     const NavigationSettings& settings,
                                                     const std::filesystem::path& bakedFolder,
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
    const std::filesystem::path& BakedFolder() const;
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
