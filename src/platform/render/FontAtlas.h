// FontAtlas.h -- a TrueType font on the CPU: metrics for layout, and a glyph atlas baked on demand.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/render/RenderStatus.h"

namespace ph {

// The interface fonts, installed by fonts-dejavu-core.
inline constexpr const char* kDefaultFontPath = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
inline constexpr const char* kDefaultBoldFontPath =
    "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";

// How glyphs are baked. Glyphs are stored as signed distance fields at one size and scaled when
// drawn, so one atlas serves every text size.
struct FontAtlasOptions {
    float bakePixelSize = 32.0f;  // em size glyphs are baked at, pixels
    int sdfPaddingPx = 4;         // distance-field spread around each glyph, baked pixels
    int atlasWidthPx = 1024;      // the atlas grows downwards, doubling its height
    int maxAtlasHeightPx = 4096;  // glyphs that no longer fit are drawn as nothing (logged once)
};

// Where a baked glyph sits in the atlas and where its bitmap goes relative to the pen.
struct BakedGlyph {
    int atlasX = 0, atlasY = 0;      // top-left texel in the atlas
    int width = 0, height = 0;       // texels; 0 for glyphs with no shape (space)
    float offsetX = 0, offsetY = 0;  // bitmap top-left relative to the pen on the baseline,
                                     // baked pixels, y down
};

// One font file, its metrics and its glyph atlas (one 8-bit channel, rows top first).
//
// Metrics, glyph lookup and kerning are const and safe to call from any thread; they are what
// layout, measuring and hit testing use, and need no GL. Baking writes the atlas and is for one
// thread at a time (the render thread). Pixel sizes are em sizes: the height of the font's
// design square in pixels.
class FontAtlas {
public:
    // Reads and parses a TrueType file. FileNotFound or BadFile, naming the file, on failure.
    static RenderResult<std::shared_ptr<FontAtlas>> Load(const std::string& path,
                                                         const FontAtlasOptions& options = {});
    // Parses a font already in memory; `name` is used in messages.
    static RenderResult<std::shared_ptr<FontAtlas>> FromBytes(std::vector<std::uint8_t> bytes,
                                                              const std::string& name,
                                                              const FontAtlasOptions& options = {});
    ~FontAtlas();
    FontAtlas(const FontAtlas&) = delete;
    FontAtlas& operator=(const FontAtlas&) = delete;

    const std::string& Name() const;  // the path or name it was loaded from

    float AscentPx(float pixelSize) const;      // baseline to the top of the tallest glyph
    float DescentPx(float pixelSize) const;     // baseline to the bottom, negative
    float LineHeightPx(float pixelSize) const;  // ascent - descent + line gap

    // The font's glyph for a code point; 0 (the font's "missing" glyph) when it has none.
    int GlyphIndex(char32_t codepoint) const;
    bool HasGlyph(char32_t codepoint) const { return GlyphIndex(codepoint) != 0; }
    float AdvancePx(int glyph, float pixelSize) const;                      // pen advance, pixels
    float KerningPx(int leftGlyph, int rightGlyph, float pixelSize) const;  // usually <= 0

    // Bakes a glyph if needed and returns where it is; nullptr for a glyph index the font does
    // not have. A glyph that no longer fits in the atlas comes back with width 0. Invalidates
    // earlier atlas pixel pointers when it grows the atlas. [Render thread only]
    const BakedGlyph* Bake(int glyph);
    // Bakes every glyph of the code point range (for warming up a known alphabet); returns how
    // many new glyphs were baked. [Render thread only]
    int BakeRange(char32_t first, char32_t last);

    int AtlasWidth() const;
    int AtlasHeight() const;
    const std::vector<std::uint8_t>& AtlasPixels() const;  // AtlasWidth * AtlasHeight bytes
    // Changes every time the atlas pixels or size change; the renderer re-uploads on change.
    std::uint32_t Revision() const;
    // How many glyphs are baked so far.
    int BakedGlyphCount() const;

    float BakePixelSize() const;
    int SdfPaddingPx() const;

private:
    struct Impl;
    explicit FontAtlas(std::unique_ptr<Impl> impl);
    std::unique_ptr<Impl> m_impl;
};

}  // namespace ph
