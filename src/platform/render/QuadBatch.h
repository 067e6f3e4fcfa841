// QuadBatch.h -- builds the 2D pass on the CPU: rectangles and glyphs as batched textured quads.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include <glm/gtc/type_precision.hpp>
#include <glm/vec2.hpp>
#include <glm/vec4.hpp>

#include "platform/render/PixelRect.h"
#include "platform/render/RectStyle.h"

namespace ph {

class FontAtlas;
struct TextLayout;

// How the 2D shader colours a quad.
enum class QuadShade : std::uint8_t {
    Solid = 0,    // vertex colour only; samples nothing
    Texture = 1,  // vertex colour x RGBA texture
    Glyph = 2,    // vertex colour with coverage from a signed distance field atlas
};

// One 2D vertex, as uploaded. 36 bytes.
struct QuadVertex {
    glm::vec2 positionPx;  // drawable pixels, origin top-left
    glm::vec2 uv;          // normalised for Texture; atlas texels for Glyph (the atlas may grow)
    glm::vec2 local;       // 0..1 across the rectangle, for the radial fill
    glm::u8vec4 colour;    // straight-alpha RGBA
    float shade;           // a QuadShade
    float radialFill;      // < 0: no radial fill; 0..1 clockwise; 2..3 anticlockwise (minus 2)
};

// A run of quads drawn with one call: same texture, same clip, and all radial fills or none.
struct QuadBatchRange {
    std::uint32_t texture = 0;      // caller's texture key; 0 when only solid quads so far
    std::optional<PixelRect> clip;  // scissor, drawable pixels
    std::uint32_t firstQuad = 0;
    std::uint32_t quadCount = 0;
    bool radial = false;      // drawn with the radial-fill shader
    std::uint8_t shades = 0;  // bit (1 << QuadShade) of each shade the run holds
    bool solidRun = false;    // opened by a large solid quad; takes solid quads only
};

// Collects quads in draw order and groups consecutive quads that can share a draw call. Solid
// quads join whatever batch is open, so solid panels between textured ones do not split batches;
// radial fills need their own shader, so a change to or from them starts a batch. A solid quad of
// kSolidRunAreaPx or more (a full-screen dim, a panel) opens a run of solid quads of its own:
// drawn with a shader that samples nothing, its many pixels cost software GL far less than one
// more draw call.
// Texture keys are opaque to the batch (the renderer uses GL texture names); 0 means none.
class QuadBatch {
public:
    static constexpr float kSolidRunAreaPx = 256.0f * 256.0f;

    // Empties the batch for a new frame and removes the clip.
    void Clear();
    // Clips the quads added from now on (nullopt: no clip). Quads wholly outside are dropped.
    void SetClip(std::optional<PixelRect> clip);

    // A rectangle with a style; textureKey is the resolved style.texture (0: solid).
    void AddRect(const PixelRect& rect, glm::vec4 colour, const RectStyle& style,
                 std::uint32_t textureKey);
    // The glyphs of a layout placed with its box at originPx. Bakes missing glyphs into the
    // atlas, so the atlas may need re-uploading afterwards.
    void AddText(FontAtlas& font, const TextLayout& layout, glm::vec2 originPx, glm::vec4 colour,
                 std::uint32_t atlasKey);
    // Four vertices in order top-left, top-right, bottom-right, bottom-left.
    void AddQuad(const QuadVertex (&corners)[4], std::uint32_t textureKey);
    // For a texture destroyed after its quads were added: their batches lose it (textured quads
    // draw in plain colour) and glyphs drawn from it are hidden.
    void ForgetTexture(std::uint32_t textureKey);

    const std::vector<QuadVertex>& Vertices() const { return m_vertices; }    // four per quad
    const std::vector<QuadBatchRange>& Batches() const { return m_batches; }  // in draw order
    std::uint32_t QuadCount() const { return std::uint32_t(m_vertices.size() / 4); }

private:
    std::vector<QuadVertex> m_vertices;
    std::vector<QuadBatchRange> m_batches;
    std::optional<PixelRect> m_clip;
};

}  // namespace ph
