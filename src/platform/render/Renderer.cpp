// Renderer.cpp -- GL resources, the recorded frame and its execution: 3D cameras, then 2D batches.
#include "platform/render/Renderer.h"

#include <GLES3/gl3.h>

#include <algorithm>
#include <cmath>
#include <cstddef>

#include <glm/gtc/matrix_inverse.hpp>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/type_ptr.hpp>

#include "platform/core/Log.h"
#include "platform/render/Frustum.h"
#include "platform/render/GlProgram.h"
#include "platform/render/ParticlePass.h"
#include "platform/render/QuadBatch.h"
#include "platform/render/RenderShaders.h"
#include "platform/render/SlotPool.h"
#include "platform/render/Window.h"

namespace ph {
namespace {

// Plain GL names with no destructor, so a copy shares the same GL objects and they are freed
// through DeleteMesh: by DestroyMesh, after a failed upload, or by ~Impl. The centre and radius
// are worked out once in CreateMesh so that DrawMesh can test a placed mesh as a single sphere.
struct GlMesh {
    GLuint vao = 0, vbo = 0, ibo = 0;
    GLsizei indexCount = 0;
    MeshBounds bounds;
    glm::vec3 centre{0.0f};  // of the bounds, model space
    float radius = 0.0f;     // of the sphere around the bounds, metres
};

struct GlTexture {
    GLuint name = 0;
    glm::ivec2 size{0};
    // Decides whether ApplyTextureDetail may raise the base level and whether TextureBytes counts
    // a chain; without mips there is no level but 0 to sample from.
    bool mipmapped = false;
};

struct GlFont {
    std::shared_ptr<FontAtlas> atlas;
    GLuint texture = 0;
    // Atlas revision last copied into the texture. UploadFonts compares it with the atlas's
    // current one, so an atlas that has not changed costs no upload.
    std::uint32_t uploadedRevision = 0;
};

// One recorded DrawMesh, resolved to GL names so resources made mid-frame cannot move it.
struct MeshDraw {
    // DestroyMesh finds the recorded draws of a mesh by this name and drops them, so that EndFrame
    // does not draw from a deleted VAO.
    GLuint vao;
    GLsizei indexCount;
    // 0 means untextured: DrawCamera then picks a program without TEXTURED and skips the bind.
    // DestroyTexture writes 0 here when the texture goes away between recording and EndFrame.
    GLuint texture;
    glm::mat4 model;
    glm::vec4 colour;
    float tile, glow;
    float viewDepth;   // camera-space z of the bounds centre (more negative is farther)
    glm::vec3 centre;  // world space, of the sphere round the mesh
    float radius;
    // Index into Impl::cameras and the first sort key in EndFrame. Index 0 is the main camera, the
    // one whose view receives shadows.
    std::uint16_t camera;
    bool unlit, doubleSided, blended;
    bool inView;  // false: not drawn in the view, kept only to cast a shadow into it
    bool castsShadow;
};

// The product, frustum and eye are derived when the camera is set, because DrawMesh culls against
// them while recording. A camera therefore has to be set before the meshes meant for it.
struct RecordedCamera {
    CameraView view;
    glm::mat4 viewProjection;
    Frustum frustum;
    glm::vec3 eye;  // world position of the camera (fog distance)
};

// Filled by position from the brace list in CreateSharedObjects. The fields are all GLint, so a
// changed order here without the same change there still compiles and sends values to the wrong
// uniforms.
struct MeshUniforms {
    GLint model, viewProjection, normalMatrix, colour, toLight, lightColour, ambient, unlit,
        texture, tile, glow, eye, fog, fogColour, pointPosition, pointColour, shadowMatrix,
        shadowMap;
};

// A mesh program and its uniform locations. Index bit 0: textured; bit 1: two-sided; bit 2: the
// sun's light goes through the shadow map.
constexpr int kTexturedBit = 1, kTwoSidedBit = 2, kShadowedBit = 4, kMeshProgramCount = 8;
// EndFrame binds the map here once and then makes unit 0 active again, since the texture binds in
// DrawCamera and Draw2D go to whichever unit is active.
constexpr GLint kShadowUnit = 1;        // texture unit of the shadow map (meshes sample unit 0)
// In metres, so the map spans 40 m; at a map size of 2048 one texel is 40 / 2048, about 2 cm.
constexpr float kShadowReachM = 20.0f;  // half the side of the square the shadow map covers
// Meshes smaller than this (the radius round them) cast no shadow: a cup's or a hand's would be a
// few texels of the map for a draw call each.
constexpr float kMinCasterRadiusM = 0.3f;
// Meshes whose round covers less than this many pixels of the view's height are not drawn.
constexpr float kMinScreenRadiusPx = 1.0f;
struct MeshProgram {
    GlProgram program;
    MeshUniforms u{};
};

// The one-shade programs follow from index 2, one per bit of QuadBatchRange::shades: bit 0 uses
// program 2, bit 1 program 3, bit 2 program 4. The rows of kQuadVariants must keep this order.
constexpr int kQuadMixed = 0, kQuadRadial = 1, kQuadOneShade = 2, kQuadProgramCount = 5;
// The 2D program for a run of quads: a radial fill, else the program of its one shade.
int QuadProgramFor(const QuadBatchRange& b) {
    // A radial fill wins whatever shades the run holds, since the one-shade programs are built
    // without RADIAL_FILL.
    if (b.radial) return kQuadRadial;
    // Matches only when exactly one bit is set: shades 0b010 gives shade 1 and program 3, while
    // 0b011 equals no single bit and falls through to the mixed program.
    for (int shade = 0; shade < kQuadProgramCount - kQuadOneShade; ++shade)
        if (b.shades == (1u << unsigned(shade))) return kQuadOneShade + shade;
    return kQuadMixed;
}

struct QuadUniforms {
    GLint viewportSize, texture;
};

// Leaves the names in m unchanged, so the caller must drop m afterwards. GL ignores a name of 0,
// which makes a partly built mesh acceptable here too.
void DeleteMesh(GlMesh& m) {
    glDeleteVertexArrays(1, &m.vao);
    glDeleteBuffers(1, &m.vbo);
    glDeleteBuffers(1, &m.ibo);
}

// Makes a texture and leaves it bound to the active unit; CreateTexture relies on that to set the
// base level without binding again. Null pixels reserve storage with undefined contents, which is
// how EnsureSceneTarget gets its colour target. Errors are not checked here: callers look at
// glGetError or at the framebuffer status.
GLuint MakeTexture(GLint internalFormat, GLenum format, int w, int h, const void* pixels,
                   const TextureOptions& o) {
    GLuint name = 0;
    glGenTextures(1, &name);
    glBindTexture(GL_TEXTURE_2D, name);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, internalFormat, w, h, 0, format, GL_UNSIGNED_BYTE, pixels);
    const GLint wrap = o.repeat ? GL_REPEAT : GL_CLAMP_TO_EDGE;
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrap);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrap);
    const GLint mag = o.nearest ? GL_NEAREST : GL_LINEAR;
    // The minifying filter is set even without mips, because GL's default one expects a mip chain
    // and a texture lacking it would be incomplete. Magnifying has no mip variants, so mag stays
    // plain.
    GLint min = mag;
    // Bilinear within the nearest mip level: trilinear blending costs software GL about a tenth
    // more per textured pixel for a difference hard to see at phone resolutions.
    if (o.mipmaps) min = o.nearest ? GL_NEAREST_MIPMAP_NEAREST : GL_LINEAR_MIPMAP_NEAREST;
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, mag);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, min);
    // Has to follow glTexImage2D, since the chain is computed from the level 0 just uploaded.
    if (o.mipmaps) glGenerateMipmap(GL_TEXTURE_2D);
    return name;
}

// The mip level a texture of this size is drawn from at a texture detail (never past 4 x 4).
GLint DetailLevel(int detail, glm::ivec2 size) {
    // Halves the shorter side while it is at least 8. For 64 x 16 at detail 3: side 16 gives level
    // 1, side 8 gives level 2, side 4 stops, so the answer is 2 and the texture is sampled from 16
    // x 4.
    int level = 0;
    for (int side = std::min(size.x, size.y); level < detail && side >= 8; side /= 2) ++level;
    return level;
}

// GPU bytes of an RGBA8 texture, its mip chain included.
std::size_t TextureBytes(glm::ivec2 size, bool mipmapped) {
    // Adds level after level, each side halving but not below 1. A mipmapped 4 x 2 texture counts
    // 32 + 8 + 4 = 44 bytes. A raised base level does not lower the figure, because the larger
    // levels stay in memory.
    std::size_t bytes = 0;
    for (glm::ivec2 s = size;; s = glm::max(s / 2, glm::ivec2(1))) {
        bytes += std::size_t(s.x) * std::size_t(s.y) * 4;
        if (!mipmapped || (s.x == 1 && s.y == 1)) break;
    }
    return bytes;
}

// A rectangle given top-left in drawable pixels, as GL's bottom-left viewport or scissor box.
void ToGlBox(const PixelRect& r, int drawableHeight, GLint box[4]) {
    // GL counts rows from the bottom, so the box starts at the drawable height less the
    // rectangle's bottom edge: with a height of 100 and a bottom edge at 30, y becomes 70. Origins
    // round down and sizes round up, so x 10.2 and width 5.3 become 10 and 6.
    box[0] = GLint(std::floor(r.x));
    box[1] = GLint(std::floor(float(drawableHeight) - r.Bottom()));
    box[2] = GLint(std::ceil(r.width));
    box[3] = GLint(std::ceil(r.height));
}

// Used when a mesh or particles are recorded before a camera is set: 60 degrees vertically, from
// 0.1 to 500 units. A height of zero falls back to 16:9 instead of dividing by it.
CameraView DefaultCamera(glm::ivec2 size) {
    CameraView c;
    const float aspect = size.y > 0 ? float(size.x) / float(size.y) : 16.0f / 9.0f;
    c.projection = glm::perspective(glm::radians(60.0f), aspect, 0.1f, 500.0f);
    return c;
}

}  // namespace

// All the state behind Renderer. Recording calls fill cameras, draws, particles and quads;
// EndFrame sorts and executes them; BeginFrame empties them. The window is held by reference and
// must outlive this object, and its GL context must be current for creation, drawing and
// destruction alike.
struct Renderer::Impl {
    Window& window;
    MeshProgram meshPrograms[kMeshProgramCount];
    // [0] any shade, [1] with the radial fill, then one per QuadShade for runs of that shade only.
    GlProgram quadPrograms[kQuadProgramCount];
    QuadUniforms quadU[kQuadProgramCount]{};
    // One white pixel that Draw2D binds for runs without a texture of their own.
    GLuint whiteTexture = 0;
    GLuint quadVao = 0, quadVbo = 0, quadIbo = 0;
    std::uint32_t quadIboCapacity = 0;  // quads the index buffer covers

    SlotPool<GlMesh, MeshHandleTag> meshes;
    SlotPool<GlTexture, TextureHandleTag> textures;
    SlotPool<GlFont, FontHandleTag> fonts;

    SceneLighting lighting;
    RenderQuality quality = RenderQuality::High();
    // The detail the existing textures are set to. It trails quality.textureDetail until the next
    // EndFrame, and CreateTexture uses this value so that a new texture matches the older ones.
    int appliedTextureDetail = 0;
    GlProgram shadowProgram;
    GLint shadowModelLight = -1;
    GlProgram copyProgram;  // stretches the scaled 3D view
    QuadUniforms copyU{};
    // Measured in EnsureSceneTarget when the scaled target is made, and read by DrawSceneTarget to
    // choose between a blit and a quad.
    bool drawableMultisampled = false;
    GLuint shadowFbo = 0, shadowMap = 0;
    int shadowMapSize = 0;         // of the map made; 0: none yet
    glm::mat4 shadowMatrix{1.0f};  // world to shadow map (0..1 in x, y and depth)
    bool shadowsThisFrame = false;
    GLuint sceneFbo = 0, sceneColour = 0, sceneDepth = 0;  // the scaled 3D view (a texture)
    glm::ivec2 sceneSize{0};
    // 1 means the cameras draw straight to the drawable. EndFrame sets it before DrawCamera, which
    // shrinks its viewports by it, and puts it back to 1 afterwards.
    float frameScale = 1.0f;  // the render scale of the frame being drawn
    glm::vec4 clearColour{0.0f, 0.0f, 0.0f, 1.0f};
    // Kept at 1 x 1 or more by Create and BeginFrame, so that aspect ratios and the scale
    // computation can divide by it.
    glm::ivec2 viewportSize{1, 1};
    std::vector<RecordedCamera> cameras;
    std::vector<MeshDraw> draws;
    QuadBatch quads;
    ParticlePass particles;
    // Each entry is already cut by the ones below it, so the top alone is the clip in force.
    std::vector<PixelRect> clipStack;
    // The first is counted up during the frame; EndFrame copies it to the second, so callers of
    // LastFrameStats do not see half-counted numbers while the next frame is recorded.
    RenderStats frameStats, lastStats;
    // Not reset by BeginFrame: one warning is logged in the renderer's lifetime, whichever kind of
    // handle came first, so a stale handle used in every frame does not flood the log.
    bool warnedStale = false;

    explicit Impl(Window& w) : window(w) {}
    ~Impl();

    void WarnStale(const char* what) {
        if (warnedStale) return;
        warnedStale = true;
        Log::Warning(std::string("renderer: a stale or empty ") + what +
                     " handle was used; ignored");
    }
    // An empty handle is a normal way to ask for no texture and gives 0 silently; a stale one also
    // gives 0, but with the warning. Either way the mesh or rectangle is still recorded.
    GLuint TextureName(TextureHandle h) {
        if (h.IsNone()) return 0;
        const GlTexture* t = textures.Get(h);
        if (t == nullptr) WarnStale("texture");
        return t ? t->name : 0;
    }
    RenderStatus CreateSharedObjects();
    void EnsureQuadIndices(std::uint32_t quadCount);
    void UploadFonts();
    void DrawCamera(std::size_t cameraIndex, std::size_t begin, std::size_t end);
    bool EnsureShadowMap(int size);
    bool EnsureSceneTarget(glm::ivec2 size);
    void DrawShadowMap(std::size_t begin, std::size_t end);
    void ApplyTextureDetail();
    void DrawSceneTarget(glm::ivec2 scaled);
    void SetPointLights(const RecordedCamera& cam);
    // Whether a sphere this far in front of a perspective camera (view-space z, negative ahead)
    // covers less than kMinScreenRadiusPx of the view's height: a far cup or hand costs a draw
    // call for a pixel or two.
    bool TooSmallToSee(const RecordedCamera& cam, float viewZ, float radius) const {
        // p[3][3] is 0 for a perspective matrix and 1 for an orthographic one, where distance does
        // not change size. At 60 degrees p[1][1] is about 1.73, so in a view 1000 pixels high a
        // radius of 0.1 at distance 100 covers 0.87 pixels and is dropped, while at distance 50 it
        // covers 1.73 and stays.
        const glm::mat4& p = cam.view.projection;
        if (p[3][3] != 0.0f || -viewZ <= radius) return false;  // flat, or around the camera
        const float height =
            cam.view.viewport.Empty() ? float(viewportSize.y) : cam.view.viewport.height;
        return radius / -viewZ * p[1][1] * 0.5f * height < kMinScreenRadiusPx;
    }
    void Draw2D();
};

// Also runs after CreateSharedObjects stopped halfway: names not yet made are still 0, which GL
// ignores. The programs and the particle pass are members and are destroyed after this body, so
// the context must stay current until they are gone.
Renderer::Impl::~Impl() {
    meshes.ForEach([](GlMesh& m) { DeleteMesh(m); });
    textures.ForEach([](GlTexture& t) { glDeleteTextures(1, &t.name); });
    fonts.ForEach([](GlFont& f) { glDeleteTextures(1, &f.texture); });
    glDeleteTextures(1, &whiteTexture);
    glDeleteFramebuffers(1, &shadowFbo);
    glDeleteTextures(1, &shadowMap);
    glDeleteFramebuffers(1, &sceneFbo);
    glDeleteTextures(1, &sceneColour);
    glDeleteRenderbuffers(1, &sceneDepth);
    glDeleteVertexArrays(1, &quadVao);
    glDeleteBuffers(1, &quadVbo);
    glDeleteBuffers(1, &quadIbo);
}

// Returns at the first failure without tidying up; Create then drops the Impl, whose destructor
// frees whatever was made. The index buffer is filled here as well, so DrawSceneTarget can draw a
// quad even in a frame without 2D content.
RenderStatus Renderer::Impl::CreateSharedObjects() {
    // The index is the set of feature bits: i = 5 is 1 + 4, so that program is compiled with
    // TEXTURED and SHADOWED. DrawCamera builds the same index per mesh.
    for (int i = 0; i < kMeshProgramCount; ++i) {
        // GLSL wants #version ahead of everything else, so it is put before the defines and the
        // shader bodies must not bring their own.
        const std::string defines = std::string("#version 300 es\n") +
                                    ((i & kTexturedBit) ? "#define TEXTURED 1\n" : "") +
                                    ((i & kTwoSidedBit) ? "#define TWO_SIDED 1\n" : "") +
                                    ((i & kShadowedBit) ? "#define SHADOWED 1\n" : "");
        const std::string vertex = defines + shaders::kMeshVertexBody;
        const std::string fragment = defines + shaders::kMeshFragmentBody;
        const std::string name = "mesh variant " + std::to_string(i);
        auto mesh = GlProgram::Build(name.c_str(), vertex.c_str(), fragment.c_str());
        if (!mesh) return mesh.Status();
        const GlProgram& m = mesh.Value();
        // Must come before the move below, because m refers to the program inside the result that
        // is about to be moved from.
        meshPrograms[i].u = {
            m.Uniform("uModel"),       m.Uniform("uViewProjection"), m.Uniform("uNormalMatrix"),
            m.Uniform("uColour"),      m.Uniform("uToLight"),        m.Uniform("uLightColour"),
            m.Uniform("uAmbient"),     m.Uniform("uUnlit"),          m.Uniform("uTexture"),
            m.Uniform("uTile"),        m.Uniform("uGlow"),           m.Uniform("uEye"),
            m.Uniform("uFog"),         m.Uniform("uFogColour"),      m.Uniform("uPointPosition"),
            m.Uniform("uPointColour"), m.Uniform("uShadowMatrix"),   m.Uniform("uShadowMap")};
        meshPrograms[i].program = std::move(mesh.Value());
    }
    auto shadow = GlProgram::Build("shadow map", shaders::kShadowVertex, shaders::kShadowFragment);
    if (!shadow) return shadow.Status();
    shadowProgram = std::move(shadow.Value());
    shadowModelLight = shadowProgram.Uniform("uModelLight");
    auto copy = GlProgram::Build("scaled view", shaders::kQuadVertex, shaders::kCopyFragment);
    if (!copy) return copy.Status();
    copyProgram = std::move(copy.Value());
    copyU = {copyProgram.Uniform("uViewportSize"), copyProgram.Uniform("uTexture")};
    // Rows are in program index order. From row 2 on, the row must fit the shade bit that
    // QuadProgramFor maps to it.
    static constexpr const char* kQuadVariants[kQuadProgramCount][2] = {
        {"2D", ""},
        {"radial 2D", "#define RADIAL_FILL 1\n"},
        {"solid 2D", "#define SOLID 1\n"},
        {"textured 2D", "#define TEXTURE 1\n"},
        {"text 2D", "#define GLYPH 1\n"}};
    for (int i = 0; i < kQuadProgramCount; ++i) {
        const std::string fragment =
            std::string("#version 300 es\n") + kQuadVariants[i][1] + shaders::kQuadFragmentBody;
        auto quad = GlProgram::Build(kQuadVariants[i][0], shaders::kQuadVertex, fragment.c_str());
        if (!quad) return quad.Status();
        quadPrograms[i] = std::move(quad.Value());
        quadU[i] = {quadPrograms[i].Uniform("uViewportSize"), quadPrograms[i].Uniform("uTexture")};
    }

    if (RenderStatus p = particles.Create(); !p) return p;

    const std::uint8_t white[4] = {255, 255, 255, 255};
    whiteTexture = MakeTexture(GL_RGBA8, GL_RGBA, 1, 1, white, TextureOptions{false, true, true});

    glGenVertexArrays(1, &quadVao);
    glGenBuffers(1, &quadVbo);
    glGenBuffers(1, &quadIbo);
    // A VAO remembers the index buffer bound while it is bound, and for each attribute the buffer
    // bound at the time of glVertexAttribPointer. Draw2D can therefore refill quadVbo under the
    // same name without describing the vertex layout again.
    glBindVertexArray(quadVao);
    glBindBuffer(GL_ARRAY_BUFFER, quadVbo);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, quadIbo);
    const auto stride = GLsizei(sizeof(QuadVertex));
    auto at = [](std::size_t offset) { return reinterpret_cast<const void*>(offset); };
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, stride, at(offsetof(QuadVertex, positionPx)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, stride, at(offsetof(QuadVertex, uv)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, stride, at(offsetof(QuadVertex, local)));
    glEnableVertexAttribArray(3);
    // Four bytes normalised, so 255 reaches the shader as 1.0.
    glVertexAttribPointer(3, 4, GL_UNSIGNED_BYTE, GL_TRUE, stride,
                          at(offsetof(QuadVertex, colour)));
    glEnableVertexAttribArray(4);
    // Two floats are read starting at shade, so the float declared after it in QuadVertex must
    // stay directly behind it.
    glVertexAttribPointer(4, 2, GL_FLOAT, GL_FALSE, stride, at(offsetof(QuadVertex, shade)));
    glBindVertexArray(0);
    EnsureQuadIndices(1024);
    // GL holds an error until it is read, so one check at the end covers the calls above.
    if (glGetError() != GL_NO_ERROR) {
        return RenderStatus::Fail(RenderError::GlError,
                                  "renderer: creating the shared GL objects failed");
    }
    return RenderStatus::Success();
}

// Makes the shared index buffer cover at least quadCount quads; it does not shrink. Capacity
// doubles from 1024, so 3000 quads give 4096, and a slowly growing interface does not rebuild it
// each frame. It leaves no VAO bound, so callers bind quadVao after this call.
void Renderer::Impl::EnsureQuadIndices(std::uint32_t quadCount) {
    if (quadCount <= quadIboCapacity) return;
    std::uint32_t capacity = std::max<std::uint32_t>(quadIboCapacity, 1024);
    while (capacity < quadCount) capacity *= 2;
    std::vector<std::uint32_t> indices(std::size_t(capacity) * 6);
    for (std::uint32_t q = 0; q < capacity; ++q) {
        // Each quad owns four consecutive vertices and becomes two triangles: quad 2 starts at
        // vertex 8 and gives 8, 9, 10 and 8, 10, 11. Whatever fills quadVbo must list the corners
        // in order round the edge.
        const std::uint32_t v = q * 4;
        const std::uint32_t quad[6] = {v, v + 1, v + 2, v, v + 2, v + 3};
        std::copy(quad, quad + 6, indices.begin() + std::ptrdiff_t(q) * 6);
    }
    // Binding the VAO brings quadIbo in as the element buffer, which is the one glBufferData then
    // refills.
    glBindVertexArray(quadVao);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, GLsizeiptr(indices.size() * sizeof(std::uint32_t)),
                 indices.data(), GL_STATIC_DRAW);
    glBindVertexArray(0);
    quadIboCapacity = capacity;
}

Renderer::Renderer(std::unique_ptr<Impl> impl) : m_impl(std::move(impl)) {}
// Defined here, where Impl is complete, because unique_ptr needs the full type to delete it.
Renderer::~Renderer() = default;

// Needs the window's GL context to be current. The size is read before the first BeginFrame so
// that ViewportSize and the default camera have something to work with. On failure the Impl goes
// out of scope and frees the objects made so far.
RenderResult<std::unique_ptr<Renderer>> Renderer::Create(Window& window) {
    auto impl = std::make_unique<Impl>(window);
    impl->viewportSize = glm::max(window.DrawableSize(), glm::ivec2(1));
    if (RenderStatus s = impl->CreateSharedObjects(); !s) return s;
    return std::unique_ptr<Renderer>(new Renderer(std::move(impl)));
}

// ---- Resources --------------------------------------------------------------------------------

RenderResult<MeshHandle> Renderer::CreateMesh(const MeshData& data) {
    if (!data.Valid()) {
        return RenderStatus::Fail(RenderError::InvalidArgument,
                                  "mesh is empty or has indices out of range");
    }
    GlMesh m;
    m.indexCount = GLsizei(data.indices.size());
    m.bounds = data.Bounds();
    m.centre = (m.bounds.min + m.bounds.max) * 0.5f;
    // Half the diagonal of the bounds: a box from -1 to 1 on each axis gives about 1.73. The
    // sphere holds the whole box, so culling by it may keep a mesh that is just out of view but
    // does not drop one whose box is visible.
    m.radius = glm::length(m.bounds.max - m.centre);
    glGenVertexArrays(1, &m.vao);
    glGenBuffers(1, &m.vbo);
    glGenBuffers(1, &m.ibo);
    glBindVertexArray(m.vao);
    glBindBuffer(GL_ARRAY_BUFFER, m.vbo);
    glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(data.vertices.size() * sizeof(MeshVertex)),
                 data.vertices.data(), GL_STATIC_DRAW);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, m.ibo);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, GLsizeiptr(data.indices.size() * sizeof(std::uint32_t)),
                 data.indices.data(), GL_STATIC_DRAW);
    const auto stride = GLsizei(sizeof(MeshVertex));
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<const void*>(offsetof(MeshVertex, position)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<const void*>(offsetof(MeshVertex, normal)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<const void*>(offsetof(MeshVertex, uv)));
    glEnableVertexAttribArray(3);
    glVertexAttribPointer(3, 4, GL_UNSIGNED_BYTE, GL_TRUE, stride,
                          reinterpret_cast<const void*>(offsetof(MeshVertex, colour)));
    // Unbound so that a later element buffer bind does not replace the index buffer recorded in
    // this mesh's VAO.
    glBindVertexArray(0);
    if (glGetError() != GL_NO_ERROR) {
        DeleteMesh(m);
        return RenderStatus::Fail(RenderError::GlError, "mesh upload failed");
    }
    return m_impl->meshes.Add(m);
}

// Can be called between recording and EndFrame. Recorded draws hold the GL name rather than the
// handle, so they are removed first; otherwise they would draw a deleted VAO, or another mesh if
// GL hands the name out again. A handle the pool no longer knows does nothing.
void Renderer::DestroyMesh(MeshHandle mesh) {
    auto m = m_impl->meshes.Remove(mesh);
    if (!m) return;
    std::erase_if(m_impl->draws, [&](const MeshDraw& d) { return d.vao == m->vao; });
    DeleteMesh(*m);
}

// In model space, before any transform. A stale handle gives default bounds and logs nothing.
MeshBounds Renderer::Bounds(MeshHandle mesh) const {
    const GlMesh* m = m_impl->meshes.Get(mesh);
    return m ? m->bounds : MeshBounds{};
}

RenderResult<TextureHandle> Renderer::CreateTexture(const PixelImage& image,
                                                    const TextureOptions& options) {
    if (!image.Valid())
        return RenderStatus::Fail(RenderError::InvalidArgument,
                                  "texture image is empty or malformed");
    GLint maxSize = 0;
    glGetIntegerv(GL_MAX_TEXTURE_SIZE, &maxSize);
    if (image.width > maxSize || image.height > maxSize) {
        return RenderStatus::Fail(RenderError::InvalidArgument,
                                  "texture image is larger than the GPU allows");
    }
    GLuint name =
        MakeTexture(GL_RGBA8, GL_RGBA, image.width, image.height, image.rgba.data(), options);
    if (glGetError() != GL_NO_ERROR) {
        glDeleteTextures(1, &name);
        return RenderStatus::Fail(RenderError::GlError, "texture upload failed");
    }
    // New textures start at the detail already applied, because ApplyTextureDetail visits textures
    // only when the setting changes. This works on the texture MakeTexture left bound.
    if (options.mipmaps && m_impl->appliedTextureDetail > 0)
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_BASE_LEVEL,
                        DetailLevel(m_impl->appliedTextureDetail, {image.width, image.height}));
    return m_impl->textures.Add({name, {image.width, image.height}, options.mipmaps});
}

RenderResult<TextureHandle> Renderer::LoadTexture(const std::string& path,
                                                  const TextureOptions& options) {
    auto image = LoadImageFile(path);
    if (!image) return image.Status();
    auto texture = CreateTexture(image.Value(), options);
    // Keeps the error code, so callers can still branch on it, and puts the path in front of the
    // message, which CreateTexture cannot know.
    if (!texture)
        return RenderStatus::Fail(texture.Status().code,
                                  "'" + path + "': " + texture.Status().message);
    return texture;
}

void Renderer::DestroyTexture(TextureHandle texture) {
    auto t = m_impl->textures.Remove(texture);
    if (!t) return;
    // Meshes already recorded with this texture are still drawn, but untextured, while DestroyMesh
    // drops its draws altogether. The 2D batches are told separately because they keep the GL name
    // too.
    for (MeshDraw& d : m_impl->draws) {
        if (d.texture == t->name) d.texture = 0;
    }
    m_impl->quads.ForgetTexture(t->name);
    glDeleteTextures(1, &t->name);
}

glm::ivec2 Renderer::TextureSize(TextureHandle texture) const {
    const GlTexture* t = m_impl->textures.Get(texture);
    return t ? t->size : glm::ivec2(0);
}

// Uploads the images first, in their own order, so that a part's imageIndex is also the index into
// model.textures. If an image or a part fails, DestroyModel frees those already uploaded and the
// error names the model. Without parts the bounds stay at their default.
RenderResult<Model> Renderer::CreateModel(const ModelData& data, const std::string& name) {
    Model model;
    model.name = name;
    std::vector<TextureHandle> imageTextures;
    for (const PixelImage& image : data.images) {
        auto t = CreateTexture(image);
        if (!t) {
            DestroyModel(model);
            return RenderStatus::Fail(t.Status().code,
                                      "model '" + name + "': " + t.Status().message);
        }
        model.textures.push_back(t.Value());
    }
    bool first = true;
    for (const ModelDataPart& part : data.parts) {
        auto mesh = CreateMesh(part.mesh);
        if (!mesh) {
            DestroyModel(model);
            return RenderStatus::Fail(mesh.Status().code, "model '" + name + "' part " + part.name +
                                                              ": " + mesh.Status().message);
        }
        ModelPart p;
        p.mesh = mesh.Value();
        p.transform = part.transform;
        // DrawMesh treats any alpha below 1 as blended, so a part not marked as blended has its
        // alpha forced to 1; otherwise it would be sorted and drawn without depth writes.
        p.material.colour =
            part.blended ? part.baseColour : glm::vec4(glm::vec3(part.baseColour), 1.0f);
        p.material.doubleSided = part.doubleSided;
        // An index that is negative or past the images leaves the material without a texture
        // instead of failing the model.
        if (part.imageIndex >= 0 && std::size_t(part.imageIndex) < model.textures.size()) {
            p.material.texture = model.textures[std::size_t(part.imageIndex)];
        }
        const MeshBounds b = part.mesh.Bounds();
        // The bits of corner pick the side on each axis: 5 is binary 101, so max x, min y, max z.
        // All eight are needed because after a rotation any of them can be the outermost.
        for (int corner = 0; corner < 8; ++corner) {
            glm::vec3 c((corner & 1) ? b.max.x : b.min.x, (corner & 2) ? b.max.y : b.min.y,
                        (corner & 4) ? b.max.z : b.min.z);
            glm::vec3 w = glm::vec3(part.transform * glm::vec4(c, 1.0f));
            // The first corner replaces the default bounds instead of being merged with them;
            // otherwise the box would also stretch to wherever the defaults lie.
            model.bounds.min = first ? w : glm::min(model.bounds.min, w);
            model.bounds.max = first ? w : glm::max(model.bounds.max, w);
            first = false;
        }
        model.parts.push_back(p);
    }
    return model;
}

RenderResult<Model> Renderer::LoadModel(const std::string& path) {
    auto data = LoadGltfModel(path);
    if (!data) return data.Status();
    return CreateModel(data.Value(), path);
}

// Clears both lists, so a second call on the same model does nothing. Copies of the model hold the
// same handles, which are stale after this.
void Renderer::DestroyModel(Model& model) {
    for (const ModelPart& p : model.parts) DestroyMesh(p.mesh);
    for (TextureHandle t : model.textures) DestroyTexture(t);
    model.parts.clear();
    model.textures.clear();
}

RenderResult<FontHandle> Renderer::LoadFont(const std::string& path,
                                            const FontAtlasOptions& options) {
    auto atlas = FontAtlas::Load(path, options);
    if (!atlas) return atlas.Status();
    return AddFont(std::move(atlas.Value()));
}

// Gives the texture a name and filters but no storage: UploadFonts fills it at the next EndFrame.
// The filters avoid mips because just level 0 is uploaded. A null font gives an empty handle.
FontHandle Renderer::AddFont(std::shared_ptr<FontAtlas> font) {
    if (!font) return {};
    GlFont f;
    f.atlas = std::move(font);
    glGenTextures(1, &f.texture);
    glBindTexture(GL_TEXTURE_2D, f.texture);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    return m_impl->fonts.Add(std::move(f));
}

// Returns shared ownership, so an atlas obtained here stays valid after DestroyFont.
std::shared_ptr<FontAtlas> Renderer::Font(FontHandle font) const {
    const GlFont* f = m_impl->fonts.Get(font);
    return f ? f->atlas : nullptr;
}

void Renderer::DestroyFont(FontHandle font) {
    auto f = m_impl->fonts.Remove(font);
    if (!f) return;
    m_impl->quads.ForgetTexture(f->texture);
    glDeleteTextures(1, &f->texture);
}

// ---- Recording --------------------------------------------------------------------------------

void Renderer::SetLighting(const SceneLighting& lighting) {
    // Kept across frames. DrawMesh reads the shadows flag while recording, but EndFrame reads
    // direction, colours, fog and lamps, so all cameras of a frame share the lighting set last
    // before it. Switch shadows on before recording, or the meshes are not marked as casters.
    m_impl->lighting = lighting;
}
const SceneLighting& Renderer::Lighting() const {
    return m_impl->lighting;
}

void Renderer::SetQuality(const RenderQuality& quality) {
    RenderQuality q = quality;
    q.shadowMapSize = std::clamp(q.shadowMapSize, 64, 4096);
    q.textureDetail = std::clamp(q.textureDetail, 0, 3);
    // std::clamp lets NaN through, because every comparison with it is false, so values that are
    // not finite become 1 first. The lower limit keeps the scaled target from shrinking to
    // nothing.
    q.renderScale = std::isfinite(q.renderScale) ? std::clamp(q.renderScale, 0.25f, 1.0f) : 1.0f;
    m_impl->quality = q;
}
const RenderQuality& Renderer::Quality() const {
    return m_impl->quality;
}

// Recorded work is thrown away here, not in EndFrame, so whatever is recorded before this call is
// lost. The drawable size is read once, and a window resized during recording takes effect with
// the next frame.
void Renderer::BeginFrame(glm::vec4 clearColour) {
    Impl& s = *m_impl;
    s.clearColour = clearColour;
    s.viewportSize = glm::max(s.window.DrawableSize(), glm::ivec2(1));
    s.cameras.clear();
    s.draws.clear();
    s.quads.Clear();
    s.particles.Clear();
    s.clipStack.clear();
    s.frameStats = {};
}

glm::ivec2 Renderer::ViewportSize() const {
    return m_impl->viewportSize;
}

void Renderer::SetCamera(const CameraView& camera) {
    // Matrices apply from right to left: world to camera first, then the projection.
    glm::mat4 vp = camera.projection * camera.view;
    // The inverse of the view places the camera in the world, and its last column is the position:
    // a view that shifts the world by (0, 0, -5) gives an eye at (0, 0, 5).
    const glm::vec3 eye = glm::vec3(glm::inverse(camera.view)[3]);
    // Appends rather than replaces: meshes and particles recorded from here on belong to this
    // camera, and cameras are drawn in the order they were set.
    m_impl->cameras.push_back({camera, vp, Frustum::FromMatrix(vp), eye});
}

void Renderer::SetCamera(const glm::mat4& view, const glm::mat4& projection) {
    CameraView c;
    c.view = view;
    c.projection = projection;
    SetCamera(c);
}

void Renderer::SetCameraPerspective(const glm::mat4& view, float fovDeg, float nearM, float farM,
                                    float aspect) {
    const glm::ivec2 size = m_impl->viewportSize;
    // An aspect of zero or less means that of the whole drawable, so 1280 x 720 gives 1.78. The
    // limits below keep glm::perspective away from a tangent without bound at 180 degrees and a
    // division by zero when near equals far.
    if (aspect <= 0.0f) aspect = float(size.x) / float(std::max(size.y, 1));
    fovDeg = std::clamp(fovDeg, 1.0f, 179.0f);
    nearM = std::max(nearM, 1e-4f);
    farM = std::max(farM, nearM * 1.001f);
    SetCamera(view, glm::perspective(glm::radians(fovDeg), aspect, nearM, farM));
}

// Makes no draw call: it works out the sphere and the flags, then stores a MeshDraw for EndFrame.
// Culling uses the camera set last and the quality and lighting at this moment, so changes made
// later in the frame do not affect it.
void Renderer::DrawMesh(MeshHandle mesh, const glm::mat4& model, const Material& material) {
    Impl& s = *m_impl;
    const GlMesh* m = s.meshes.Get(mesh);
    if (m == nullptr) {
        s.WarnStale("mesh");
        return;
    }
    // The default camera stays in the list as camera 0, so one set after this becomes camera 1 and
    // gets no shadows. It is added before cam is taken, since growing the vector would leave the
    // reference dangling.
    if (s.cameras.empty()) SetCamera(DefaultCamera(s.viewportSize));
    const RecordedCamera& cam = s.cameras.back();
    const glm::vec3 centre = glm::vec3(model * glm::vec4(m->centre, 1.0f));
    // The longest transformed axis, so that the sphere still covers a mesh stretched unevenly:
    // scale (1, 3, 1) turns a radius of 0.5 into 1.5.
    const float scale =
        std::max({glm::length(glm::vec3(model[0])), glm::length(glm::vec3(model[1])),
                  glm::length(glm::vec3(model[2]))});
    // Decided by the material's alpha alone; see-through pixels in the texture do not make a mesh
    // blended.
    const bool blended = material.colour.a < 1.0f;
    // Outside the main camera's view an opaque mesh may still cast a shadow into it.
    const bool caster = s.cameras.size() == 1 && s.quality.shadows && s.lighting.shadows &&
                        !blended && material.castsShadow && !material.unlit &&
                        (material.shadowOnly || m->radius * scale >= kMinCasterRadiusM) &&
                        glm::distance(centre, cam.eye) < 3.0f * kShadowReachM + m->radius * scale;
    // A mesh wanted just for its shadow has nothing to contribute once it cannot cast one, and it
    // is not counted as culled.
    if (material.shadowOnly && !caster) return;
    const float depth = (cam.view.view * glm::vec4(centre, 1.0f)).z;
    const bool inView = !material.shadowOnly &&
                        cam.frustum.IntersectsSphere(centre, m->radius * scale) &&
                        !s.TooSmallToSee(cam, depth, m->radius * scale);
    // A caster outside the view counts as culled but is still recorded, with inView false;
    // DrawCamera skips it and DrawShadowMap does not.
    if (!inView && !material.shadowOnly) {
        ++s.frameStats.meshesCulled;
        if (!caster) return;
    }
    s.draws.push_back({m->vao, m->indexCount, s.TextureName(material.texture), model,
                       material.colour, material.tile, material.glow, depth, centre,
                       m->radius * scale, std::uint16_t(s.cameras.size() - 1), material.unlit,
                       material.doubleSided, blended, inView, caster});
}

void Renderer::DrawModel(const Model& model, const glm::mat4& transform) {
    // The part's own transform is applied first, then that of the whole model. Parts are culled
    // and sorted one by one.
    for (const ModelPart& p : model.parts) DrawMesh(p.mesh, transform * p.transform, p.material);
}

// Recorded for the camera set last; EndFrame draws them after that camera's meshes, so the depth
// of those meshes is already in place.
void Renderer::DrawParticles(std::span<const ParticleQuad> particles, const ParticleStyle& style) {
    Impl& s = *m_impl;
    if (s.cameras.empty()) SetCamera(DefaultCamera(s.viewportSize));
    s.particles.Record(std::uint16_t(s.cameras.size() - 1), particles, style);
}

void Renderer::DrawRect(const PixelRect& rect, glm::vec4 colour, const RectStyle& style) {
    m_impl->quads.AddRect(rect, colour, style, m_impl->TextureName(style.texture));
}

void Renderer::DrawText(FontHandle font, std::string_view utf8, const PixelRect& rect,
                        const TextLayoutOptions& options, glm::vec4 colour) {
    GlFont* f = m_impl->fonts.Get(font);
    if (f == nullptr) {
        m_impl->WarnStale("font");
        return;
    }
    // The layout is computed anew on each call. UploadFonts runs in EndFrame, after recording, so
    // changes the atlas goes through until then reach the texture before the quads are drawn.
    TextLayout layout = LayoutText(*f->atlas, utf8, {rect.width, rect.height}, options);
    m_impl->quads.AddText(*f->atlas, layout, {rect.x, rect.y}, colour, f->texture);
}

void Renderer::DrawTextLayout(FontHandle font, const TextLayout& layout, glm::vec2 originPx,
                              glm::vec4 colour) {
    GlFont* f = m_impl->fonts.Get(font);
    if (f == nullptr) {
        m_impl->WarnStale("font");
        return;
    }
    m_impl->quads.AddText(*f->atlas, layout, originPx, colour, f->texture);
}

void Renderer::PushClipRect(const PixelRect& rect) {
    Impl& s = *m_impl;
    // Nested clips are cut by the one around them, so a child cannot draw outside its parent:
    // 0..100 followed by 50..150 leaves 50..100.
    PixelRect clip = s.clipStack.empty() ? rect : PixelRect::Intersect(s.clipStack.back(), rect);
    s.clipStack.push_back(clip);
    s.quads.SetClip(clip);
}

void Renderer::PopClipRect() {
    Impl& s = *m_impl;
    // One pop too many is harmless: the stack stays empty and clipping is off.
    if (!s.clipStack.empty()) s.clipStack.pop_back();
    s.quads.SetClip(s.clipStack.empty() ? std::nullopt
                                        : std::optional<PixelRect>(s.clipStack.back()));
}

// ---- Execution --------------------------------------------------------------------------------

void Renderer::Impl::DrawCamera(std::size_t cameraIndex, std::size_t begin, std::size_t end) {
    // Expects the sort in EndFrame to have put this camera's draws in begin..end, and the target
    // framebuffer to be bound. The viewport it sets stays in force for the particles drawn next.
    const RecordedCamera& cam = cameras[cameraIndex];
    GLint box[4] = {0, 0, viewportSize.x, viewportSize.y};
    const bool partial = !cam.view.viewport.Empty();
    if (partial) ToGlBox(cam.view.viewport, viewportSize.y, box);
    // Scales the edges, not the sizes, so neighbouring views still meet. At 0.5, boxes 0..101 and
    // 101..202 both round the shared edge 50.5 to 51 and become 0..51 and 51..101; rounding each
    // width alone would give 51 twice and overlap.
    if (frameScale != 1.0f) {
        const int x1 = int(std::lround(float(box[0] + box[2]) * frameScale));
        const int y1 = int(std::lround(float(box[1] + box[3]) * frameScale));
        box[0] = int(std::lround(float(box[0]) * frameScale));
        box[1] = int(std::lround(float(box[1]) * frameScale));
        box[2] = x1 - box[0];
        box[3] = y1 - box[1];
    }
    glViewport(box[0], box[1], box[2], box[3]);
    GLbitfield clear = 0;
    if (cam.view.clearColour) {
        const glm::vec4 c = *cam.view.clearColour;
        glClearColor(c.r, c.g, c.b, c.a);
        clear |= GL_COLOR_BUFFER_BIT;
    }
    // EndFrame has already cleared the depth of the whole target, so camera 0 has no need to do it
    // again.
    if (cam.view.clearDepth && cameraIndex > 0) clear |= GL_DEPTH_BUFFER_BIT;
    if (clear != 0) {
        // glClear ignores the viewport but obeys the scissor box and the depth mask, so both are
        // set to confine the clear to this view and let it reach the depth buffer.
        glEnable(GL_SCISSOR_TEST);
        glScissor(box[0], box[1], box[2], box[3]);
        glDepthMask(GL_TRUE);
        glClear(clear);
        glDisable(GL_SCISSOR_TEST);
    }
    if (begin == end) return;

    // Uniforms belong to a program, so each variant needs the camera's values, whichever of them
    // the meshes end up using.
    for (MeshProgram& p : meshPrograms) {
        glUseProgram(p.program.Id());
        glUniformMatrix4fv(p.u.viewProjection, 1, GL_FALSE, glm::value_ptr(cam.viewProjection));
        glUniform3fv(p.u.eye, 1, glm::value_ptr(cam.eye));
    }
    SetPointLights(cam);
    const int shadowed = shadowsThisFrame && cameraIndex == 0 ? kShadowedBit : 0;
    GLuint boundVao = 0, boundTexture = 0;
    // SetPointLights also ends on the last variant, which this starting value depends on. The -1
    // values match neither state, so the first mesh sets culling and blending whatever was left
    // behind.
    int cull = -1, blend = -1, program = kMeshProgramCount - 1;  // in use after the loop above
    for (std::size_t i = begin; i < end; ++i) {
        const MeshDraw& d = draws[i];
        if (!d.inView) continue;
        // The same bits as in CreateSharedObjects: a textured, one-sided mesh in a shadowed view
        // gives 1 + 4 = 5.
        const int want =
            (d.texture != 0 ? kTexturedBit : 0) | (d.doubleSided ? kTwoSidedBit : 0) | shadowed;
        if (want != program) glUseProgram(meshPrograms[program = want].program.Id());
        const MeshUniforms& u = meshPrograms[program].u;
        if (d.vao != boundVao) glBindVertexArray(boundVao = d.vao);
        if (d.texture != 0 && d.texture != boundTexture)
            glBindTexture(GL_TEXTURE_2D, boundTexture = d.texture);
        if (int(!d.doubleSided) != cull) {
            if ((cull = int(!d.doubleSided)) != 0)
                glEnable(GL_CULL_FACE);
            else
                glDisable(GL_CULL_FACE);
        }
        if (int(d.blended) != blend) {
            if ((blend = int(d.blended)) != 0)
                glEnable(GL_BLEND);
            else
                glDisable(GL_BLEND);
            // Blended meshes are tested against depth but do not write it, so one does not hide
            // another that is drawn later and lies partly behind it.
            glDepthMask(d.blended ? GL_FALSE : GL_TRUE);
        }
        glUniformMatrix4fv(u.model, 1, GL_FALSE, glm::value_ptr(d.model));
        // The inverse transpose keeps normals at right angles to surfaces under uneven scaling: a
        // scale of 2 along x becomes 0.5 for normals.
        const glm::mat3 normal = glm::inverseTranspose(glm::mat3(d.model));
        glUniformMatrix3fv(u.normalMatrix, 1, GL_FALSE, glm::value_ptr(normal));
        glUniform4fv(u.colour, 1, glm::value_ptr(d.colour));
        glUniform1f(u.unlit, d.unlit ? 1.0f : 0.0f);
        glUniform1f(u.glow, d.glow);
        if (d.texture != 0) glUniform1f(u.tile, d.tile);
        glDrawElements(GL_TRIANGLES, d.indexCount, GL_UNSIGNED_INT, nullptr);
        ++frameStats.drawCalls;
        ++frameStats.meshesDrawn;
        frameStats.triangles += d.indexCount / 3;
    }
    // Depth writes go back on, because a blended mesh may have come last and a later depth clear
    // would otherwise have no effect.
    glDepthMask(GL_TRUE);
}

void Renderer::Impl::SetPointLights(const RecordedCamera& cam) {
    // The lamps whose light reaches nearest the camera.
    std::vector<const PointLight*> near;
    for (const PointLight& p : lighting.points)
        if (p.range > 0.0f) near.push_back(&p);
    // Distance less range, so a strong lamp far away can beat a weak one close by: 10 m away with
    // range 8 gives 2, and 5 m away with range 1 gives 4, so the first is preferred.
    auto reach = [&](const PointLight* p) {
        return glm::distance(p->position, cam.eye) - p->range;
    };
    std::sort(near.begin(), near.end(),
              [&](const PointLight* a, const PointLight* b) { return reach(a) < reach(b); });
    // Starts as zeros and is uploaded in full, so that lamps left from a previous camera do not
    // linger in unused slots.
    glm::vec4 position[kMaxPointLights]{};
    glm::vec3 colour[kMaxPointLights]{};
    const int n = std::min<int>(int(near.size()), kMaxPointLights);
    for (int i = 0; i < n; ++i) {
        // The fourth component is one over the range squared, 0.0625 for a range of 4. Lamps with
        // no range were left out above, so this does not divide by zero.
        position[i] = glm::vec4(near[std::size_t(i)]->position,
                                1.0f / (near[std::size_t(i)]->range * near[std::size_t(i)]->range));
        colour[i] = near[std::size_t(i)]->colour;
    }
    // Compares addresses, so cam must be the element inside cameras and not a copy. The figure in
    // the statistics is that of the main camera.
    if (&cam == &cameras.front()) frameStats.pointLights = n;
    for (MeshProgram& p : meshPrograms) {
        glUseProgram(p.program.Id());
        glUniform4fv(p.u.pointPosition, kMaxPointLights, glm::value_ptr(position[0]));
        glUniform3fv(p.u.pointColour, kMaxPointLights, glm::value_ptr(colour[0]));
    }
}

// Returns at once when a map of this size exists, else replaces it. Returns false when the GPU
// refuses the framebuffer, and EndFrame then draws the frame without shadows.
bool Renderer::Impl::EnsureShadowMap(int size) {
    if (shadowMap != 0 && shadowMapSize == size) return true;
    glDeleteFramebuffers(1, &shadowFbo);
    glDeleteTextures(1, &shadowMap);
    shadowFbo = shadowMap = 0;
    shadowMapSize = 0;
    glGenTextures(1, &shadowMap);
    glBindTexture(GL_TEXTURE_2D, shadowMap);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT24, size, size, 0, GL_DEPTH_COMPONENT,
                 GL_UNSIGNED_INT, nullptr);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);  // 2 x 2 comparisons
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    // Sampling now compares a reference depth with the stored one and returns how much passes,
    // instead of the depth itself.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
    glGenFramebuffers(1, &shadowFbo);
    glBindFramebuffer(GL_FRAMEBUFFER, shadowFbo);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, shadowMap, 0);
    const GLenum none = GL_NONE;
    // The framebuffer has no colour attachment, so colour output is switched off for it.
    glDrawBuffers(1, &none);
    glReadBuffer(GL_NONE);
    const bool ok = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    if (!ok) {
        Log::Warning("renderer: no shadow map on this GPU; drawing without shadows");
        glDeleteFramebuffers(1, &shadowFbo);
        glDeleteTextures(1, &shadowMap);
        shadowFbo = shadowMap = 0;
        return false;
    }
    shadowMapSize = size;
    return true;
}

// Makes or resizes the off-screen target for the scaled 3D view. When it returns false, EndFrame
// keeps frameScale at 1 and the cameras draw at full size.
bool Renderer::Impl::EnsureSceneTarget(glm::ivec2 size) {
    if (sceneFbo != 0 && sceneSize == size) return true;
    glDeleteFramebuffers(1, &sceneFbo);
    glDeleteTextures(1, &sceneColour);
    glDeleteRenderbuffers(1, &sceneDepth);
    sceneColour = MakeTexture(GL_RGBA8, GL_RGBA, size.x, size.y, nullptr,
                              TextureOptions{false, false, false});
    glGenRenderbuffers(1, &sceneDepth);
    glBindRenderbuffer(GL_RENDERBUFFER, sceneDepth);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH24_STENCIL8, size.x, size.y);
    glGenFramebuffers(1, &sceneFbo);
    glBindFramebuffer(GL_FRAMEBUFFER, sceneFbo);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, sceneColour, 0);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER,
                              sceneDepth);
    const bool ok = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    if (!ok) {
        Log::Warning("renderer: cannot draw the 3D view scaled here; drawing it at full size");
        glDeleteFramebuffers(1, &sceneFbo);
        // A name of 0 makes the next call try again; that call or ~Impl also deletes the colour
        // and depth objects left here.
        sceneFbo = 0;
        return false;
    }
    sceneSize = size;
    GLint samples = 0;
    glGetIntegerv(GL_SAMPLES, &samples);  // of the drawable, bound again above
    drawableMultisampled = samples > 0;
    return true;
}

// The scaled 3D view stretched over the drawable: at a whole ratio a plain blit, else one quad
// with a bare copy program (cheaper for software GL than a filtered blit between framebuffers,
// and than the 2D program, whose shading of every pixel cost about a fifth more).
void Renderer::Impl::DrawSceneTarget(glm::ivec2 scaled) {
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glViewport(0, 0, viewportSize.x, viewportSize.y);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_BLEND);
    glDisable(GL_CULL_FACE);
    // Each pixel doubled (or tripled) exactly looks crisp, where an uneven ratio would not, and
    // software GL copies it for about a third of the filtered stretch; a multisampled drawable
    // cannot be blitted into.
    if (viewportSize.x % scaled.x == 0 && viewportSize.y % scaled.y == 0 &&
        viewportSize.x / scaled.x == viewportSize.y / scaled.y && !drawableMultisampled) {
        // For a 1280 x 720 drawable, a 640 x 360 view divides evenly by 2 both ways and comes
        // here; 960 x 540 does not and takes the quad below.
        glBindFramebuffer(GL_READ_FRAMEBUFFER, sceneFbo);
        glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
        glBlitFramebuffer(0, 0, scaled.x, scaled.y, 0, 0, viewportSize.x, viewportSize.y,
                          GL_COLOR_BUFFER_BIT, GL_NEAREST);
        // Binds the drawable for reading too, which ReadPixels depends on.
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        ++frameStats.drawCalls;
        glEnable(GL_DEPTH_TEST);
        return;
    }
    glUseProgram(copyProgram.Id());
    glUniform2f(copyU.viewportSize, float(viewportSize.x), float(viewportSize.y));
    glUniform1i(copyU.texture, 0);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, sceneColour);
    const glm::vec2 size(viewportSize);
    const glm::u8vec4 white(255);
    // The target's first row is the bottom of the view; the 2D pass puts v = 0 at the top.
    const QuadVertex quad[4] = {{{0, 0}, {0, 1}, {0, 0}, white, 1.0f, -1.0f},
                                {{size.x, 0}, {1, 1}, {1, 0}, white, 1.0f, -1.0f},
                                {{size.x, size.y}, {1, 0}, {1, 1}, white, 1.0f, -1.0f},
                                {{0, size.y}, {0, 0}, {0, 1}, white, 1.0f, -1.0f}};
    glBindVertexArray(quadVao);
    glBindBuffer(GL_ARRAY_BUFFER, quadVbo);
    // Borrows the 2D pass's buffer and replaces its contents. Draw2D uploads its own vertices
    // afterwards, so this must run before it. The draw uses the first six indices, 0 1 2 and 0 2
    // 3.
    glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(sizeof quad), quad, GL_STREAM_DRAW);
    glDrawElements(GL_TRIANGLES, 6, GL_UNSIGNED_INT, nullptr);
    ++frameStats.drawCalls;
    glBindVertexArray(0);
    glEnable(GL_DEPTH_TEST);
}

void Renderer::Impl::ApplyTextureDetail() {
    if (appliedTextureDetail == quality.textureDetail) return;
    appliedTextureDetail = quality.textureDetail;
    textures.ForEach([this](GlTexture& t) {
        // Moving the base level past the last level that exists would leave the texture
        // incomplete, so those without mips are left alone.
        if (!t.mipmapped) return;
        glBindTexture(GL_TEXTURE_2D, t.name);
        // The pixel data stays as it is and only the starting level moves: 1024 x 1024 at detail 2
        // is sampled from 256 x 256. Going back to 0 needs no new upload.
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_BASE_LEVEL,
                        DetailLevel(appliedTextureDetail, t.size));
    });
}

// The sun's view of the square round the main camera's view, depth only. Texel-sized steps keep
// the shadow edges from crawling while the camera turns.
void Renderer::Impl::DrawShadowMap(std::size_t begin, std::size_t end) {
    const RecordedCamera& cam = cameras.front();
    // The tiny z keeps a zero direction from normalising to NaN; EndFrame adds the same amount for
    // toLight, so light and shadows agree.
    const glm::vec3 dir = glm::normalize(lighting.direction + glm::vec3(0.0f, 0.0f, 1e-9f));
    const glm::vec3 forward = -glm::vec3(glm::inverse(cam.view.view)[2]);
    // Forward laid flat on the ground. Looking straight up or down leaves no usable direction, so
    // the square is then centred on the eye.
    const glm::vec3 flat = glm::length(glm::vec2(forward.x, forward.z)) > 1e-3f
                               ? glm::normalize(glm::vec3(forward.x, 0.0f, forward.z))
                               : glm::vec3(0.0f);
    // Moves the centre 12 m ahead, so more of the map falls on what the camera sees than on what
    // lies behind it.
    const glm::vec3 centre = cam.eye + flat * (kShadowReachM * 0.6f);
    // lookAt breaks down when up is parallel to the view direction, so a nearly vertical sun uses
    // z instead of y.
    const glm::vec3 up = std::abs(dir.y) > 0.99f ? glm::vec3(0, 0, 1) : glm::vec3(0, 1, 0);
    // Placed at the world origin rather than at the centre, so the texel grid stays fixed in the
    // world and the rounding below means the same from frame to frame.
    const glm::mat4 lightView = glm::lookAt(glm::vec3(0.0f), dir, up);
    glm::vec3 c = glm::vec3(lightView * glm::vec4(centre, 1.0f));
    const float texel = 2.0f * kShadowReachM / float(shadowMapSize);
    c.x = std::floor(c.x / texel) * texel;
    c.y = std::floor(c.y / texel) * texel;
    const float depthReach = 60.0f;
    // The light looks along its negative z, so the centre lies at distance -c.z, and the box
    // reaches 60 m before and behind it to take in casters outside the square's own height.
    const glm::mat4 lightProjection =
        glm::ortho(c.x - kShadowReachM, c.x + kShadowReachM, c.y - kShadowReachM,
                   c.y + kShadowReachM, -c.z - depthReach, -c.z + depthReach);
    const glm::mat4 lightViewProjection = lightProjection * lightView;
    // Clip space runs from -1 to 1 and texture space from 0 to 1: halving first and then adding
    // 0.5 sends -1 to 0 and 1 to 1.
    const glm::mat4 bias = glm::translate(glm::mat4(1.0f), glm::vec3(0.5f)) *
                           glm::scale(glm::mat4(1.0f), glm::vec3(0.5f));
    shadowMatrix = bias * lightViewProjection;
    const Frustum lightFrustum = Frustum::FromMatrix(lightViewProjection);

    glBindFramebuffer(GL_FRAMEBUFFER, shadowFbo);
    glViewport(0, 0, shadowMapSize, shadowMapSize);
    glDepthMask(GL_TRUE);
    glClear(GL_DEPTH_BUFFER_BIT);
    glUseProgram(shadowProgram.Id());
    // Pushes the stored depth slightly away from the sun, so that a lit surface does not shade
    // itself through rounding. It is switched off at the end, or the main view's depths would
    // shift as well.
    glEnable(GL_POLYGON_OFFSET_FILL);
    glPolygonOffset(1.5f, 4.0f);
    glDisable(GL_BLEND);
    // Faces turned from the sun cast nothing, as in the view (a ceiling seen from above).
    int cull = -1;
    GLuint boundVao = 0;
    for (std::size_t i = begin; i < end; ++i) {
        const MeshDraw& d = draws[i];
        // Does not look at inView: casters outside the camera's view were recorded for this pass.
        if (!d.castsShadow || !lightFrustum.IntersectsSphere(d.centre, d.radius)) continue;
        if (int(!d.doubleSided) != cull) {
            if ((cull = int(!d.doubleSided)) != 0)
                glEnable(GL_CULL_FACE);
            else
                glDisable(GL_CULL_FACE);
        }
        if (d.vao != boundVao) glBindVertexArray(boundVao = d.vao);
        const glm::mat4 modelLight = lightViewProjection * d.model;
        glUniformMatrix4fv(shadowModelLight, 1, GL_FALSE, glm::value_ptr(modelLight));
        glDrawElements(GL_TRIANGLES, d.indexCount, GL_UNSIGNED_INT, nullptr);
        ++frameStats.drawCalls;
        ++frameStats.shadowDraws;
    }
    glDisable(GL_POLYGON_OFFSET_FILL);
}

void Renderer::Impl::UploadFonts() {
    fonts.ForEach([this](GlFont& f) {
        if (f.uploadedRevision == f.atlas->Revision()) return;
        glBindTexture(GL_TEXTURE_2D, f.texture);
        // The atlas has one byte per pixel. With GL's default alignment of 4, a width that is not
        // a multiple of 4 would be read with padding and come out slanted.
        glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
        // Uploads the whole atlas and allocates anew, so an atlas that has changed size is handled
        // the same way.
        glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, f.atlas->AtlasWidth(), f.atlas->AtlasHeight(), 0,
                     GL_RED, GL_UNSIGNED_BYTE, f.atlas->AtlasPixels().data());
        f.uploadedRevision = f.atlas->Revision();
        ++frameStats.textureUploads;
    });
}

void Renderer::Impl::Draw2D() {
    UploadFonts();
    const std::uint32_t quadCount = quads.QuadCount();
    if (quadCount == 0) return;
    // The last camera may have left a viewport for part of the screen; 2D positions are in pixels
    // of the whole drawable.
    glViewport(0, 0, viewportSize.x, viewportSize.y);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    // Alpha has its own factors so that coverage adds up: drawing alpha 0.5 over 0.5 leaves 0.75,
    // where the colour factors would give 0.5.
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    for (int i = kQuadProgramCount - 1; i >= 0; --i) {  // leaves the mixed program in use
        glUseProgram(quadPrograms[i].Id());
        glUniform2f(quadU[i].viewportSize, float(viewportSize.x), float(viewportSize.y));
        glUniform1i(quadU[i].texture, 0);
    }
    int program = kQuadMixed;
    glActiveTexture(GL_TEXTURE0);
    EnsureQuadIndices(quadCount);
    glBindVertexArray(quadVao);
    glBindBuffer(GL_ARRAY_BUFFER, quadVbo);
    const auto& vertices = quads.Vertices();
    // A fresh store each frame lets the driver keep drawing from last frame's copy meanwhile.
    glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(vertices.size() * sizeof(QuadVertex)), vertices.data(),
                 GL_STREAM_DRAW);
    // Runs are drawn in recorded order, because without a depth test the later quad is the one on
    // top.
    for (const QuadBatchRange& b : quads.Batches()) {
        if (const int want = QuadProgramFor(b); want != program)
            glUseProgram(quadPrograms[program = want].Id());
        glBindTexture(GL_TEXTURE_2D, b.texture != 0 ? b.texture : whiteTexture);
        if (b.clip) {
            GLint box[4];
            ToGlBox(*b.clip, viewportSize.y, box);
            glEnable(GL_SCISSOR_TEST);
            // Clips that do not overlap can leave a negative size, which glScissor rejects,
            // keeping the previous box; zero draws nothing instead.
            glScissor(box[0], box[1], std::max(box[2], 0), std::max(box[3], 0));
        } else {
            glDisable(GL_SCISSOR_TEST);
        }
        // Byte offset into the index buffer, six 4-byte indices per quad: a run starting at quad
        // 10 begins at byte 240.
        const auto offset = std::size_t(b.firstQuad) * 6 * sizeof(std::uint32_t);
        glDrawElements(GL_TRIANGLES, GLsizei(b.quadCount * 6), GL_UNSIGNED_INT,
                       reinterpret_cast<const void*>(offset));
        ++frameStats.drawCalls;
        ++frameStats.batches2D;
    }
    glDisable(GL_SCISSOR_TEST);
    glBindVertexArray(0);
    frameStats.quads2D = int(quadCount);
    frameStats.triangles += int(quadCount) * 2;
}

// Runs the recorded frame in a fixed order: shadow map, cameras with their meshes and particles,
// stretch of the scaled view, then 2D. It does not present the result, and it keeps the recording
// until the next BeginFrame.
void Renderer::EndFrame() {
    Impl& s = *m_impl;
    s.ApplyTextureDetail();
    // glClear obeys the scissor box and the depth mask, so both are reset before the clears below.
    glDisable(GL_SCISSOR_TEST);
    glDepthMask(GL_TRUE);

    // Per camera: opaque meshes front to back, so hidden pixels fail the depth test before they
    // are shaded (what software GL spends its time on), then blended ones back to front.
    std::stable_sort(s.draws.begin(), s.draws.end(), [](const MeshDraw& a, const MeshDraw& b) {
        if (a.camera != b.camera) return a.camera < b.camera;
        if (a.blended != b.blended) return !a.blended;
        // Depths ahead of the camera are negative, so nearer means greater: of -2 and -10, opaque
        // meshes draw -2 first and blended ones -10. Equal depths keep the order they were
        // recorded in.
        return a.blended ? a.viewDepth < b.viewDepth : a.viewDepth > b.viewDepth;
    });
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glFrontFace(GL_CCW);
    glCullFace(GL_BACK);
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    std::size_t mainEnd = 0;
    while (mainEnd < s.draws.size() && s.draws[mainEnd].camera == 0) ++mainEnd;
    // The map is made last in this chain, so a frame without shadows or cameras does not create
    // one.
    s.shadowsThisFrame = s.quality.shadows && s.lighting.shadows && !s.cameras.empty() &&
                         s.EnsureShadowMap(s.quality.shadowMapSize);
    if (s.shadowsThisFrame) s.DrawShadowMap(0, mainEnd);

    // The 3D view, scaled: into its own target, stretched onto the drawable afterwards.
    const glm::ivec2 scaled = glm::max(
        glm::ivec2(glm::round(glm::vec2(s.viewportSize) * s.quality.renderScale)), glm::ivec2(1));
    s.frameScale = 1.0f;
    if (scaled != s.viewportSize && s.EnsureSceneTarget(scaled))
        s.frameScale = float(scaled.x) / float(s.viewportSize.x);
    // The shadow pass leaves its own framebuffer bound, so the target must be chosen after it.
    glBindFramebuffer(GL_FRAMEBUFFER, s.frameScale != 1.0f ? s.sceneFbo : 0);
    const glm::ivec2 target = s.frameScale != 1.0f ? scaled : s.viewportSize;
    glViewport(0, 0, target.x, target.y);
    glClearColor(s.clearColour.r, s.clearColour.g, s.clearColour.b, s.clearColour.a);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);

    const glm::vec3 toLight = -glm::normalize(s.lighting.direction + glm::vec3(0.0f, 0.0f, 1e-9f));
    for (MeshProgram& p : s.meshPrograms) {
        glUseProgram(p.program.Id());
        glUniform3fv(p.u.toLight, 1, glm::value_ptr(toLight));
        glUniform3fv(p.u.lightColour, 1, glm::value_ptr(s.lighting.colour));
        glUniform3fv(p.u.ambient, 1, glm::value_ptr(s.lighting.ambient));
        glUniform1i(p.u.texture, 0);
        const SceneFog& f = s.lighting.fog;
        glUniform3f(p.u.fog, f.start, f.end, std::clamp(f.amount, 0.0f, 1.0f));
        glUniform3fv(p.u.fogColour, 1, glm::value_ptr(f.colour));
        glUniform1i(p.u.shadowMap, kShadowUnit);
        // DrawShadowMap works this matrix out, which is one more reason the shadow pass comes
        // first.
        glUniformMatrix4fv(p.u.shadowMatrix, 1, GL_FALSE, glm::value_ptr(s.shadowMatrix));
    }
    if (s.shadowsThisFrame) {
        glActiveTexture(GL_TEXTURE0 + kShadowUnit);
        glBindTexture(GL_TEXTURE_2D, s.shadowMap);
    }
    glActiveTexture(GL_TEXTURE0);
    s.particles.Upload();
    std::size_t next = 0;
    for (std::size_t c = 0; c < s.cameras.size(); ++c) {
        std::size_t end = next;
        while (end < s.draws.size() && s.draws[end].camera == c) ++end;
        s.DrawCamera(c, next, end);
        const CameraView& view = s.cameras[c].view;
        s.frameStats.drawCalls += s.particles.Draw(std::uint16_t(c), view.view, view.projection);
        // The draws are sorted by camera, so the next camera's slice begins where this one ends,
        // even when a camera has no meshes.
        next = end;
    }
    s.frameStats.particles = s.particles.Count();
    glBindVertexArray(0);
    glDisable(GL_BLEND);
    glDisable(GL_CULL_FACE);
    // Done before the 2D pass, so that text and rectangles keep the full resolution at any render
    // scale.
    if (s.frameScale != 1.0f) s.DrawSceneTarget(scaled);
    s.frameScale = 1.0f;

    s.Draw2D();
    // Summed from the live pools: textures with their mips at four bytes per pixel, font atlases
    // at one. The white pixel, the shadow map and the scaled target are not included.
    s.frameStats.textureBytes = 0;
    s.textures.ForEach(
        [&](GlTexture& t) { s.frameStats.textureBytes += TextureBytes(t.size, t.mipmapped); });
    s.fonts.ForEach([&](GlFont& f) {
        s.frameStats.textureBytes +=
            std::size_t(f.atlas->AtlasWidth()) * std::size_t(f.atlas->AtlasHeight());
    });
    s.frameStats.cameras = int(s.cameras.size());
    s.lastStats = s.frameStats;
}

const RenderStats& Renderer::LastFrameStats() const {
    return m_impl->lastStats;
}

// Blocks until the GPU has carried out everything issued so far, where other calls may return with
// work still queued.
void Renderer::Finish() {
    glFinish();
}

// Reads the drawable, which EndFrame leaves bound, at the size taken by the last BeginFrame. Call
// it after EndFrame and before the window presents, since presenting may discard the back buffer.
RenderResult<PixelImage> Renderer::ReadPixels() const {
    const glm::ivec2 size = m_impl->viewportSize;
    PixelImage image;
    image.width = size.x;
    image.height = size.y;
    image.rgba.resize(std::size_t(size.x) * std::size_t(size.y) * 4);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, size.x, size.y, GL_RGBA, GL_UNSIGNED_BYTE, image.rgba.data());
    if (glGetError() != GL_NO_ERROR)
        return RenderStatus::Fail(RenderError::GlError, "reading the frame back failed");
    // GL returns the bottom row first; images are top row first.
    const std::size_t rowBytes = std::size_t(size.x) * 4;
    std::vector<std::uint8_t> row(rowBytes);
    // Swaps rows from the outside in: of five rows, 0 and 4 then 1 and 3 change places, and the
    // middle one stays.
    for (int y = 0; y < size.y / 2; ++y) {
        std::uint8_t* top = image.rgba.data() + std::size_t(y) * rowBytes;
        std::uint8_t* bottom = image.rgba.data() + std::size_t(size.y - 1 - y) * rowBytes;
        std::copy_n(top, rowBytes, row.data());
        std::copy_n(bottom, rowBytes, top);
        std::copy_n(row.data(), rowBytes, bottom);
    }
    // Blending leaves coverage in the drawable's alpha; setting it to 255 keeps saved images from
    // looking see-through.
    for (std::size_t i = 3; i < image.rgba.size(); i += 4) image.rgba[i] = 255;
    return image;
}

RenderStatus Renderer::SaveScreenshot(const std::string& path) const {
    auto image = ReadPixels();
    if (!image) return image.Status();
    return WritePng(path, image.Value());
}

}  // namespace ph
