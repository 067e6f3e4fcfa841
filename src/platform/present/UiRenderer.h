// UiRenderer.h -- draws the interface's draw list through the renderer: pictures, text, caret.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/present/UiDrawList.h"
#include "platform/render/Renderer.h"

namespace ph {

// Executes UiDrawItems in order, on the main thread with the renderer's context. Owns the two
// interface fonts (DejaVu Sans and DejaVu Sans Bold), the stick's disc texture and the sprite
// textures, uploaded from MediaLibrary on first use and kept until it goes (destroy it before
// the renderer). A picture that cannot be used is logged once and its rectangle drawn in plain
// colour.
class UiRenderer {
public:
    // Loads the fonts; fails (naming the font file) when either cannot be read.
    static RenderResult<std::unique_ptr<UiRenderer>> Create(Renderer& renderer,
                                                            std::string contentDir);
    ~UiRenderer();
    UiRenderer(const UiRenderer&) = delete;
    UiRenderer& operator=(const UiRenderer&) = delete;

    // Records the draws into the renderer's open frame.
    void Record(const std::vector<UiDrawItem>& items);
    // Records lines of text (separated by '\n') on a dark panel at the top-left, over everything
    // else: the developer overlay.
    void RecordOverlay(std::string_view lines);

private:
    UiRenderer(Renderer& renderer, std::string contentDir);
    TextureHandle Sprite(std::string_view name);
    void DrawRect(const UiDrawItem& item);
    void DrawCaret(const UiDrawItem& item);

    Renderer& m_renderer;
    std::string m_contentDir;
    FontHandle m_regular, m_bold;
    TextureHandle m_disc;
    std::map<std::string, TextureHandle, std::less<>> m_sprites;  // none: failed, logged once
};

}  // namespace ph
