// NavMeshImpl.h -- the browser backend's state behind NavMesh, shared with its NavCrowd: a
// handle to the mesh inside the page's navigation library. Private to the navigation module.
#pragma once

#include <memory>

#include <glm/vec3.hpp>

#include "platform/nav/NavMesh.h"
#include "platform/nav/web/NavBridge.h"

namespace ph {

// Frees the library's mesh when the last NavMesh or NavCrowd using it goes.
struct WebNavMesh {
    int handle = 0;
    ~WebNavMesh() {
        if (handle) navbridge::MeshFree(handle);
    }
};

struct NavMesh::Impl {
    std::shared_ptr<WebNavMesh> mesh;  // crowds share it
    glm::vec3 searchHalfExtents{1.0f, 2.0f, 1.0f};
    // From the tile header, read once at load.
    int polyCount = 0;
    glm::vec3 bmin{0.0f}, bmax{0.0f};
    float walkableRadius = 0, walkableHeight = 0, walkableClimb = 0;
};

}  // namespace ph
