// NavMeshImpl.h -- the library objects behind NavMesh, shared with NavCrowd. Private to the
// navigation module: nothing outside src/platform/nav includes this.
#pragma once

#include <DetourNavMesh.h>
#include <DetourNavMeshQuery.h>

#include <memory>

#include <glm/vec3.hpp>

#include "platform/nav/NavMesh.h"

namespace ph {

struct NavMeshDeleter {
    void operator()(dtNavMesh* mesh) const { dtFreeNavMesh(mesh); }
};
struct NavQueryDeleter {
    void operator()(dtNavMeshQuery* query) const { dtFreeNavMeshQuery(query); }
};

struct NavMesh::Impl {
    std::shared_ptr<dtNavMesh> mesh;  // read-only after load; crowds share it
    std::unique_ptr<dtNavMeshQuery, NavQueryDeleter> query;
    dtQueryFilter filter;
    glm::vec3 searchHalfExtents{1.0f, 2.0f, 1.0f};
    const dtMeshHeader* header = nullptr;  // the single tile's header, owned by mesh
};

inline const float* NavPtr(const glm::vec3& v) {
    return &v.x;
}
inline float* NavPtr(glm::vec3& v) {
    return &v.x;
}

}  // namespace ph
