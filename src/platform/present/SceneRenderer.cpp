// SceneRenderer.cpp -- cameras to views, mesh renderers to draws, the first light to lighting.
#include "platform/present/SceneRenderer.h"

#include <algorithm>

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/graphics/Camera.h"
#include "platform/graphics/MeshRenderer.h"
#include "platform/graphics/ParticleEmitter.h"
#include "platform/present/MediaLibrary.h"
#include "platform/render/Primitives.h"

namespace ph {
namespace {

glm::vec4 Rgba(const Color& c) {
    return {c.r, c.g, c.b, c.a};
}

// A camera's viewport (fractions, y from the bottom of the screen) in drawable pixels.
PixelRect ViewportRect(const Camera& camera, glm::ivec2 screen) {
    // Viewport y counts from the bottom and the rectangle's from the top, hence the flip by 1 - y
    // - height. On a 1000 x 500 screen the viewport (0.7, 0.7, 0.3, 0.3) gives x 700, y 0, width
    // 300 and height 150: the top right corner.
    Vec4 v = glm::clamp(camera.viewport, Vec4(0), Vec4(1));
    float w = float(screen.x), h = float(screen.y);
    return {v.x * w, (1 - v.y - v.w) * h, v.z * w, v.w * h};
}

// Depth is cleared for each view, so an inset is not hidden by what the main camera drew at the
// same pixels. The colour is set only when the caller asks for it and the camera clears to a
// colour; otherwise the view draws over the picture already there.
CameraView ViewOf(const Camera& camera, const PixelRect& rect, bool clearColour) {
    CameraView view;
    view.view = camera.ViewMatrix();
    // A rectangle without height passes an aspect of 0 instead of dividing by zero.
    view.projection = camera.ProjectionMatrix(rect.height > 0 ? rect.width / rect.height : 0);
    view.viewport = rect;
    view.clearDepth = true;
    if (clearColour && camera.clearFlags == Camera::Clear::Color)
        view.clearColour = Rgba(camera.backgroundColor);
    return view;
}

}  // namespace

SceneRenderer::SceneRenderer(Renderer& renderer, std::string contentDir)
    : m_renderer(renderer), m_contentDir(std::move(contentDir)), m_batches(&renderer) {}

// The renderer has to outlive this object, since it is called here to free what was uploaded.
// Failed uploads were stored as empty entries and pass through these loops as well.
SceneRenderer::~SceneRenderer() {
    for (auto& [name, mesh] : m_primitives) m_renderer.DestroyMesh(mesh);
    for (auto& [name, model] : m_models) m_renderer.DestroyModel(model);
    for (auto& [name, texture] : m_textures) m_renderer.DestroyTexture(texture);
}

FrameCameras SceneRenderer::CollectCameras(Engine& engine) {
    FrameCameras out;
    out.main = Camera::Main();
    if (out.main && out.main->clearFlags == Camera::Clear::Color)
        out.clearColour = Rgba(out.main->backgroundColor);
    // Without a main camera the insets are not collected either, and the clear colour keeps its
    // default.
    if (!out.main) return out;
    for (Component* c : engine.FindComponents(RecordOf<Camera>(), false)) {
        auto* camera = static_cast<Camera*>(c);
        if (camera->IsInset()) out.insets.push_back(camera);
    }
    // Lower depths come first and so are drawn first, which leaves the highest on top. The stable
    // sort keeps insets of equal depth in the order they were found, so they do not swap from
    // frame to frame because of the sort.
    std::stable_sort(out.insets.begin(), out.insets.end(),
                     [](const Camera* a, const Camera* b) { return a->depth < b->depth; });
    return out;
}

// Returns a pointer into the map, which stays valid while other entries are added; the pieces
// built in Record rely on that. A name that matches no shape gets an empty mesh, stored like the
// others.
const MeshData* SceneRenderer::PrimitiveData(const std::string& name) {
    if (auto it = m_primitiveData.find(name); it != m_primitiveData.end()) return &it->second;
    MeshData data;
    if (name == "box")
        data = MakeBox(glm::vec3(1));
    else if (name == "plane")
        data = MakePlane(glm::vec2(1), 1);
    else if (name == "sphere")
        data = MakeSphere(0.5f);
    else if (name == "cylinder")
        data = MakeCylinder(0.5f, 2.0f);
    else if (name == "capsule")
        data = MakeCapsule(0.5f, 2.0f);
    return &m_primitiveData.emplace(name, std::move(data)).first->second;
}

MeshHandle SceneRenderer::PrimitiveMesh(const std::string& name) {
    if (auto it = m_primitives.find(name); it != m_primitives.end()) return it->second;
    MeshHandle handle;
    if (auto mesh = m_renderer.CreateMesh(*PrimitiveData(name)))
        handle = mesh.Value();
    else
        Log::Error("render: primitive '" + name + "': " + mesh.Status().message);
    // Stored after a failure too, so the upload is not tried again, nor the error logged again, on
    // the next draw.
    m_primitives[name] = handle;
    return handle;
}

// Resolves, decodes and uploads on the first request, with each step leaving its reason in the
// same error. The result is stored whatever happens, and a model without parts stands for a
// failure, so callers get nullptr for it from then on.
const Model* SceneRenderer::FindModel(const std::string& name) {
    auto it = m_models.find(name);
    if (it == m_models.end()) {
        Model model;
        std::string error;
        auto path = ResolveContentFile(m_contentDir, name, error);
        auto data = path ? MediaLibrary::Shared().Model(*path, error) : nullptr;
        if (data) {
            auto uploaded = m_renderer.CreateModel(*data, name);
            if (uploaded)
                model = std::move(uploaded.Value());
            else
                error = uploaded.Status().message;
        }
        if (model.parts.empty()) Log::Error("render: model '" + name + "': " + error);
        it = m_models.emplace(name, std::move(model)).first;
    }
    return it->second.parts.empty() ? nullptr : &it->second;
}

TextureHandle SceneRenderer::FindTexture(const std::string& name) {
    // An empty name means no texture was asked for, so it is neither looked up nor logged.
    if (name.empty()) return {};
    if (auto it = m_textures.find(name); it != m_textures.end()) return it->second;
    TextureHandle handle;
    std::string error;
    auto path = ResolveContentFile(m_contentDir, name, error);
    auto image = path ? MediaLibrary::Shared().Picture(*path, error) : nullptr;
    if (image) {
        if (auto t = m_renderer.CreateTexture(*image))
            handle = t.Value();
        else
            error = t.Status().message;
    }
    if (!handle) Log::Error("render: texture '" + name + "': " + error);
    m_textures[name] = handle;
    return handle;
}

// Rebuilds the lighting from nothing each time and sets it even when no light was found, so a
// light that has gone leaves nothing behind. Point lights are all gathered if their range is above
// zero; of the other lights only the first counts.
void SceneRenderer::ApplyLight(Engine& engine) {
    SceneLighting lighting;
    bool sun = false;
    for (Component* c : engine.FindComponents(RecordOf<Light>(), false)) {
        auto* light = static_cast<Light*>(c);
        // Negative intensity counts as zero. A colour of (1, 0.5, 0) at intensity 2 becomes (2, 1,
        // 0); nothing limits it to 1 here.
        const glm::vec3 colour = glm::vec3(light->color.r, light->color.g, light->color.b) *
                                 std::max(light->intensity, 0.0f);
        if (light->kind == Light::Kind::Point) {
            if (light->range > 0)
                lighting.points.push_back({light->gameObject()->Position(), colour, light->range});
            continue;
        }
        // Goes on instead of leaving the loop, because point lights may still follow.
        if (sun) continue;
        sun = true;
        lighting.direction = light->gameObject()->Forward();
        lighting.colour = colour;
        lighting.shadows = light->shadows;
        lighting.ambient = glm::vec3(light->ambient.r, light->ambient.g, light->ambient.b);
        lighting.fog = {glm::vec3(light->fogColor.r, light->fogColor.g, light->fogColor.b),
                        light->fogStart, light->fogEnd, light->fogAmount};
    }
    m_renderer.SetLighting(lighting);
}

// Gathers pieces and emitters once, then replays them through each view. The pieces must be
// complete and passed to the batches before any drawing, as the draw loop reads the batching flags
// kept on them.
void SceneRenderer::Record(Engine& engine, const FrameCameras& cameras) {
    if (!cameras.main) return;
    ApplyLight(engine);

    m_pieces.clear();
    for (Component* c : engine.FindComponents(RecordOf<MeshRenderer>(), false)) {
        auto* mesh = static_cast<MeshRenderer*>(c);
        // The highlight is added after the clamp, so a highlighted object stands out even when its
        // own glow is already 1.
        const float glow =
            std::clamp(mesh->glow, 0.0f, 1.0f) + (MeshRenderer::IsHighlighted(*mesh->gameObject())
                                                      ? MeshRenderer::kHighlightGlow
                                                      : 0.0f);
        StaticBatches::Piece piece{mesh, mesh->gameObject()->WorldMatrix(), {}, nullptr};
        piece.material.glow = glow;
        // Only primitives get mesh data and a full material here. For a model the piece's mesh
        // stays null, which is how the draw loop tells the two apart, and the material carries
        // just the glow.
        if (MeshRenderer::IsPrimitive(mesh->mesh)) {
            piece.material.colour = Rgba(mesh->color);
            piece.material.texture = FindTexture(mesh->texture);
            piece.material.tile = mesh->tile;
            piece.mesh = PrimitiveData(mesh->mesh);
        }
        m_pieces.push_back(piece);
    }
    m_batches.Update(m_pieces);

    m_emitters.clear();
    for (Component* c : engine.FindComponents(RecordOf<ParticleEmitter>(), false)) {
        auto* emitter = static_cast<ParticleEmitter*>(c);
        if (emitter->enabled() && emitter->Alive() > 0) m_emitters.push_back(emitter);
    }

    const glm::ivec2 screen = m_renderer.ViewportSize();
    // Skipped for a screen without height, which would divide by zero.
    if (screen.y > 0) Camera::SetMainAspect(float(screen.x) / float(screen.y));
    std::vector<CameraView> views;
    // The main view comes first and the insets follow, so they land on top of it. It passes false
    // because the frame was already cleared to its background.
    views.push_back(ViewOf(*cameras.main, {0, 0, float(screen.x), float(screen.y)}, false));
    for (const Camera* inset : cameras.insets)
        views.push_back(ViewOf(*inset, ViewportRect(*inset, screen), true));

    for (const CameraView& view : views) {
        m_renderer.SetCamera(view);
        // Batches are drawn with the identity matrix, as their vertices already hold world
        // positions.
        for (const StaticBatches::Batch& b : m_batches.Batches())
            m_renderer.DrawMesh(b.mesh, glm::mat4(1.0f), b.material);
        for (const StaticBatches::Piece& p : m_pieces) {
            // This piece was drawn as part of a batch above; drawing it again would double it.
            if (p.batched) continue;
            const MeshRenderer& r = *p.renderer;
            if (p.mesh) {
                Material material = p.material;
                // A piece drawn on its own may still have its shadow in a batch, and must not cast
                // it a second time.
                material.castsShadow = !p.shadowBatched;
                m_renderer.DrawMesh(PrimitiveMesh(r.mesh), p.world, material);
            } else if (const Model* model = FindModel(r.mesh)) {
                // The renderer's colour tints the model's own materials.
                for (const ModelPart& part : model->parts) {
                    // Works on a copy, because the part is shared by all objects that use the
                    // model and a change to it would show on them too. The colours multiply, so
                    // white keeps the model's own; a tile of 0 keeps the part's; glows add up, 0.1
                    // and 0.2 giving 0.3.
                    Material material = part.material;
                    material.colour *= Rgba(r.color);
                    if (!r.texture.empty()) material.texture = FindTexture(r.texture);
                    if (r.tile > 0) material.tile = r.tile;
                    material.glow += p.material.glow;
                    // The part's transform applies first and places it within the model; the
                    // object's world matrix then places the model.
                    m_renderer.DrawMesh(part.mesh, p.world * part.transform, material);
                }
            }
        }
        for (const ParticleEmitter* emitter : m_emitters) RecordParticles(*emitter);
    }
}

void SceneRenderer::RecordParticles(const ParticleEmitter& emitter) {
    m_particles.clear();
    for (const Particle& p : emitter.Particles()) {
        ParticleQuad q;
        q.position = p.position;
        q.size = emitter.SizeOf(p);
        // Clamped before the conversion to bytes below, since casting a float outside the byte
        // range is undefined in C++.
        const glm::vec4 c = glm::clamp(Rgba(p.colour), glm::vec4(0), glm::vec4(1));
        const float alpha = c.a * emitter.OpacityOf(p);
        // Adding 0.5 rounds to the nearest step: 0.5 becomes 127.5 + 0.5 = 128, and 1 becomes
        // 255.5, cut to 255.
        for (int i = 0; i < 3; ++i) q.rgba[i] = std::uint8_t(c[i] * 255.0f + 0.5f);
        q.rgba[3] = std::uint8_t(std::clamp(alpha, 0.0f, 1.0f) * 255.0f + 0.5f);
        m_particles.push_back(q);
    }
    m_renderer.DrawParticles(m_particles, {emitter.round, emitter.additive});
}

}  // namespace ph
