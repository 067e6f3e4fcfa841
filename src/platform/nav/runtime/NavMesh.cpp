// NavMesh.cpp -- loading a blob into the run-time mesh and answering queries on it.
#include "platform/nav/NavMesh.h"

#include <DetourAlloc.h>
#include <DetourCommon.h>

#include <cfloat>
#include <cmath>
#include <cstring>

#include <glm/geometric.hpp>

#include "platform/nav/NavMeshLogic.h"
#include "platform/nav/runtime/NavMeshImpl.h"

namespace ph {
namespace {

// Turns a blob with one baked tile into a mesh that can be queried, and answers nearest point,
// path and raycast questions on it. Load copies the tile into library memory, hands it to the mesh
// and builds the query object; a failure on the way returns empty with a reason. Path and ray
// queries snap their start to the mesh within the search box, run the library call and then
// correct heights with SurfaceHeight. The const queries share one library query object with its
// working memory, so calls on the same mesh must not overlap in time.
constexpr int kMaxSearchNodes = 4096;
using navmesh::FinitePoint;
using navmesh::kMaxCorridor;
using navmesh::SafeExtents;

// Height of the detail surface of polygon ref at p's horizontal position; p.y when p is not on
// the polygon. Unlike the height lookup, this also answers on the polygon's edges.
float SurfaceHeight(const dtNavMeshQuery& q, dtPolyRef ref, glm::vec3 p) {
    glm::vec3 on(0.0f);
    if (ref == 0 || dtStatusFailed(q.closestPointOnPoly(ref, NavPtr(p), NavPtr(on), nullptr))) {
        return p.y;
    }
    const float dx = on.x - p.x, dz = on.z - p.z;
    // The library moves a point outside the polygon to its border, so a sideways shift means p was
    // not on it. The limit is a squared 0.01 m: a shift of 0.005 m gives 0.000025 and takes the
    // mesh height, 0.02 m gives 0.0004 and keeps p.y.
    return dx * dx + dz * dz < 1e-4f ? on.y : p.y;
}

}  // namespace

std::optional<NavMesh> NavMesh::Load(const NavMeshBlob& blob, std::string* error) {
    // error may be null, and is written only on failure.
    auto fail = [error](std::string why) -> std::optional<NavMesh> {
        if (error) *error = std::move(why);
        return std::nullopt;
    };
    if (std::string why = navmesh::LoadProblem(blob); !why.empty()) return fail(why);
    const auto tile = blob.TileData();

    // The library takes ownership of memory from its own allocator.
    auto* data = static_cast<unsigned char*>(dtAlloc(int(tile.size()), DT_ALLOC_PERM));
    if (!data) return fail("out of memory");
    std::memcpy(data, tile.data(), tile.size());

    auto impl = std::make_unique<Impl>();
    impl->mesh = std::shared_ptr<dtNavMesh>(dtAllocNavMesh(), NavMeshDeleter{});
    if (!impl->mesh) {
        // The mesh has not taken the tile yet, so it must be freed by hand here.
        dtFree(data);
        return fail("out of memory");
    }
    // The flag makes the mesh free the tile memory when it is destroyed.
    if (dtStatusFailed(impl->mesh->init(data, int(tile.size()), DT_TILE_FREE_DATA))) {
        dtFree(data);  // init failed before taking ownership
        return fail("navigation library rejected the tile");
    }
    impl->query.reset(dtAllocNavMeshQuery());
    // From here on the mesh owns data, so a failure just lets impl go; freeing data as well would
    // free it twice. The node count limits how far one search can spread: a path search that runs
    // out returns the best part it found, which FindPath reports as partial.
    if (!impl->query || dtStatusFailed(impl->query->init(impl->mesh.get(), kMaxSearchNodes))) {
        return fail("could not create the query");
    }
    // The library's non-const getTile is private and would be picked on a non-const mesh, so the
    // call goes through a const reference.
    const dtNavMesh& constMesh = *impl->mesh;
    const dtMeshTile* t = constMesh.getTile(0);
    if (!t || !t->header) return fail("tile missing after load");
    // Points into the tile memory, so it is valid as long as impl holds the mesh.
    impl->header = t->header;
    return NavMesh(std::move(impl));
}

NavMesh::NavMesh(std::unique_ptr<Impl> impl) : m_impl(std::move(impl)) {}
// Moving leaves the source without an Impl, which is why the methods test m_impl first.
NavMesh::NavMesh(NavMesh&& other) noexcept = default;
NavMesh& NavMesh::operator=(NavMesh&& other) noexcept = default;
NavMesh::~NavMesh() = default;

std::optional<glm::vec3> NavMesh::NearestPoint(glm::vec3 positionM, glm::vec3 halfExtentsM) const {
    if (!m_impl || !FinitePoint(positionM)) return std::nullopt;
    const glm::vec3 ext = SafeExtents(halfExtentsM);
    dtPolyRef ref = 0;
    glm::vec3 nearest(0.0f);
    const dtStatus s = m_impl->query->findNearestPoly(NavPtr(positionM), NavPtr(ext),
                                                      &m_impl->filter, &ref, NavPtr(nearest));
    // An empty search box is no error to the library: it succeeds with ref 0, so both are tested.
    if (dtStatusFailed(s) || ref == 0) return std::nullopt;
    return nearest;
}

std::optional<glm::vec3> NavMesh::NearestPoint(glm::vec3 positionM) const {
    return NearestPoint(positionM, SearchHalfExtents());
}

NavPath NavMesh::FindPath(glm::vec3 startM, glm::vec3 endM) const {
    NavPath path;
    // Early returns keep the status a new NavPath starts with; it changes only when the end is off
    // the mesh or a path was built.
    if (!m_impl || !FinitePoint(startM) || !FinitePoint(endM)) return path;
    dtNavMeshQuery& q = *m_impl->query;
    const dtQueryFilter& filter = m_impl->filter;
    const glm::vec3 ext = m_impl->searchHalfExtents;
    dtPolyRef startRef = 0, endRef = 0;
    glm::vec3 start(0.0f), end(0.0f);
    q.findNearestPoly(NavPtr(startM), NavPtr(ext), &filter, &startRef, NavPtr(start));
    if (startRef == 0) return path;
    q.findNearestPoly(NavPtr(endM), NavPtr(ext), &filter, &endRef, NavPtr(end));
    if (endRef == 0) {
        path.status = NavPathStatus::NoEnd;
        return path;
    }
    // Set before the search, so the caller gets the snapped end even if no path comes out.
    path.endOnMeshM = end;

    dtPolyRef polys[kMaxCorridor];
    int polyCount = 0;
    const dtStatus s = q.findPath(startRef, endRef, NavPtr(start), NavPtr(end), &filter, polys,
                                  &polyCount, kMaxCorridor);
    if (dtStatusFailed(s) || polyCount == 0) return path;  // NoStart: nothing usable
    // The flag covers an end that could not be reached. Comparing the last polygon also catches a
    // corridor cut off because it needs more than kMaxCorridor entries.
    const bool partial = dtStatusDetail(s, DT_PARTIAL_RESULT) || polys[polyCount - 1] != endRef;
    glm::vec3 goal = end;
    // A partial path ends at the point of the last reached polygon that lies closest to the wanted
    // end.
    if (partial) q.closestPointOnPoly(polys[polyCount - 1], NavPtr(end), NavPtr(goal), nullptr);

    // polyCount polygons share polyCount - 1 edges, each with at most one corner; start and end
    // bring it to polyCount + 1, so the buffer is large enough.
    std::vector<glm::vec3> points(std::size_t(polyCount) + 2);
    std::vector<dtPolyRef> pointRefs(points.size());
    int pointCount = 0;
    q.findStraightPath(NavPtr(start), NavPtr(goal), polys, polyCount, NavPtr(points[0]), nullptr,
                       pointRefs.data(), &pointCount, int(points.size()), 0);
    if (pointCount == 0) return path;
    points.resize(std::size_t(pointCount));
    // Corners lie on polygon edges, where the library interpolates the outline's heights; the
    // detail mesh is closer to the real surface.
    // The end point comes back without a polygon: it lies on the corridor's last one.
    for (std::size_t i = 0; i < points.size(); ++i) {
        const dtPolyRef ref = pointRefs[i] ? pointRefs[i] : polys[polyCount - 1];
        points[i].y = SurfaceHeight(q, ref, points[i]);
    }
    // Measured after the height pass, so it belongs to the points that are returned.
    path.lengthM = navmesh::PathLength(points);
    path.points = std::move(points);
    path.corridor.assign(polys, polys + polyCount);
    path.status = partial ? NavPathStatus::Partial : NavPathStatus::Complete;
    return path;
}

std::optional<NavRaycastHit> NavMesh::Raycast(glm::vec3 startM, glm::vec3 endM) const {
    if (!m_impl || !FinitePoint(startM) || !FinitePoint(endM)) return std::nullopt;
    dtNavMeshQuery& q = *m_impl->query;
    const glm::vec3 ext = m_impl->searchHalfExtents;
    dtPolyRef startRef = 0;
    glm::vec3 start(0.0f);
    q.findNearestPoly(NavPtr(startM), NavPtr(ext), &m_impl->filter, &startRef, NavPtr(start));
    if (startRef == 0) return std::nullopt;

    float t = 0.0f;
    glm::vec3 normal(0.0f);
    dtPolyRef visited[kMaxCorridor];
    int visitedCount = 0;
    // Only the start was snapped. The ray runs towards endM as given, which may lie off the mesh.
    const dtStatus s = q.raycast(startRef, NavPtr(start), NavPtr(endM), &m_impl->filter, &t,
                                 NavPtr(normal), visited, &visitedCount, kMaxCorridor);
    if (dtStatusFailed(s)) return std::nullopt;

    NavRaycastHit hit;
    hit.hitWall = t <= 1.0f;  // the library reports FLT_MAX when the end was reached
    // Clamped so that a slightly negative t cannot put the hit behind the start.
    hit.fraction = hit.hitWall ? std::max(t, 0.0f) : 1.0f;
    // From x = 0 to x = 8 with t = 0.25 the hit is at x = 2.
    hit.pointM = start + (endM - start) * hit.fraction;
    hit.wallNormal = hit.hitWall ? normal : glm::vec3(0.0f);
    // The height so far is a blend along the straight line, which can float above the ground or
    // cut through it; the last visited polygon gives the surface height.
    if (visitedCount > 0) hit.pointM.y = SurfaceHeight(q, visited[visitedCount - 1], hit.pointM);
    return hit;
}

void NavMesh::SetSearchHalfExtents(glm::vec3 halfExtentsM) {
    // Affects FindPath, Raycast and the NearestPoint without a box; the other NearestPoint uses
    // the box it is given.
    if (m_impl) m_impl->searchHalfExtents = SafeExtents(halfExtentsM);
}

glm::vec3 NavMesh::SearchHalfExtents() const {
    return m_impl ? m_impl->searchHalfExtents : glm::vec3(0.0f);
}

int NavMesh::PolygonCount() const {
    return m_impl ? m_impl->header->polyCount : 0;
}
glm::vec3 NavMesh::BoundsMinM() const {
    return m_impl ? glm::vec3(m_impl->header->bmin[0], m_impl->header->bmin[1],
                              m_impl->header->bmin[2])
                  : glm::vec3(0.0f);
}
glm::vec3 NavMesh::BoundsMaxM() const {
    return m_impl ? glm::vec3(m_impl->header->bmax[0], m_impl->header->bmax[1],
                              m_impl->header->bmax[2])
                  : glm::vec3(0.0f);
}
// Read from the tile header: the value the tile was baked with, whatever size an agent has.
float NavMesh::BakedAgentRadiusM() const {
    return m_impl ? m_impl->header->walkableRadius : 0.0f;
}
float NavMesh::BakedAgentHeightM() const {
    return m_impl ? m_impl->header->walkableHeight : 0.0f;
}
float NavMesh::BakedAgentMaxClimbM() const {
    return m_impl ? m_impl->header->walkableClimb : 0.0f;
}

}  // namespace ph
