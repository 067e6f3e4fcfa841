// NavMesh.cpp (browser) -- loading a blob into the page's navigation library and answering
// queries there: the same tile bytes and the same query steps as the desktop backend.
#include "platform/nav/NavMesh.h"

#include <DetourNavMesh.h>

#include <cmath>
#include <cstring>

#include <glm/geometric.hpp>

#include "platform/nav/NavMeshLogic.h"
#include "platform/nav/web/NavMeshImpl.h"

namespace ph {
namespace {

using navmesh::FinitePoint;
using navmesh::kMaxCorridor;
using navmesh::SafeExtents;

}  // namespace

// Runs the blob checks first, then hands the tile bytes to the page's library, and last copies the
// header values that the accessors return. Each failure goes through fail, which writes the reason
// only when error is non-null. On success error is left untouched, so callers must test the
// returned optional and not the text.
std::optional<NavMesh> NavMesh::Load(const NavMeshBlob& blob, std::string* error) {
    auto fail = [error](std::string why) -> std::optional<NavMesh> {
        if (error) *error = std::move(why);
        return std::nullopt;
    };
    if (std::string why = navmesh::LoadProblem(blob); !why.empty()) return fail(why);
    const auto tile = blob.TileData();
    auto impl = std::make_unique<Impl>();
    // The owner starts with handle 0 and receives the real handle only after both failure tests.
    // Storing -1 earlier would make its destructor call MeshFree(-1) on the way out.
    impl->mesh = std::make_shared<WebNavMesh>();
    const int handle = navbridge::MeshLoad(tile.data(), int(tile.size()));
    if (handle < 0)
        return fail("the page has not loaded its navigation library (nav-bridge.js, PhNav.ready)");
    if (handle == 0) return fail("navigation library rejected the tile");
    impl->mesh->handle = handle;
    dtMeshHeader h;
    // Copied rather than cast, because a byte buffer does not promise the alignment of
    // dtMeshHeader. The header is the first thing in a Detour tile.
    std::memcpy(&h, tile.data(), sizeof h);
    impl->polyCount = h.polyCount;
    impl->bmin = glm::vec3(h.bmin[0], h.bmin[1], h.bmin[2]);
    impl->bmax = glm::vec3(h.bmax[0], h.bmax[1], h.bmax[2]);
    impl->walkableRadius = h.walkableRadius;
    impl->walkableHeight = h.walkableHeight;
    impl->walkableClimb = h.walkableClimb;
    return NavMesh(std::move(impl));
}

NavMesh::NavMesh(std::unique_ptr<Impl> impl) : m_impl(std::move(impl)) {}
NavMesh::NavMesh(NavMesh&& other) noexcept = default;
NavMesh& NavMesh::operator=(NavMesh&& other) noexcept = default;
NavMesh::~NavMesh() = default;

// Polygon ref 0 means that no polygon lies in the box. Callers get the same empty answer for that,
// for a non-finite position and for a moved-from mesh.
std::optional<glm::vec3> NavMesh::NearestPoint(glm::vec3 positionM, glm::vec3 halfExtentsM) const {
    if (!m_impl || !FinitePoint(positionM)) return std::nullopt;
    glm::vec3 nearest(0.0f);
    if (!navbridge::Nearest(m_impl->mesh->handle, positionM, SafeExtents(halfExtentsM), nearest))
        return std::nullopt;
    return nearest;
}

std::optional<glm::vec3> NavMesh::NearestPoint(glm::vec3 positionM) const {
    return NearestPoint(positionM, SearchHalfExtents());
}

NavPath NavMesh::FindPath(glm::vec3 startM, glm::vec3 endM) const {
    NavPath path;
    if (!m_impl || !FinitePoint(startM) || !FinitePoint(endM)) return path;
    // The stored search box is used for both ends, and the corridor is limited to kMaxCorridor
    // polygons.
    navbridge::Path p = navbridge::FindPath(m_impl->mesh->handle, startM, endM,
                                            m_impl->searchHalfExtents, kMaxCorridor);
    // A plain cast, so NavPathStatus must keep the bridge's order: a 1 from the page has to be the
    // partial status.
    path.status = NavPathStatus(p.status);
    path.endOnMeshM = p.endOnMesh;
    // A failed search still reports its status and endOnMeshM; length, points and corridor keep
    // their defaults.
    if (!path.Found()) return path;
    // Measure before the move on the next line, which takes the points out of p.
    path.lengthM = navmesh::PathLength(p.points);
    path.points = std::move(p.points);
    path.corridor.assign(p.corridor.begin(), p.corridor.end());
    return path;
}

// An empty result means the input was refused or the bridge returned false. A cast that was made
// but met no wall is a filled result with hitWall false.
std::optional<NavRaycastHit> NavMesh::Raycast(glm::vec3 startM, glm::vec3 endM) const {
    if (!m_impl || !FinitePoint(startM) || !FinitePoint(endM)) return std::nullopt;
    navbridge::RayHit r;
    if (!navbridge::Raycast(m_impl->mesh->handle, startM, endM, m_impl->searchHalfExtents, r))
        return std::nullopt;
    NavRaycastHit hit;
    hit.hitWall = r.hitWall;
    hit.fraction = r.fraction;
    hit.pointM = r.point;
    hit.wallNormal = r.normal;
    return hit;
}

// Applies to later FindPath and Raycast calls and to NearestPoint without a box. Crowds search
// with the box from their own settings.
void NavMesh::SetSearchHalfExtents(glm::vec3 halfExtentsM) {
    if (m_impl) m_impl->searchHalfExtents = SafeExtents(halfExtentsM);
}

glm::vec3 NavMesh::SearchHalfExtents() const {
    return m_impl ? m_impl->searchHalfExtents : glm::vec3(0.0f);
}

// This and the getters below return values stored at load, with no call into the page. A
// moved-from mesh answers zero.
int NavMesh::PolygonCount() const {
    return m_impl ? m_impl->polyCount : 0;
}
glm::vec3 NavMesh::BoundsMinM() const {
    return m_impl ? m_impl->bmin : glm::vec3(0.0f);
}
glm::vec3 NavMesh::BoundsMaxM() const {
    return m_impl ? m_impl->bmax : glm::vec3(0.0f);
}
float NavMesh::BakedAgentRadiusM() const {
    return m_impl ? m_impl->walkableRadius : 0.0f;
}
float NavMesh::BakedAgentHeightM() const {
    return m_impl ? m_impl->walkableHeight : 0.0f;
}
float NavMesh::BakedAgentMaxClimbM() const {
    return m_impl ? m_impl->walkableClimb : 0.0f;
}

}  // namespace ph
