// FontAtlas.cpp -- TrueType parsing, metrics and on-demand signed distance field glyph baking.
#include "platform/render/FontAtlas.h"

#include <algorithm>
#include <fstream>
#include <iterator>
#include <unordered_map>

#include <stb_truetype.h>

#include "platform/core/Log.h"

namespace ph {
namespace {

// stb_truetype trusts the file it parses, so fonts are shipped content only; this cap just keeps
// a wrong path (a video, say) from being read whole.
constexpr std::size_t kMaxFontFileBytes = 64u << 20;
constexpr int kGlyphGapPx = 1;  // empty texels between glyphs so filtering never bleeds

}  // namespace

// Everything behind the atlas: the parsed font, which stays fixed after FromBytes, and the baking
// state, which Bake, Place and Grow change.
struct FontAtlas::Impl {
    std::string name;
    FontAtlasOptions options;
    std::vector<std::uint8_t> bytes;  // must outlive `info`, which points into it
    stbtt_fontinfo info{};
    float unitsPerEm = 1.0f;                   // font units per em
    int ascent = 0, descent = 0, lineGap = 0;  // font units
    std::vector<std::int16_t> advances;        // font units, by glyph index

    // Keyed by glyph index. Glyphs with no shape or no room are entered too, with width 0, so they
    // are not tried again. Rehashing an unordered_map does not move its elements, so pointers
    // returned by Bake stay valid as more glyphs arrive.
    std::unordered_map<int, BakedGlyph> baked;
    std::vector<std::uint8_t> pixels;
    int atlasHeight = 0;
    // The open shelf: the next free x, its top row, and the height of its tallest glyph so far
    // including the gap.
    int shelfX = 0, shelfY = 0, shelfHeight = 0;
    std::uint32_t revision = 1;
    bool warnedFull = false;

    float Scale(float pixelSize) const { return pixelSize / unitsPerEm; }
    bool Place(int w, int h, int& x, int& y);
    void Grow();
};

// Packs glyphs left to right on shelves, opening a new shelf when the row is full and growing the
// atlas when the shelf passes its bottom. Returns false, leaving x and y unset, when the glyph is
// too wide or the height limit is reached.
bool FontAtlas::Impl::Place(int w, int h, int& x, int& y) {
    const int width = options.atlasWidthPx;
    if (w + kGlyphGapPx > width) return false;
    // With a 1024 wide atlas and shelfX at 1000, a glyph 30 wide would end at 1031, so it starts a
    // new shelf below the tallest glyph of this one.
    if (shelfX + w + kGlyphGapPx > width) {
        shelfY += shelfHeight;
        shelfX = 0;
        shelfHeight = 0;
    }
    while (shelfY + h + kGlyphGapPx > atlasHeight) {
        // Height only ever doubles, so a limit that is not the starting height times a power of
        // two is never quite reached: from 128 with a limit of 1000 it stops at 512.
        if (atlasHeight * 2 > options.maxAtlasHeightPx) return false;
        Grow();
    }
    x = shelfX + kGlyphGapPx;
    y = shelfY + kGlyphGapPx;
    shelfX += w + kGlyphGapPx;
    shelfHeight = std::max(shelfHeight, h + kGlyphGapPx);
    return true;
}

void FontAtlas::Impl::Grow() {
    atlasHeight *= 2;
    // The width never changes, so appending zeroed rows keeps every baked glyph at its old texel
    // position. The buffer itself may move.
    pixels.resize(std::size_t(options.atlasWidthPx) * std::size_t(atlasHeight), 0);
    ++revision;
}

FontAtlas::FontAtlas(std::unique_ptr<Impl> impl) : m_impl(std::move(impl)) {}
FontAtlas::~FontAtlas() = default;

RenderResult<std::shared_ptr<FontAtlas>> FontAtlas::Load(const std::string& path,
                                                         const FontAtlasOptions& options) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        return RenderStatus::Fail(RenderError::FileNotFound,
                                  "font file '" + path + "' cannot be opened");
    }
    in.seekg(0, std::ios::end);
    const auto size = std::streamoff(in.tellg());
    // A failed tellg gives -1, so this also stops a stream whose size cannot be found before the
    // value is used for an allocation.
    if (size <= 0 || std::size_t(size) > kMaxFontFileBytes) {
        return RenderStatus::Fail(RenderError::BadFile,
                                  "font file '" + path + "' is empty or too large");
    }
    in.seekg(0, std::ios::beg);
    std::vector<std::uint8_t> bytes(static_cast<std::size_t>(size));
    if (!in.read(reinterpret_cast<char*>(bytes.data()), size)) {
        return RenderStatus::Fail(RenderError::BadFile, "font file '" + path + "' cannot be read");
    }
    return FromBytes(std::move(bytes), path, options);
}

RenderResult<std::shared_ptr<FontAtlas>> FontAtlas::FromBytes(std::vector<std::uint8_t> bytes,
                                                              const std::string& name,
                                                              const FontAtlasOptions& options) {
    auto impl = std::make_unique<Impl>();
    impl->name = name;
    impl->options = options;
    // Clamping comes before any use of the options: the padding is later a divisor and the atlas
    // sizes decide allocations.
    impl->options.bakePixelSize = std::clamp(options.bakePixelSize, 8.0f, 256.0f);
    impl->options.sdfPaddingPx = std::clamp(options.sdfPaddingPx, 1, 32);
    impl->options.atlasWidthPx = std::clamp(options.atlasWidthPx, 64, 8192);
    impl->options.maxAtlasHeightPx = std::clamp(options.maxAtlasHeightPx, 64, 8192);
    // The bytes must reach their final home before stbtt_InitFont, which keeps a pointer to them.
    // Moving the unique_ptr later leaves them where they are.
    impl->bytes = std::move(bytes);

    // The offset lookup reads the header without knowing the buffer's length, so anything under 12
    // bytes is turned down unread.
    const int offset =
        impl->bytes.size() < 12 ? -1 : stbtt_GetFontOffsetForIndex(impl->bytes.data(), 0);
    if (offset < 0 || !stbtt_InitFont(&impl->info, impl->bytes.data(), offset)) {
        return RenderStatus::Fail(RenderError::BadFile,
                                  "font file '" + name + "' is not a TrueType font");
    }
    // The em size comes from the head table; the scale helper gives pixels per unit for 1 px.
    impl->unitsPerEm = 1.0f / stbtt_ScaleForMappingEmToPixels(&impl->info, 1.0f);
    stbtt_GetFontVMetrics(&impl->info, &impl->ascent, &impl->descent, &impl->lineGap);
    // Advances are copied out once so that layout can read them from an array instead of parsing
    // the font's tables for every character.
    impl->advances.resize(std::size_t(std::max(impl->info.numGlyphs, 0)));
    for (int g = 0; g < impl->info.numGlyphs; ++g) {
        int advance = 0, lsb = 0;
        stbtt_GetGlyphHMetrics(&impl->info, g, &advance, &lsb);
        impl->advances[std::size_t(g)] = std::int16_t(std::clamp(advance, -32768, 32767));
    }
    impl->atlasHeight = std::min(128, impl->options.maxAtlasHeightPx);
    impl->pixels.assign(std::size_t(impl->options.atlasWidthPx) * std::size_t(impl->atlasHeight),
                        0);
    return std::shared_ptr<FontAtlas>(new FontAtlas(std::move(impl)));
}

const std::string& FontAtlas::Name() const {
    return m_impl->name;
}

float FontAtlas::AscentPx(float px) const {
    return float(m_impl->ascent) * m_impl->Scale(px);
}
float FontAtlas::DescentPx(float px) const {
    return float(m_impl->descent) * m_impl->Scale(px);
}
float FontAtlas::LineHeightPx(float px) const {
    return float(m_impl->ascent - m_impl->descent + m_impl->lineGap) * m_impl->Scale(px);
}

int FontAtlas::GlyphIndex(char32_t cp) const {
    if (cp > 0x10FFFF) return 0;
    return stbtt_FindGlyphIndex(&m_impl->info, int(cp));
}

float FontAtlas::AdvancePx(int glyph, float px) const {
    if (glyph < 0 || std::size_t(glyph) >= m_impl->advances.size()) return 0.0f;
    // Font units become pixels through the em size: with 2048 units per em, an advance of 1024 at
    // 16 px is 8 px.
    return float(m_impl->advances[std::size_t(glyph)]) * m_impl->Scale(px);
}

float FontAtlas::KerningPx(int left, int right, float px) const {
    if (left < 0 || right < 0 || left >= m_impl->info.numGlyphs ||
        right >= m_impl->info.numGlyphs) {
        return 0.0f;
    }
    return float(stbtt_GetGlyphKernAdvance(&m_impl->info, left, right)) * m_impl->Scale(px);
}

const BakedGlyph* FontAtlas::Bake(int glyph) {
    Impl& s = *m_impl;
    if (glyph < 0 || glyph >= s.info.numGlyphs) return nullptr;
    if (auto it = s.baked.find(glyph); it != s.baked.end()) return &it->second;

    BakedGlyph out;
    const float scale = s.Scale(s.options.bakePixelSize);
    const int pad = s.options.sdfPaddingPx;
    int w = 0, h = 0, xoff = 0, yoff = 0;
    // The outline is stored as 128 and the value falls to 0 over the padding distance. With
    // padding 4 each baked pixel is 32 steps, so 2 pixels outside is 64 and 2 inside is 192.
    unsigned char* sdf = stbtt_GetGlyphSDF(&s.info, scale, glyph, pad, 128, 128.0f / float(pad), &w,
                                           &h, &xoff, &yoff);
    if (sdf != nullptr && w > 0 && h > 0) {
        int x = 0, y = 0;
        if (s.Place(w, h, x, y)) {
            for (int row = 0; row < h; ++row) {
                // The row offset is worked out after Place, which may have grown the atlas and
                // reallocated the pixels.
                std::copy_n(
                    sdf + std::size_t(row) * std::size_t(w), std::size_t(w),
                    s.pixels.begin() + std::ptrdiff_t((y + row) * s.options.atlasWidthPx + x));
            }
            out = {x, y, w, h, float(xoff), float(yoff)};
            ++s.revision;
        } else if (!s.warnedFull) {
            s.warnedFull = true;
            Log::Warning("font '" + s.name +
                         "': glyph atlas is full; further new glyphs are not drawn");
        }
    }
    if (sdf != nullptr) stbtt_FreeSDF(sdf, nullptr);
    // Reached on failure as well: `out` then still has width 0, and caching it keeps the costly
    // distance field from being computed again.
    return &s.baked.emplace(glyph, out).first->second;
}

int FontAtlas::BakeRange(char32_t first, char32_t last) {
    int count = 0;
    // The second bound also ends the loop when `last` is the largest char32_t, which cp could
    // never exceed.
    for (char32_t cp = first; cp <= last && cp <= 0x10FFFF; ++cp) {
        int g = GlyphIndex(cp);
        // Skips code points the font lacks, and those sharing a glyph that is already baked, so
        // the count is of new glyphs rather than characters.
        if (g == 0 || m_impl->baked.count(g) != 0) continue;
        Bake(g);
        ++count;
    }
    return count;
}

int FontAtlas::AtlasWidth() const {
    return m_impl->options.atlasWidthPx;
}
int FontAtlas::AtlasHeight() const {
    return m_impl->atlasHeight;
}
const std::vector<std::uint8_t>& FontAtlas::AtlasPixels() const {
    return m_impl->pixels;
}
std::uint32_t FontAtlas::Revision() const {
    return m_impl->revision;
}
int FontAtlas::BakedGlyphCount() const {
    return int(m_impl->baked.size());
}
float FontAtlas::BakePixelSize() const {
    return m_impl->options.bakePixelSize;
}
int FontAtlas::SdfPaddingPx() const {
    return m_impl->options.sdfPaddingPx;
}

}  // namespace ph
