// NavMeshLogic.h -- the mesh query rules both run-time backends share (desktop Detour, the
// page's build of it): input checks, search boxes, blob checks before loading, path lengths.
#pragma once

#include <string>
#include <vector>

#include <glm/vec3.hpp>

#include "platform/nav/NavMeshBlob.h"

namespace ph::navmesh {

inline constexpr int kMaxCorridor = 1024;  // polygons a path or raycast may cross

bool FinitePoint(const glm::vec3& v);
// A search box half size as the library may take it: non-finite is none, negative is zero.
glm::vec3 SafeExtents(glm::vec3 e);
// Why the blob cannot be loaded, or empty when its tile may go to the library.
std::string LoadProblem(const NavMeshBlob& blob);
// Length of the polyline through points.
float PathLength(const std::vector<glm::vec3>& points);

}  // namespace ph::navmesh
