// ModelData.h -- a model read from a glTF file into memory: meshes, base colours and images.
#pragma once

#include <string>
#include <vector>

#include <glm/mat4x4.hpp>
#include <glm/vec4.hpp>

#include "platform/render/MeshData.h"
#include "platform/render/PixelImage.h"
#include "platform/render/RenderStatus.h"

namespace ph {

// One drawable piece: a triangle mesh with its material, placed in model space.
struct ModelDataPart {
    std::string name;  // "<node>/<mesh>#<primitive>", for messages
    MeshData mesh;
    glm::mat4 transform{1.0f};   // part space to model space (the node hierarchy, flattened)
    glm::vec4 baseColour{1.0f};  // RGBA 0..1
    int imageIndex = -1;         // into ModelData::images; -1: no base colour texture
    bool doubleSided = false;
    bool blended = false;  // the material asks for alpha blending
};

struct ModelData {
    std::vector<ModelDataPart> parts;
    std::vector<PixelImage> images;  // base colour images, decoded to RGBA8
};

// Reads a .gltf (with its .bin and image files, or data URIs) or a .glb file: positions, normals
// (computed when missing), first UV set, indices (made when missing), base colour factor and
// texture. Only triangle lists are kept; other primitive kinds are skipped with a warning.
// Buffers and images may only be read from the model's own folder or below. Needs no GL and
// may run on a loading thread. Failures name the file: FileNotFound, or BadFile for a file that
// does not parse, has accessors out of range or holds no triangles.
RenderResult<ModelData> LoadGltfModel(const std::string& path);

}  // namespace ph
