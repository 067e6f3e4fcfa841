// ModelData.cpp -- glTF reading through tinygltf, with every accessor checked against its buffer.
#define TINYGLTF_IMPLEMENTATION
#include <tiny_gltf.h>

#include "platform/render/ModelData.h"

#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <unordered_map>

#include <glm/gtc/quaternion.hpp>
#include <glm/gtc/type_ptr.hpp>
#include <glm/gtx/transform.hpp>

#include "platform/core/Log.h"

namespace ph {
namespace {

namespace fs = std::filesystem;

// Loads one model file in two stages. LoadGltfModel first has tinygltf parse it, with the Jail
// callbacks answering its file requests and DecodeModelImage decoding its images. A Builder then
// walks the scene's nodes, multiplying transforms down the tree, and turns each triangle primitive
// into one part, while a Reader copies accessors into plain vectors. Both hold references to the
// model, the path and the result, which must outlive them. Failure travels up the chain as false,
// with the first message kept in Reader::error; a primitive that is not a triangle list only logs
// a warning.
constexpr std::size_t kMaxVerticesPerPart = 4u << 20;
constexpr int kMaxNodeDepth = 64;

// File access for tinygltf, limited to the model's folder: a URI in the file cannot make the
// loader read anything outside it (no "../", no absolute paths, no symlinks leading out).
struct FolderJail {
    fs::path root;        // canonical, with no trailing separator
    std::string refused;  // the first path refused, for the error message

    // Compares whole path components, not characters: with root /a/car, the path /a/car2/x.bin is
    // refused because "car2" differs from "car", though it starts with the same text. Resolving
    // the path first is what makes ".." and symlinks count as where they lead.
    bool Allows(const std::string& path) const {
        std::error_code ec;
        fs::path p = fs::weakly_canonical(fs::path(path), ec);
        if (ec) return false;
        auto rootIt = root.begin();
        auto it = p.begin();
        for (; rootIt != root.end(); ++rootIt, ++it) {
            if (it == p.end() || *it != *rootIt) return false;
        }
        return true;
    }
};

// A refused path is answered as if the file were not there. The first one is remembered so that
// LoadGltfModel can give the real reason if the load fails.
bool JailFileExists(const std::string& path, void* user) {
    auto* jail = static_cast<FolderJail*>(user);
    if (!jail->Allows(path)) {
        if (jail->refused.empty()) jail->refused = path;
        return false;
    }
    return tinygltf::FileExists(path, nullptr);
}

// Hands the path back unchanged, so a "~" or an environment variable in a URI is not expanded and
// stays plain text.
std::string JailExpandPath(const std::string& path, void*) {
    return path;
}

// Repeats the check made in JailFileExists, so reading does not depend on tinygltf having asked
// first whether the file exists.
bool JailReadFile(std::vector<unsigned char>* out, std::string* err, const std::string& path,
                  void* user) {
    auto* jail = static_cast<FolderJail*>(user);
    if (!jail->Allows(path)) {
        if (jail->refused.empty()) jail->refused = path;
        return false;
    }
    return tinygltf::ReadWholeFile(out, err, path, nullptr);
}

bool JailWriteFile(std::string* err, const std::string&, const std::vector<unsigned char>&, void*) {
    if (err) *err += "writing files is not allowed while loading a model\n";
    return false;
}

// Decodes images for tinygltf with our own loader, so model textures get the same size limits
// and RGBA8 output as every other texture.
bool DecodeModelImage(tinygltf::Image* image, const int index, std::string* err, std::string*, int,
                      int, const unsigned char* bytes, int size, void* user) {
    // The user pointer is the model path that LoadGltfModel passes to SetImageLoader; here it only
    // labels error messages.
    const std::string& file = *static_cast<const std::string*>(user);
    // A negative size becomes 0, which DecodeImage rejects as empty; cast directly, it would turn
    // into a huge length.
    auto decoded = DecodeImage(bytes, size < 0 ? 0 : std::size_t(size),
                               file + " image " + std::to_string(index));
    if (!decoded) {
        if (err) *err += decoded.Status().message + "\n";
        return false;
    }
    image->width = decoded->width;
    image->height = decoded->height;
    // These fields must describe the RGBA8 bytes that DecodeImage returns, because ConvertImage
    // works out the expected buffer size and each sample's offset from them.
    image->component = 4;
    image->bits = 8;
    image->pixel_type = TINYGLTF_COMPONENT_TYPE_UNSIGNED_BYTE;
    image->image = std::move(decoded->rgba);
    return true;
}

// Turns accessors into typed vectors. Each read returns false on failure and leaves the reason in
// `error`, so callers just pass the false on.
struct Reader {
    const tinygltf::Model& model;
    const std::string& file;
    std::string error;

    // Keeps the first message only, since that is the one closest to the cause. It returns false
    // so that a check can fail with a single `return Fail(...)`.
    bool Fail(const std::string& what) {
        if (error.empty()) error = "model file '" + file + "': " + what;
        return false;
    }

    // Checks that `count` elements of `elementSize` bytes lie inside the accessor's buffer view
    // and buffer; returns the first byte and the stride through `base` and `stride`.
    bool Locate(int accessorIndex, std::size_t elementSize, const unsigned char*& base,
                std::size_t& stride, std::size_t& count) {
        if (accessorIndex < 0 || std::size_t(accessorIndex) >= model.accessors.size()) {
            return Fail("accessor " + std::to_string(accessorIndex) + " does not exist");
        }
        const tinygltf::Accessor& a = model.accessors[std::size_t(accessorIndex)];
        // A sparse accessor stores replacement values apart from its base data; reading the base
        // alone would give wrong vertices without any sign of it.
        if (a.sparse.isSparse) return Fail("sparse accessors are not supported");
        count = a.count;
        if (a.bufferView < 0 || std::size_t(a.bufferView) >= model.bufferViews.size()) {
            return Fail("accessor " + std::to_string(accessorIndex) + " has no buffer view");
        }
        const tinygltf::BufferView& v = model.bufferViews[std::size_t(a.bufferView)];
        if (v.buffer < 0 || std::size_t(v.buffer) >= model.buffers.size()) {
            return Fail("buffer view " + std::to_string(a.bufferView) + " names no buffer");
        }
        const std::vector<unsigned char>& data = model.buffers[std::size_t(v.buffer)].data;
        // A byteStride of 0 means the elements are tightly packed, so the step is the element size
        // itself.
        stride = v.byteStride != 0 ? v.byteStride : elementSize;
        const std::uint64_t viewEnd = std::uint64_t(v.byteOffset) + v.byteLength;
        const std::uint64_t first = std::uint64_t(v.byteOffset) + a.byteOffset;
        // The last element needs only its own bytes, not a full stride. Take 3 interleaved
        // vertices of 32 bytes with normals at offset 12: the end is 12 + 32 * 2 + 12 = 88, inside
        // the 96-byte view. Counting three full strides would give 108 and refuse a good file.
        const std::uint64_t last =
            count == 0 ? first : first + std::uint64_t(stride) * (count - 1) + elementSize;
        // The bounds form a chain: the elements must end inside the view, and the view inside the
        // buffer. A stride below the element size would make neighbouring elements overlap, so it
        // is refused too.
        if (stride < elementSize || viewEnd > data.size() || last > viewEnd) {
            return Fail("accessor " + std::to_string(accessorIndex) + " reaches past its buffer");
        }
        base = data.data() + first;
        return true;
    }

    // Reads a float vector attribute (VEC2/VEC3); UVs may also be normalised integers.
    template <int N>
    bool ReadVectors(int accessorIndex, std::vector<glm::vec<N, float>>& out) {
        // Locate makes the same check, but the accessor is already used here for its type and
        // component size before Locate is called.
        if (accessorIndex < 0 || std::size_t(accessorIndex) >= model.accessors.size()) {
            return Fail("accessor " + std::to_string(accessorIndex) + " does not exist");
        }
        const tinygltf::Accessor& a = model.accessors[std::size_t(accessorIndex)];
        const int wantType = N == 2 ? TINYGLTF_TYPE_VEC2 : TINYGLTF_TYPE_VEC3;
        if (a.type != wantType)
            return Fail("accessor " + std::to_string(accessorIndex) + " has the wrong type");
        // tinygltf returns a negative size for a component type it does not know, which must not
        // reach the cast to size_t below.
        const int componentSize = tinygltf::GetComponentSizeInBytes(std::uint32_t(a.componentType));
        if (componentSize <= 0)
            return Fail("accessor " + std::to_string(accessorIndex) + " has a bad component type");
        const unsigned char* base = nullptr;
        std::size_t stride = 0, count = 0;
        if (!Locate(accessorIndex, std::size_t(componentSize) * N, base, stride, count))
            return false;
        // Checked before the resize, so the count in the file cannot ask for more than 4 * 2^20 =
        // 4194304 elements.
        if (count > kMaxVerticesPerPart) return Fail("a mesh has too many vertices");
        out.resize(count);
        for (std::size_t i = 0; i < count; ++i) {
            const unsigned char* e = base + i * stride;
            for (int c = 0; c < N; ++c) {
                // Components sit side by side within an element: for a VEC2 of unsigned shorts, c
                // = 1 reads 2 bytes after `e`.
                out[i][c] = Component(a.componentType, a.normalized, e + c * componentSize);
            }
        }
        return true;
    }

    // Converts one stored component to float. Multi-byte values go through memcpy because `p`
    // points into raw file bytes and may not be aligned for the type. Normalised unsigned values
    // divide by their maximum, so a byte of 255 gives 1.0.
    static float Component(int type, bool normalized, const unsigned char* p) {
        switch (type) {
            case TINYGLTF_COMPONENT_TYPE_FLOAT: {
                float f;
                std::memcpy(&f, p, 4);
                return f;
            }
            case TINYGLTF_COMPONENT_TYPE_UNSIGNED_BYTE:
                return normalized ? float(*p) / 255.0f : float(*p);
            case TINYGLTF_COMPONENT_TYPE_UNSIGNED_SHORT: {
                std::uint16_t u;
                std::memcpy(&u, p, 2);
                return normalized ? float(u) / 65535.0f : float(u);
            }
            case TINYGLTF_COMPONENT_TYPE_BYTE: {
                auto s = std::int8_t(*p);
                // The signed range has one more negative value than positive: -128 / 127 is about
                // -1.008, so the result is clamped to -1.
                return normalized ? std::max(float(s) / 127.0f, -1.0f) : float(s);
            }
            case TINYGLTF_COMPONENT_TYPE_SHORT: {
                std::int16_t s;
                std::memcpy(&s, p, 2);
                return normalized ? std::max(float(s) / 32767.0f, -1.0f) : float(s);
            }
            default: return 0.0f;
        }
    }

    // Widens 1, 2 or 4 byte indices to 32 bits and checks each against the vertex count, which
    // keeps the rule in MeshData that every index names a vertex. `out` may be partly filled when
    // this returns false.
    bool ReadIndices(int accessorIndex, std::size_t vertexCount, std::vector<std::uint32_t>& out) {
        if (accessorIndex < 0 || std::size_t(accessorIndex) >= model.accessors.size()) {
            return Fail("accessor " + std::to_string(accessorIndex) + " does not exist");
        }
        const tinygltf::Accessor& a = model.accessors[std::size_t(accessorIndex)];
        const int size = tinygltf::GetComponentSizeInBytes(std::uint32_t(a.componentType));
        // Float has to be excluded by name: it is 4 bytes wide, so the size test alone would let
        // it through.
        if (a.type != TINYGLTF_TYPE_SCALAR || (size != 1 && size != 2 && size != 4) ||
            a.componentType == TINYGLTF_COMPONENT_TYPE_FLOAT) {
            return Fail("index accessor " + std::to_string(accessorIndex) +
                        " is not unsigned integers");
        }
        const unsigned char* base = nullptr;
        std::size_t stride = 0, count = 0;
        if (!Locate(accessorIndex, std::size_t(size), base, stride, count)) return false;
        out.resize(count);
        for (std::size_t i = 0; i < count; ++i) {
            const unsigned char* e = base + i * stride;
            std::uint32_t v = 0;
            if (size == 1) v = *e;
            if (size == 2) {
                std::uint16_t s;
                std::memcpy(&s, e, 2);
                v = s;
            }
            if (size == 4) std::memcpy(&v, e, 4);
            // Valid indices run from 0 to vertexCount - 1: in a mesh of 24 vertices, 23 passes and
            // 24 fails the load.
            if (v >= vertexCount) return Fail("an index points past the mesh's vertices");
            out[i] = v;
        }
        return true;
    }
};

// Gives the node's transform relative to its parent. A full matrix wins; otherwise the parts that
// are present are combined, and those that are absent stay identity.
glm::mat4 NodeTransform(const tinygltf::Node& node) {
    if (node.matrix.size() == 16) {
        float m[16];
        for (int i = 0; i < 16; ++i) m[i] = float(node.matrix[std::size_t(i)]);
        // No transpose is needed, as glTF and glm both store matrices column by column.
        return glm::make_mat4(m);
    }
    glm::mat4 t(1.0f), r(1.0f), s(1.0f);
    if (node.translation.size() == 3) {
        t = glm::translate(glm::vec3(float(node.translation[0]), float(node.translation[1]),
                                     float(node.translation[2])));
    }
    if (node.rotation.size() == 4) {
        // glTF stores a quaternion as x, y, z, w while this glm constructor takes w first, hence
        // index 3 in front. It is normalised because mat4_cast expects unit length; any other
        // length would distort the matrix.
        glm::quat q(float(node.rotation[3]), float(node.rotation[0]), float(node.rotation[1]),
                    float(node.rotation[2]));
        r = glm::mat4_cast(glm::normalize(q));
    }
    if (node.scale.size() == 3) {
        s = glm::scale(glm::vec3(float(node.scale[0]), float(node.scale[1]), float(node.scale[2])));
    }
    // Applied right to left: scale, rotate, then translate. With scale 2 and translation 5 along
    // x, a point at x = 1 lands at 7; translating first would put it at 12.
    return t * r * s;
}

// Converts a decoded glTF image to RGBA8.
bool ConvertImage(const tinygltf::Image& src, PixelImage& out) {
    const int comp = src.component, bytesPer = src.bits == 16 ? 2 : 1;
    if (src.width <= 0 || src.height <= 0 || comp < 1 || comp > 4 ||
        (src.bits != 8 && src.bits != 16)) {
        return false;
    }
    const std::size_t pixels = std::size_t(src.width) * std::size_t(src.height);
    // Proves that the loop's reads stay inside the source: a 2x2 image with 3 channels of 8 bits
    // needs 12 bytes. Extra bytes are ignored.
    if (src.image.size() < pixels * std::size_t(comp * bytesPer)) return false;
    out.width = src.width;
    out.height = src.height;
    out.rgba.resize(pixels * 4);
    for (std::size_t i = 0; i < pixels; ++i) {
        // Alpha starts opaque, so a three-channel source keeps 255 there.
        std::uint8_t ch[4] = {0, 0, 0, 255};
        for (int c = 0; c < comp; ++c) {
            // 16-bit samples are little-endian as decoded; the high byte is the 8-bit value.
            ch[c] = src.image[(i * std::size_t(comp) + std::size_t(c)) * std::size_t(bytesPer) +
                              std::size_t(bytesPer - 1)];
        }
        if (comp == 1 || comp == 2) {  // grey, grey + alpha
            // With two channels the alpha was read into ch[1], so it must be saved before the grey
            // value overwrites that slot: {g, a, 0, 255} becomes {g, g, g, a}.
            std::uint8_t a = comp == 2 ? ch[1] : 255;
            ch[1] = ch[2] = ch[0];
            ch[3] = a;
        }
        std::memcpy(&out.rgba[i * 4], ch, 4);
    }
    return true;
}

// Fills `out` from the parsed model: AddNode recurses through the tree, AddMesh goes through a
// mesh's primitives, and AddPrimitive appends the finished parts.
struct Builder {
    Reader& reader;
    ModelData& out;
    std::unordered_map<int, int> imageMap;  // glTF image index -> out.images index

    // Goes from texture to source image to an index in out.images, converting an image on first
    // use only, so materials that share it share one copy. A result of -1 means the part is drawn
    // without a texture.
    int ImageFor(int textureIndex) {
        const tinygltf::Model& m = reader.model;
        if (textureIndex < 0 || std::size_t(textureIndex) >= m.textures.size()) return -1;
        const int source = m.textures[std::size_t(textureIndex)].source;
        if (source < 0 || std::size_t(source) >= m.images.size()) return -1;
        if (auto it = imageMap.find(source); it != imageMap.end()) return it->second;
        PixelImage image;
        if (!ConvertImage(m.images[std::size_t(source)], image)) {
            const bool missing = m.images[std::size_t(source)].image.empty();
            Log::Warning("model file '" + reader.file + "': image " + std::to_string(source) +
                         (missing ? " was not loaded" : " has an unusable format") +
                         "; drawing without it");
            // The failure is cached as well, so an unusable image is warned about once and not for
            // every primitive that uses it.
            imageMap[source] = -1;
            return -1;
        }
        out.images.push_back(std::move(image));
        imageMap[source] = int(out.images.size()) - 1;
        return imageMap[source];
    }

    bool AddPrimitive(const tinygltf::Primitive& prim, const glm::mat4& transform,
                      const std::string& name) {
        // A mode of -1 is tinygltf's value for a mode that was not set, and counts as a triangle
        // list. Skipping returns true, because the rest of the model is still wanted.
        if (prim.mode != TINYGLTF_MODE_TRIANGLES && prim.mode != -1) {
            Log::Warning("model file '" + reader.file + "': " + name +
                         " is not a triangle list; skipped");
            return true;
        }
        auto pos = prim.attributes.find("POSITION");
        if (pos == prim.attributes.end()) return reader.Fail(name + " has no positions");
        ModelDataPart part;
        part.name = name;
        part.transform = transform;
        std::vector<glm::vec3> positions, normals;
        std::vector<glm::vec2> uvs;
        if (!reader.ReadVectors<3>(pos->second, positions)) return false;
        if (auto n = prim.attributes.find("NORMAL"); n != prim.attributes.end()) {
            if (!reader.ReadVectors<3>(n->second, normals)) return false;
        }
        // The material chooses which UV set its texture uses: a texCoord of 1 reads TEXCOORD_1
        // below. Without a valid material, set 0 is read and the part keeps its default colour and
        // no image. If the set is absent, the UVs stay at zero.
        int texCoord = 0;
        if (prim.material >= 0 && std::size_t(prim.material) < reader.model.materials.size()) {
            const tinygltf::Material& mat = reader.model.materials[std::size_t(prim.material)];
            const auto& f = mat.pbrMetallicRoughness.baseColorFactor;
            if (f.size() == 4)
                part.baseColour = glm::vec4(float(f[0]), float(f[1]), float(f[2]), float(f[3]));
            part.doubleSided = mat.doubleSided;
            part.blended = mat.alphaMode == "BLEND";
            part.imageIndex = ImageFor(mat.pbrMetallicRoughness.baseColorTexture.index);
            texCoord = mat.pbrMetallicRoughness.baseColorTexture.texCoord;
        }
        if (auto t = prim.attributes.find("TEXCOORD_" + std::to_string(texCoord));
            t != prim.attributes.end()) {
            if (!reader.ReadVectors<2>(t->second, uvs)) return false;
        }
        if (positions.empty()) return reader.Fail(name + " has no vertices");
        // The loop below uses one index for all three arrays, so 24 positions with 20 normals
        // would read past the end of the normals.
        if ((!normals.empty() && normals.size() != positions.size()) ||
            (!uvs.empty() && uvs.size() != positions.size())) {
            return reader.Fail(name + " has attributes of different lengths");
        }
        part.mesh.vertices.resize(positions.size());
        for (std::size_t i = 0; i < positions.size(); ++i) {
            MeshVertex& v = part.mesh.vertices[i];
            v.position = positions[i];
            if (!normals.empty()) v.normal = normals[i];
            if (!uvs.empty()) v.uv = uvs[i];
        }
        if (prim.indices >= 0) {
            if (!reader.ReadIndices(prim.indices, positions.size(), part.mesh.indices))
                return false;
        } else {
            // Without an index accessor the vertices are taken in order, three to a triangle, so
            // indices 0, 1, 2 and so on describe the same mesh.
            part.mesh.indices.resize(positions.size());
            for (std::size_t i = 0; i < positions.size(); ++i)
                part.mesh.indices[i] = std::uint32_t(i);
        }
        // Drops a trailing incomplete triangle by integer division: 7 indices become 7 / 3 * 3 =
        // 6, and 2 become 0, which fails on the next line.
        part.mesh.indices.resize(part.mesh.indices.size() / 3 * 3);
        if (part.mesh.indices.empty()) return reader.Fail(name + " has no whole triangles");
        // Must come after the indices are final, since face normals are worked out from the
        // triangles they form.
        if (normals.empty()) part.mesh.ComputeNormals();
        out.parts.push_back(std::move(part));
        return true;
    }

    // A mesh named by several nodes is read again for each of them, so every placement becomes its
    // own part with its own transform.
    bool AddMesh(int meshIndex, const glm::mat4& transform, const std::string& nodeName) {
        if (meshIndex < 0 || std::size_t(meshIndex) >= reader.model.meshes.size()) {
            return reader.Fail("node '" + nodeName + "' names a mesh that does not exist");
        }
        const tinygltf::Mesh& mesh = reader.model.meshes[std::size_t(meshIndex)];
        for (std::size_t p = 0; p < mesh.primitives.size(); ++p) {
            std::string name = nodeName + "/" + mesh.name + "#" + std::to_string(p);
            if (!AddPrimitive(mesh.primitives[p], transform, name)) return false;
        }
        return true;
    }

    bool AddNode(int nodeIndex, const glm::mat4& parent, int depth) {
        const auto& nodes = reader.model.nodes;
        if (nodeIndex < 0 || std::size_t(nodeIndex) >= nodes.size())
            return reader.Fail("a node index is out of range");
        // Scene roots have depth 0, so depths 0 to 64 are accepted and 65 fails. A node that is
        // its own ancestor would recurse without end, and this limit is what stops it.
        if (depth > kMaxNodeDepth)
            return reader.Fail("the node hierarchy is too deep or has a cycle");
        const tinygltf::Node& node = nodes[std::size_t(nodeIndex)];
        // The parent goes on the left, so a point passes through the node's own transform first
        // and then through those of its ancestors.
        const glm::mat4 world = parent * NodeTransform(node);
        if (node.mesh >= 0 && !AddMesh(node.mesh, world, node.name)) return false;
        for (int child : node.children) {
            if (!AddNode(child, world, depth + 1)) return false;
        }
        return true;
    }
};

// Decides by content, not by file extension. A file shorter than 4 bytes, or one that cannot be
// opened, counts as text and is left for the text loader to report.
bool IsBinaryFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    char magic[4] = {};
    in.read(magic, 4);
    return in.gcount() == 4 && std::memcmp(magic, "glTF", 4) == 0;
}

}  // namespace

RenderResult<ModelData> LoadGltfModel(const std::string& path) {
    std::error_code ec;
    if (!fs::is_regular_file(path, ec)) {
        return RenderStatus::Fail(RenderError::FileNotFound,
                                  "model file '" + path + "' does not exist");
    }
    FolderJail jail{fs::weakly_canonical(fs::absolute(path, ec).parent_path(), ec), {}};
    tinygltf::TinyGLTF loader;
    loader.SetFsCallbacks({&JailFileExists, &JailExpandPath, &JailReadFile, &JailWriteFile, &jail});
    // The const_cast is there only because the callback takes a void*; DecodeModelImage turns it
    // back into a const string and does not write to it.
    loader.SetImageLoader(&DecodeModelImage, const_cast<std::string*>(&path));
    tinygltf::Model model;
    std::string err, warn;
    const bool ok = IsBinaryFile(path) ? loader.LoadBinaryFromFile(&model, &err, &warn, path)
                                       : loader.LoadASCIIFromFile(&model, &err, &warn, path);
    if (!ok) {
        while (!err.empty() && (err.back() == '\n' || err.back() == ' ')) err.pop_back();
        // To tinygltf a refused path looks like a missing file, so its own message would mislead;
        // the recorded path replaces it.
        if (!jail.refused.empty()) {
            err = "refused to read '" + jail.refused + "', which is outside the model's folder";
        }
        return RenderStatus::Fail(RenderError::BadFile,
                                  "model file '" + path + "' cannot be read: " + err);
    }
    if (!warn.empty()) {
        // One log line: tinygltf separates its warnings with newlines.
        while (!warn.empty() && (warn.back() == '\n' || warn.back() == ' ')) warn.pop_back();
        for (char& c : warn) {
            if (c == '\n') c = ' ';
        }
        Log::Warning("model file '" + path + "': " + warn);
    }

    ModelData data;
    Reader reader{model, path, {}};
    Builder builder{reader, data, {}};
    bool built = true;
    // Falls back to scene 0 when the file names no default. If the chosen index is not among the
    // scenes, the meshes are read directly, untransformed, under names such as "mesh0".
    const int sceneIndex = model.defaultScene >= 0 ? model.defaultScene : 0;
    if (std::size_t(sceneIndex) < model.scenes.size()) {
        for (int n : model.scenes[std::size_t(sceneIndex)].nodes) {
            if (!(built = builder.AddNode(n, glm::mat4(1.0f), 0))) break;
        }
    } else {
        for (std::size_t m = 0; m < model.meshes.size() && built; ++m) {
            built = builder.AddMesh(int(m), glm::mat4(1.0f), "mesh" + std::to_string(m));
        }
    }
    if (!built) return RenderStatus::Fail(RenderError::BadFile, reader.error);
    // Building can succeed with nothing to draw, for instance when the file holds only lines or
    // points and each primitive was skipped.
    if (data.parts.empty()) {
        return RenderStatus::Fail(RenderError::BadFile,
                                  "model file '" + path + "' holds no triangle meshes");
    }
    return data;
}

}  // namespace ph
