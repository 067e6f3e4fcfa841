// SceneRenderer.h -- records the 3D view of the loaded scenes: cameras, mesh renderers, light.
#pragma once

#include <map>
#include <string>
#include <vector>

#include <glm/vec4.hpp>

#include "platform/present/StaticBatches.h"
#include "platform/render/Renderer.h"

namespace ph {

class Camera;
class Engine;
class MeshRenderer;
class ParticleEmitter;

// The cameras that draw this frame: the main camera (Camera::Main) over the whole screen, then
// the enabled inset cameras (a viewport smaller than the screen) by depth, on top of it.
struct FrameCameras {
    Camera* main = nullptr;
    std::vector<Camera*> insets;
    // What the frame is cleared to first: the main camera's background, black without one.
    glm::vec4 clearColour{0, 0, 0, 1};
};

// Turns scene components into renderer calls, on the main thread with the renderer's context.
//
// A primitive mesh is one shared GPU mesh of unit size scaled by the object's transform: a box of
// 1 m, a 1 x 1 m plane facing up, a sphere 1 m across, a cylinder and a capsule 1 m across and
// 2 m tall (the capsule collider's default). Models and textures are content files; the content
// check has decoded them already (MediaLibrary), so this uploads each once and keeps it until the
// renderer goes. A file that still fails here (it changed on disk) is logged once and the object
// is drawn without it. The first active Light gives the direction (its object's forward), colour
// times intensity and ambient; without one the renderer's default light is used. Each active
// particle emitter with live particles is one burst of camera-facing quads per camera.
class SceneRenderer {
public:
    SceneRenderer(Renderer& renderer, std::string contentDir);
    ~SceneRenderer();
    SceneRenderer(const SceneRenderer&) = delete;
    SceneRenderer& operator=(const SceneRenderer&) = delete;

    static FrameCameras CollectCameras(Engine& engine);
    // Records every active mesh renderer through each camera into the renderer's open frame
    // (after Renderer::BeginFrame with cameras.clearColour). Nothing 3D without a main camera.
    void Record(Engine& engine, const FrameCameras& cameras);

    // The merged meshes of the objects that never move (see StaticBatches).
    const StaticBatches& batches() const { return m_batches; }

private:
    MeshHandle PrimitiveMesh(const std::string& name);
    const MeshData* PrimitiveData(const std::string& name);
    const Model* FindModel(const std::string& name);
    TextureHandle FindTexture(const std::string& name);
    void ApplyLight(Engine& engine);
    void RecordParticles(const ParticleEmitter& emitter);

    Renderer& m_renderer;
    std::string m_contentDir;
    std::map<std::string, MeshHandle> m_primitives;
    std::map<std::string, MeshData> m_primitiveData;  // CPU copies, merged into batches
    std::map<std::string, Model> m_models;            // empty model: failed, logged once
    std::map<std::string, TextureHandle> m_textures;  // none: failed, logged once
    std::vector<const ParticleEmitter*> m_emitters;   // with live particles, this frame
    std::vector<ParticleQuad> m_particles;            // one burst's, reused
    std::vector<StaticBatches::Piece> m_pieces;       // reused every frame
    StaticBatches m_batches;
};

}  // namespace ph
