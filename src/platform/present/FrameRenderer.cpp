// FrameRenderer.cpp -- the order of a frame's drawing.
#include "platform/present/FrameRenderer.h"

#include "platform/core/Engine.h"
#include "platform/present/UiDrawList.h"
#include "platform/ui/UiLayout.h"

namespace ph {

// Draws a whole frame by running the scene and interface renderers between one BeginFrame and one
// EndFrame. Create makes the interface renderer first, since that step can fail, and hands it to
// the constructor, which makes the scene renderer. Draw gathers cameras, layout and draw items
// anew on every call.
FrameRenderer::FrameRenderer(Renderer& renderer, std::string contentDir,
                             std::unique_ptr<UiRenderer> ui)
    : m_renderer(renderer), m_scene(renderer, std::move(contentDir)), m_ui(std::move(ui)) {}

RenderResult<std::unique_ptr<FrameRenderer>> FrameRenderer::Create(Renderer& renderer,
                                                                   std::string contentDir) {
    // Has to run before contentDir is moved from below.
    auto ui = UiRenderer::Create(renderer, contentDir);
    if (!ui) return ui.Status();
    return std::unique_ptr<FrameRenderer>(
        new FrameRenderer(renderer, std::move(contentDir), std::move(ui.Value())));
}

void FrameRenderer::Draw(Engine& engine, std::string_view overlayLines, const ScreenAds* ads) {
    // Collected ahead of BeginFrame, which needs their clear colour.
    FrameCameras cameras = SceneRenderer::CollectCameras(engine);
    m_renderer.BeginFrame(cameras.clearColour);
    m_scene.Record(engine, cameras);
    const Vec2 screen(m_renderer.ViewportSize());
    auto elements = UiLayout::Collect(engine, screen);
    std::vector<UiDrawItem> items = BuildUiDrawList(elements, screen, engine.clock().unscaledTime);
    if (ads) InsertScreenAds(items, *ads, screen);
    m_ui->Record(items);
    if (!overlayLines.empty()) m_ui->RecordOverlay(overlayLines);
    m_renderer.EndFrame();
}

}  // namespace ph
