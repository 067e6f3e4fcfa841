// Renderer.h -- draws a frame with OpenGL ES 3.0: a lit 3D pass of meshes, then a 2D pass on top.
#pragma once

#include <cstddef>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include <glm/mat4x4.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include "platform/render/FontAtlas.h"
#include "platform/render/Material.h"
#include "platform/render/MeshData.h"
#include "platform/render/ModelData.h"
#include "platform/render/ParticleQuad.h"
#include "platform/render/PixelImage.h"
#include "platform/render/PixelRect.h"
#include "platform/render/RectStyle.h"
#include "platform/render/RenderHandles.h"
#include "platform/render/RenderStatus.h"
#include "platform/render/TextLayout.h"

namespace ph {

class Window;

// The point of view for the meshes drawn after Renderer::SetCamera.
struct CameraView {
    glm::mat4 view{1.0f};        // world to camera (the inverse of the camera's transform)
    glm::mat4 projection{1.0f};  // camera to clip space, GL conventions (-z forward)
    PixelRect viewport;          // drawable pixels; empty: the whole drawable
    bool clearDepth = true;      // start with a clear depth buffer (later cameras draw on top)
    std::optional<glm::vec4> clearColour;  // fill the viewport first (the frame is already
                                           // cleared to BeginFrame's colour)
};

// Distance fog: surfaces fade towards `colour`, from none at `start` metres from the camera to
// `amount` (0..1) at `end` and beyond. amount 0: no fog.
struct SceneFog {
    glm::vec3 colour{0.75f, 0.82f, 0.9f};
    float start = 30.0f;
    float end = 120.0f;
    float amount = 0.0f;
};

// A lamp: light that fades from full at its position to none at `range` metres.
struct PointLight {
    glm::vec3 position{0.0f};
    glm::vec3 colour{1.0f};  // linear RGB times intensity
    float range = 6.0f;
};

// One directional light plus ambient, and fog, for every mesh of the frame, and the lamps.
struct SceneLighting {
    glm::vec3 direction{-0.35f, -1.0f, -0.25f};  // the way the light travels, world space
    glm::vec3 colour{1.0f, 0.97f, 0.9f};         // linear RGB, may exceed 1 for strong light
    glm::vec3 ambient{0.32f, 0.34f, 0.4f};       // added to every lit surface
    bool shadows = false;  // the directional light casts shadows (when the quality has them)
    SceneFog fog;
    // Every lamp of the scene; each camera lights its meshes by the kMaxPointLights nearest.
    std::vector<PointLight> points;
};

inline constexpr int kMaxPointLights = 4;

// How much drawing the machine can afford. Shadows: a shadow map of shadowMapSize texels square
// over the 40 m round the main camera's view, filtered 2 x 2; textureDetail 1 draws every
// mipmapped texture from its half-size level (a quarter of the texels to fetch); renderScale
// draws the 3D view at that share of the drawable's width and height, stretched to fill it
// (the interface stays sharp). Low draws it at half size: a phone's GPU saves most of its fill
// that way, and software GL, which pays for the stretch about what a quarter of the view's pixels
// cost, still comes out ahead at half size, where three quarters saved about nothing.
struct RenderQuality {
    bool shadows = true;
    int shadowMapSize = 1024;
    int textureDetail = 0;  // mip levels skipped: 0 full, 1 half size
    float renderScale = 1.0f;

    static RenderQuality Low() { return {false, 512, 1, 0.5f}; }
    static RenderQuality Medium() { return {true, 512, 0, 1.0f}; }
    static RenderQuality High() { return {true, 1024, 0, 1.0f}; }
    bool operator==(const RenderQuality&) const = default;
};

struct TextureOptions {
    bool mipmaps = true;   // smooth when shrunk (3D surfaces); UI icons drawn 1:1 need none
    bool repeat = true;    // UVs outside 0..1 tile; false clamps to the edge
    bool nearest = false;  // blocky magnification (pixel art)
};

// A glTF model uploaded to the renderer: parts to draw and the objects it owns.
struct ModelPart {
    MeshHandle mesh;
    Material material;
    glm::mat4 transform{1.0f};  // part space to model space
};

struct Model {
    std::string name;  // the file it came from
    std::vector<ModelPart> parts;
    std::vector<TextureHandle> textures;  // owned: freed by Renderer::DestroyModel
    MeshBounds bounds;                    // model space, all parts
};

// What the last finished frame cost.
struct RenderStats {
    int drawCalls = 0;  // every glDraw* call
    int meshesDrawn = 0;
    int meshesCulled = 0;  // outside their camera's view, not sent to the GPU
    int triangles = 0;     // 3D and 2D
    int quads2D = 0;
    int batches2D = 0;
    int textureUploads = 0;  // font atlases re-uploaded after new glyphs were baked
    int cameras = 0;
    int particles = 0;             // particles of every burst drawn (each burst one draw call)
    int shadowDraws = 0;           // draw calls of the shadow map (counted in drawCalls too)
    int pointLights = 0;           // lamps lighting the main camera's view
    std::size_t textureBytes = 0;  // GPU memory of every live texture, mip levels included
};

// The renderer, on the main thread with the window's context current.
//
// Owns every mesh, texture and font it creates; handles are weak, and stale ones are ignored.
// Destroying one during a frame takes it out of that frame too: its meshes are not drawn, what
// used the texture draws untextured, text in the font is not drawn.
// Destroy it before its Window. A frame is recorded and then drawn by EndFrame:
//
//   BeginFrame(clear) -> SetCamera(...) -> DrawMesh(...)* -> [another SetCamera -> DrawMesh*]
//   -> DrawRect / DrawText* (2D, drawable pixels, drawn over every camera, in call order)
//   -> EndFrame -> [ReadPixels / SaveScreenshot] -> Window::Swap
//
// Opaque meshes are drawn sorted by texture, blended ones (colour alpha < 1) back to front after
// them, each camera's meshes in the order the cameras were set, then its particle bursts.
// Consecutive 2D quads that share a texture and clip share one draw call.
class Renderer {
public:
    // Compiles the shaders and creates the shared buffers. GlError on failure.
    static RenderResult<std::unique_ptr<Renderer>> Create(Window& window);
    ~Renderer();
    Renderer(const Renderer&) = delete;
    Renderer& operator=(const Renderer&) = delete;

    // Resources. All return InvalidArgument for empty or malformed input, naming the source.
    RenderResult<MeshHandle> CreateMesh(const MeshData& mesh);  // copies it to the GPU
    void DestroyMesh(MeshHandle mesh);                          // stale or none: nothing happens
    MeshBounds Bounds(MeshHandle mesh) const;  // model space; all zero for a stale handle

    // Copies an RGBA image to the GPU (its top row at v = 0).
    RenderResult<TextureHandle> CreateTexture(const PixelImage& image,
                                              const TextureOptions& options = {});
    // Loads a PNG; FileNotFound or BadFile naming the file.
    RenderResult<TextureHandle> LoadTexture(const std::string& path,
                                            const TextureOptions& options = {});
    void DestroyTexture(TextureHandle texture);           // what still uses it draws untextured
    glm::ivec2 TextureSize(TextureHandle texture) const;  // pixels; zero for a stale handle

    // Uploads a model read by LoadGltfModel; LoadModel reads and uploads in one go.
    RenderResult<Model> CreateModel(const ModelData& data, const std::string& name);
    RenderResult<Model> LoadModel(const std::string& path);
    void DestroyModel(Model& model);  // frees its meshes and textures and empties it

    // Fonts: the CPU atlas may be shared with headless layout code; the renderer uploads it.
    RenderResult<FontHandle> LoadFont(const std::string& path,
                                      const FontAtlasOptions& options = {});
    FontHandle AddFont(std::shared_ptr<FontAtlas> font);     // shares it; none for a null font
    std::shared_ptr<FontAtlas> Font(FontHandle font) const;  // null for a stale handle
    void DestroyFont(FontHandle font);  // frees the GL atlas; other owners keep the CPU one

    // Frame state.
    void SetLighting(const SceneLighting& lighting);  // kept until changed
    const SceneLighting& Lighting() const;
    // Takes effect with the next frame (shadow map, texture detail, render scale).
    void SetQuality(const RenderQuality& quality);
    const RenderQuality& Quality() const;

    // Starts a frame: clears to clearColour (RGBA 0..1) at the window's current drawable size.
    void BeginFrame(glm::vec4 clearColour);
    glm::ivec2 ViewportSize() const;  // drawable pixels of the current frame

    // Starts a camera: the meshes drawn after it, until the next SetCamera, are seen through it.
    void SetCamera(const CameraView& camera);
    void SetCamera(const glm::mat4& view, const glm::mat4& projection);  // whole drawable
    // A perspective camera: vertical field of view in degrees, clip planes in metres, aspect
    // width / height (0: the drawable's).
    void SetCameraPerspective(const glm::mat4& view, float fovDeg, float nearM, float farM,
                              float aspect = 0.0f);

    // Records a mesh with its model matrix (model to world). Before any SetCamera the frame
    // uses a camera at the origin looking down -z, 60 degrees, 0.1 to 500 m.
    void DrawMesh(MeshHandle mesh, const glm::mat4& model, const Material& material);
    void DrawModel(const Model& model, const glm::mat4& transform);
    // Records a burst of particles seen through the current camera: one draw call, after that
    // camera's meshes, depth-tested against them (the span is copied).
    void DrawParticles(std::span<const ParticleQuad> particles, const ParticleStyle& style);

    // 2D pass, drawable pixels, origin top-left. Colours are straight-alpha RGBA 0..1.
    void DrawRect(const PixelRect& rect, glm::vec4 colour, const RectStyle& style = {});
    // Lays out and draws UTF-8 text in rect.
    void DrawText(FontHandle font, std::string_view utf8, const PixelRect& rect,
                  const TextLayoutOptions& options, glm::vec4 colour);
    // Draws a layout made earlier with LayoutText (on this font), its box at originPx.
    void DrawTextLayout(FontHandle font, const TextLayout& layout, glm::vec2 originPx,
                        glm::vec4 colour);
    // Clips the 2D drawing that follows to a rectangle (intersected with any outer clip).
    void PushClipRect(const PixelRect& rect);
    void PopClipRect();

    // Draws everything recorded since BeginFrame into the back buffer and fills the stats.
    void EndFrame();
    const RenderStats& LastFrameStats() const;
    // Waits until the GPU has drawn everything submitted (for measuring a frame's whole cost).
    void Finish();

    // Reads the back buffer after EndFrame (before Window::Swap), rows top first, alpha 255.
    RenderResult<PixelImage> ReadPixels() const;
    // ReadPixels written to a PNG file.
    RenderStatus SaveScreenshot(const std::string& path) const;

private:
    struct Impl;
    explicit Renderer(std::unique_ptr<Impl> impl);
    std::unique_ptr<Impl> m_impl;
};

}  // namespace ph
