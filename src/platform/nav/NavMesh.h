// NavMesh.h -- a loaded navigation mesh and its queries: nearest point, path, surface raycast.
// Two backends answer the same: runtime/ on Detour, web/ on the page's WebAssembly build of it.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <glm/vec3.hpp>

#include "platform/nav/NavMeshBlob.h"

namespace ph {

using NavPolyId = std::uint64_t;  // opaque polygon id, valid for the mesh that returned it

enum class NavPathStatus : std::uint8_t {
    Complete,  // reaches the end (snapped onto the mesh)
    Partial,   // the end cannot be reached (or the path is too long): it stops at the reachable
               // point nearest to the end
    NoStart,   // no polygon near the start within the search box: no path
    NoEnd,     // no polygon near the end within the search box: no path
};

struct NavPath {
    NavPathStatus status = NavPathStatus::NoStart;
    std::vector<glm::vec3> points;    // metres: start on the mesh, each corner, then the end
                                      // (Complete) or the nearest reachable point (Partial)
    std::vector<NavPolyId> corridor;  // polygons crossed, start to end
    float lengthM = 0.0f;             // along points
    glm::vec3 endOnMeshM{0.0f};       // the requested end snapped onto the mesh (also when Partial)

    bool Found() const {
        return status == NavPathStatus::Complete || status == NavPathStatus::Partial;
    }
    bool IsPartial() const { return status == NavPathStatus::Partial; }
};

struct NavRaycastHit {
    bool hitWall = false;        // the mesh edge was met before the end
    float fraction = 1.0f;       // how far along start->end it got, 0..1
    glm::vec3 pointM{0.0f};      // where it stopped, on the mesh surface
    glm::vec3 wallNormal{0.0f};  // horizontal normal of the edge hit; zero when none
};

// A navigation mesh loaded from a blob, with its own query state. Queries keep scratch state,
// so one NavMesh serves one thread at a time; load a second one for another thread. The mesh
// data itself is shared with every NavCrowd made from it and lives while any of them does.
// Heights on the mesh sit up to one bake cell height (5 cm by default) above the surface, a
// little more beside steps; use physics for exact foot placement. A moved-from NavMesh answers
// every query with nothing.
class NavMesh {
public:
    // Loads a blob (the bytes are copied). Empty if the blob is empty or fails its checks;
    // *error (optional) then says why.
    static std::optional<NavMesh> Load(const NavMeshBlob& blob, std::string* error = nullptr);

    NavMesh(NavMesh&& other) noexcept;
    NavMesh& operator=(NavMesh&& other) noexcept;
    NavMesh(const NavMesh&) = delete;
    NavMesh& operator=(const NavMesh&) = delete;
    ~NavMesh();

    // Point on the mesh nearest to positionM within the box positionM +- halfExtentsM (metres).
    // Empty if no polygon touches the box. A point above a polygon snaps straight down or up.
    std::optional<glm::vec3> NearestPoint(glm::vec3 positionM, glm::vec3 halfExtentsM) const;
    // Same, with the mesh's search box.
    std::optional<glm::vec3> NearestPoint(glm::vec3 positionM) const;

    // Path from startM to endM, both snapped onto the mesh within the search box. An
    // unreachable end gives a Partial path to the reachable point nearest to it.
    // [Limit: 1024 polygons along the corridor, 4096 polygons searched]
    NavPath FindPath(glm::vec3 startM, glm::vec3 endM) const;

    // Walks a straight line over the mesh surface from startM (snapped) toward endM (heights
    // ignored) and reports where it leaves the walkable area. Empty if startM is off the mesh.
    std::optional<NavRaycastHit> Raycast(glm::vec3 startM, glm::vec3 endM) const;

    // Half size of the box used to snap points onto the mesh. Default 1 x 2 x 1 m.
    void SetSearchHalfExtents(glm::vec3 halfExtentsM);
    glm::vec3 SearchHalfExtents() const;

    int PolygonCount() const;
    glm::vec3 BoundsMinM() const;
    glm::vec3 BoundsMaxM() const;
    float BakedAgentRadiusM() const;  // walls were kept this far from the walkable area
    float BakedAgentHeightM() const;
    float BakedAgentMaxClimbM() const;

    struct Impl;  // library state; defined in a private header of this module

private:
    explicit NavMesh(std::unique_ptr<Impl> impl);
    friend class NavCrowd;

    std::unique_ptr<Impl> m_impl;
};

}  // namespace ph
