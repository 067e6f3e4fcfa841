// FrameRenderer.h -- one whole frame of the running game: the 3D view, then the interface.
#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "platform/present/SceneRenderer.h"
#include "platform/present/ScreenAds.h"
#include "platform/present/UiRenderer.h"
#include "platform/render/Renderer.h"

namespace ph {

class Engine;

// Draws the engine's loaded scenes into the renderer's back buffer (main thread, context
// current). Owns the GPU copies of what the scenes use; destroy it before the renderer.
class FrameRenderer {
public:
    // Fails when the interface fonts cannot be loaded (the status names the file).
    static RenderResult<std::unique_ptr<FrameRenderer>> Create(Renderer& renderer,
                                                               std::string contentDir);

    // BeginFrame, the cameras' meshes, the interface (laid out at the drawable size) with the
    // ads on screen (banners below panels' modal layers, a full-screen ad over everything; see
    // InsertScreenAds), then the developer overlay's lines when there are any, EndFrame. Read
    // pixels or swap afterwards.
    void Draw(Engine& engine, std::string_view overlayLines = {}, const ScreenAds* ads = nullptr);
    Renderer& renderer() { return m_renderer; }
    const SceneRenderer& scene() const { return m_scene; }

private:
    FrameRenderer(Renderer& renderer, std::string contentDir, std::unique_ptr<UiRenderer> ui);
    Renderer& m_renderer;
    SceneRenderer m_scene;
    std::unique_ptr<UiRenderer> m_ui;
};

}  // namespace ph
