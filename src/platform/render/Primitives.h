// Primitives.h -- builds the basic meshes (box, plane, cylinder, sphere, capsule) on the CPU.
#pragma once

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "platform/render/MeshData.h"

namespace ph {

// Every primitive is centred on the origin with Y up, has outward unit normals, counter-clockwise
// front faces and UVs in 0..1. Sizes are in metres; segment and ring counts are clamped to 3..256
// and 2..256. The default counts suit props a few metres away: software GL pays for every
// triangle, so ask for more only for what the camera comes close to.

// A box with one quad (own normals, UV 0..1) per face.
MeshData MakeBox(glm::vec3 sizeM = glm::vec3(1.0f));

// A flat XZ rectangle facing +Y, split into subdivisions x subdivisions quads. [Limit: 1..256]
MeshData MakePlane(glm::vec2 sizeM = glm::vec2(10.0f), int subdivisions = 1);

// An upright cylinder with flat caps.
MeshData MakeCylinder(float radiusM = 0.5f, float heightM = 2.0f, int segments = 20);

// A UV sphere: `segments` around the Y axis, `rings` from pole to pole.
MeshData MakeSphere(float radiusM = 0.5f, int segments = 20, int rings = 12);

// An upright capsule; heightM is the whole height including both hemispheres (at least
// 2 * radiusM). `ringsPerCap` is the ring count of each hemisphere.
MeshData MakeCapsule(float radiusM = 0.5f, float heightM = 2.0f, int segments = 20,
                     int ringsPerCap = 6);

}  // namespace ph
