// ModelDataTests.cpp -- glTF reading: geometry, materials, node transforms, .glb, and statuses for
// missing, broken and hostile files.
#include "platform/render/ModelData.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include <glm/geometric.hpp>

#include "CaseNames.h"
#include "TempDir.h"
#include "platform/core/Log.h"

namespace ph {
namespace {

using test::PrintTo;

// The binary buffer of one triangle: positions, UVs, then uint16 indices (padded to 4 bytes).
std::string TriangleBuffer() {
    // The corners run counter-clockwise seen from +z, which is what gives the computed normal its
    // +z direction.
    const float positions[9] = {0, 0, 0, 1, 0, 0, 0, 1, 0};
    const float uvs[6] = {0, 1, 1, 1, 0, 0};
    // Three indices take 6 bytes, and the unused fourth brings them to 8. The total is 36 + 24 + 8
    // = 68 bytes.
    const std::uint16_t indices[4] = {0, 1, 2, 0};
    std::string bin(sizeof(positions) + sizeof(uvs) + sizeof(indices), '\0');
    std::memcpy(bin.data(), positions, sizeof(positions));
    // The offsets 36 and 60 are repeated in the bufferViews of TriangleJson, and 68 is its
    // byteLength, so the two functions must change together.
    std::memcpy(bin.data() + 36, uvs, sizeof(uvs));
    std::memcpy(bin.data() + 60, indices, sizeof(indices));
    return bin;
}

// A glTF document for TriangleBuffer; `bufferUri` empty means the GLB's own chunk. The
// placeholders let cases break one thing at a time.
std::string TriangleJson(const std::string& bufferUri, int positionCount = 3,
                         const std::string& imageUri = "tex.png") {
    std::string uri = bufferUri.empty() ? "" : R"("uri": ")" + bufferUri + R"(", )";
    // An empty imageUri leaves out the image list, the texture list and the material's reference
    // to them together, so no index points at a missing entry.
    std::string images = imageUri.empty() ? "" : R"(, "images": [{"uri": ")" + imageUri + R"("}],
        "textures": [{"source": 0}])";
    std::string texture = imageUri.empty() ? "" : R"(, "baseColorTexture": {"index": 0})";
    // The mesh hangs on a child node, so a reader has to combine both nodes' transforms. The last
    // bufferView is 6 bytes long and leaves out the padding index. positionCount changes only the
    // accessor, not the 36-byte view behind it, which lets a case claim more vertices than there
    // are.
    return R"({
        "asset": {"version": "2.0"},
        "scene": 0,
        "scenes": [{"nodes": [0]}],
        "nodes": [{"name": "root", "translation": [1, 2, 3], "children": [1]},
                  {"name": "tri", "scale": [2, 2, 2], "mesh": 0}],
        "meshes": [{"name": "m", "primitives": [{"attributes": {"POSITION": 0, "TEXCOORD_0": 1},
                                                 "indices": 2, "material": 0}]}],
        "materials": [{"doubleSided": true,
                       "pbrMetallicRoughness": {"baseColorFactor": [1, 0.5, 0.25, 1])" +
           texture + R"(}}],
        "buffers": [{)" +
           uri + R"("byteLength": 68}],
        "bufferViews": [{"buffer": 0, "byteOffset": 0, "byteLength": 36},
                        {"buffer": 0, "byteOffset": 36, "byteLength": 24},
                        {"buffer": 0, "byteOffset": 60, "byteLength": 6}],
        "accessors": [{"bufferView": 0, "componentType": 5126, "count": )" +
           std::to_string(positionCount) +
           R"(, "type": "VEC3", "min": [0, 0, 0], "max": [1, 1, 0]},
                      {"bufferView": 1, "componentType": 5126, "count": 3, "type": "VEC2"},
                      {"bufferView": 2, "componentType": 5123, "count": 3, "type": "SCALAR"}])" +
           images + R"(
    })";
}

// The two pixels differ in every colour channel, so a test can tell them apart. A failed ASSERT
// leaves only this helper, and the calling test goes on.
void WriteTexture(const test::TempDir& dir, const std::string& name) {
    PixelImage image;
    image.width = 2;
    image.height = 1;
    image.rgba = {10, 20, 30, 255, 40, 50, 60, 255};
    ASSERT_TRUE(WritePng(dir.Path(name), image).Ok());
}

// Shared by the .gltf and .glb tests, as both files describe the same triangle. It leaves the
// image alone because only one of them has a texture.
void ExpectTriangle(const ModelData& model) {
    ASSERT_EQ(model.parts.size(), 1u);
    const ModelDataPart& part = model.parts[0];
    // The name joins the node, the mesh and the index of the primitive within the mesh.
    EXPECT_EQ(part.name, "tri/m#0");
    ASSERT_EQ(part.mesh.vertices.size(), 3u);
    // The file stores 16-bit indices, and the loaded mesh holds them as 32-bit.
    EXPECT_EQ(part.mesh.indices, (std::vector<std::uint32_t>{0, 1, 2}));
    // Vertices stay in the mesh's own space. The node transforms are kept apart in part.transform,
    // which is checked last.
    EXPECT_EQ(part.mesh.vertices[1].position, glm::vec3(1, 0, 0));
    EXPECT_EQ(part.mesh.vertices[2].uv, glm::vec2(0, 0));
    // The document has no normals, so the loader makes them: (1, 0, 0) x (0, 1, 0) = (0, 0, 1).
    EXPECT_NEAR(part.mesh.vertices[0].normal.z, 1.0f, 1e-5f) << "normals are made from the winding";
    EXPECT_EQ(part.baseColour, glm::vec4(1, 0.5f, 0.25f, 1));
    EXPECT_TRUE(part.doubleSided);
    // Parent translation then child scale: (1, 0, 0) lands at (3, 2, 3).
    const glm::vec4 p = part.transform * glm::vec4(1, 0, 0, 1);
    EXPECT_NEAR(glm::distance(glm::vec3(p), glm::vec3(3, 2, 3)), 0.0f, 1e-5f);
}

TEST(GltfModel, ReadsGeometryMaterialAndTexture) {
    test::TempDir dir;
    dir.Write("tri.bin", TriangleBuffer());
    dir.Write("tri.gltf", TriangleJson("tri.bin"));
    WriteTexture(dir, "tex.png");
    auto model = LoadGltfModel(dir.Path("tri.gltf"));
    ASSERT_TRUE(model.Ok()) << model.Status().message;
    ExpectTriangle(model.Value());
    // Both checks are fatal because the lines below index into images.
    ASSERT_EQ(model->parts[0].imageIndex, 0);
    ASSERT_EQ(model->images.size(), 1u);
    EXPECT_EQ(model->images[0].width, 2);
    EXPECT_EQ(model->images[0].Pixel(1, 0)[0], 40);
}

TEST(GltfModel, ReadsBinaryGlb) {
    test::TempDir dir;
    // With no buffer URI and no image the .glb needs no other file beside it.
    std::string json = TriangleJson("", 3, "");
    while (json.size() % 4 != 0) json += ' ';
    // The JSON was padded with spaces because GLB chunks must end on a 4-byte boundary. The buffer
    // needs no padding, since 68 already divides by 4.
    const std::string bin = TriangleBuffer();
    // Copies the number's bytes as they lie in memory, which matches GLB's little-endian order on
    // a little-endian host.
    auto u32 = [](std::uint32_t v) { return std::string(reinterpret_cast<const char*>(&v), 4); };
    // A 12-byte file header, then an 8-byte header in front of each of the two chunks.
    const std::uint32_t total = 12 + 8 + std::uint32_t(json.size()) + 8 + std::uint32_t(bin.size());
    // The chunk type is four bytes ending in a zero. The explicit length keeps that zero, which a
    // plain literal would lose.
    dir.Write("tri.glb", "glTF" + u32(2) + u32(total) + u32(std::uint32_t(json.size())) + "JSON" +
                             json + u32(std::uint32_t(bin.size())) + std::string("BIN\0", 4) + bin);
    auto model = LoadGltfModel(dir.Path("tri.glb"));
    ASSERT_TRUE(model.Ok()) << model.Status().message;
    ExpectTriangle(model.Value());
    EXPECT_EQ(model->parts[0].imageIndex, -1);
}

// One way for a load to fail, with the error code and a piece of the message that shows it failed
// for the intended reason.
struct BadModelCase {
    const char* what;
    std::string json;  // written as model.gltf unless empty
    bool writeBuffer;  // write tri.bin next to it
    RenderError expected;
    const char* messagePart;  // besides the file name
};

class BadModelFile : public testing::TestWithParam<BadModelCase> {};

TEST_P(BadModelFile, FailsWithAStatusNamingTheFile) {
    const BadModelCase& c = GetParam();
    test::TempDir dir;
    // The model lives one folder down, so that "../secret.bin" leads to a file that really exists
    // inside the temporary directory.
    std::filesystem::create_directories(dir.Root() / "sub");
    if (!c.json.empty()) dir.Write("sub/model.gltf", c.json);
    if (c.writeBuffer) dir.Write("sub/tri.bin", TriangleBuffer());
    // This is a complete, valid buffer. If the loader followed the path, the model would load and
    // the case would fail.
    dir.Write("secret.bin", TriangleBuffer());  // outside the model's folder
    // The image is present in each case, so a missing texture cannot be the cause of a failure.
    WriteTexture(dir, "sub/tex.png");
    auto model = LoadGltfModel(dir.Path("sub/model.gltf"));
    ASSERT_FALSE(model.Ok()) << c.what;
    EXPECT_EQ(model.Status().code, c.expected) << c.what << ": " << model.Status().message;
    EXPECT_NE(model.Status().message.find("model.gltf"), std::string::npos)
        << model.Status().message;
    EXPECT_NE(model.Status().message.find(c.messagePart), std::string::npos)
        << model.Status().message;
}

// A position takes 12 bytes, so a count of 300 asks for 3600 bytes from a view of 36. The
// missing-buffer row differs from a good model only in that tri.bin is not written.
INSTANTIATE_TEST_SUITE_P(
    Cases, BadModelFile,
    testing::Values(
        BadModelCase{"the file is missing", "", false, RenderError::FileNotFound, "does not exist"},
        BadModelCase{"the JSON is cut short", R"({"asset": {"version": "2.0"}, "meshes": [)", false,
                     RenderError::BadFile, "cannot be read"},
        BadModelCase{"the buffer file is missing", TriangleJson("tri.bin"), false,
                     RenderError::BadFile, "tri.bin"},
        BadModelCase{"a buffer reaches outside the model's folder", TriangleJson("../secret.bin"),
                     false, RenderError::BadFile, "outside the model's folder"},
        BadModelCase{"a buffer names an absolute path", TriangleJson("/etc/hostname"), false,
                     RenderError::BadFile, "outside the model's folder"},
        BadModelCase{"an accessor counts more than its buffer holds", TriangleJson("tri.bin", 300),
                     true, RenderError::BadFile, "past its buffer"}),
    test::CaseName<BadModelCase>);

TEST(GltfModel, IndicesPastTheVerticesAreRefused) {
    test::TempDir dir;
    std::string bin = TriangleBuffer();
    const std::uint16_t bad = 7;
    // The indices start at byte 60 and take 2 bytes each, so byte 62 is the second one. Three
    // vertices allow 0 to 2, and 7 is past them.
    std::memcpy(bin.data() + 62, &bad, 2);
    dir.Write("tri.bin", bin);
    dir.Write("tri.gltf", TriangleJson("tri.bin", 3, ""));
    auto model = LoadGltfModel(dir.Path("tri.gltf"));
    ASSERT_FALSE(model.Ok());
    EXPECT_EQ(model.Status().code, RenderError::BadFile);
    EXPECT_NE(model.Status().message.find("index"), std::string::npos) << model.Status().message;
}

TEST(GltfModel, AMissingTextureImageLoadsUntexturedWithAWarningNamingIt) {
    test::TempDir dir;
    dir.Write("tri.bin", TriangleBuffer());
    dir.Write("tri.gltf", TriangleJson("tri.bin", 3, "lost.png"));
    std::vector<std::string> lines;
    // The sink writes into the local vector. It is removed before the first ASSERT, which may
    // return early, so the log never keeps a reference to a vector that is gone.
    const int sink = Log::AddSink([&](std::string_view line) { lines.emplace_back(line); });
    auto model = LoadGltfModel(dir.Path("tri.gltf"));
    Log::RemoveSink(sink);
    ASSERT_TRUE(model.Ok()) << model.Status().message;
    EXPECT_EQ(model->parts[0].imageIndex, -1);
    EXPECT_TRUE(model->images.empty());
    bool named = false;
    // Other log lines may come in between, so one line with the name is enough.
    for (const std::string& l : lines) named |= l.find("lost.png") != std::string::npos;
    EXPECT_TRUE(named) << "a warning names the missing image";
}

TEST(GltfModel, ABrokenTextureFileFailsTheLoadNamingIt) {
    test::TempDir dir;
    dir.Write("tri.bin", TriangleBuffer());
    dir.Write("tri.gltf", TriangleJson("tri.bin", 3, "broken.png"));
    // The file exists but does not decode. Unlike a missing image, which only gives a warning,
    // this fails the whole load, and the message is checked for the model's name.
    dir.Write("broken.png", "not a png at all");
    auto model = LoadGltfModel(dir.Path("tri.gltf"));
    ASSERT_FALSE(model.Ok());
    EXPECT_EQ(model.Status().code, RenderError::BadFile);
    EXPECT_NE(model.Status().message.find("tri.gltf"), std::string::npos) << model.Status().message;
}

}  // namespace
}  // namespace ph
