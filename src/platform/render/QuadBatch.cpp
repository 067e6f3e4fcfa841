// QuadBatch.cpp -- rectangle and glyph quads, fills, rotation, clipping and batch grouping.
#include "platform/render/QuadBatch.h"

#include <algorithm>
#include <cmath>

#include <glm/common.hpp>

#include "platform/render/FontAtlas.h"
#include "platform/render/TextLayout.h"

namespace ph {
namespace {

// Turns styled rectangles and laid-out glyphs into four-vertex quads and groups them into runs for
// drawing. AddRect and AddText work out positions, UVs and shade, then hand each quad to AddQuad,
// which alone culls, picks or opens a batch and appends vertices. A batch refers to its quads by
// index into the shared vertex list, so both lists must grow together. The current clip applies
// from SetClip until the next SetClip or Clear.
constexpr float kDegToRad = 3.14159265358979323846f / 180.0f;

// Adding 0.5 before the truncating cast rounds to nearest: 0.5 gives 128, and 1.0 gives 255.5,
// which truncates to 255.
glm::u8vec4 ToBytes(glm::vec4 c) {
    glm::vec4 v = glm::clamp(c, 0.0f, 1.0f) * 255.0f + 0.5f;
    return glm::u8vec4(v);
}

bool SameClip(const std::optional<PixelRect>& a, const std::optional<PixelRect>& b) {
    return a.has_value() == b.has_value() && (!a || *a == *b);
}

}  // namespace

void QuadBatch::Clear() {
    m_vertices.clear();
    m_batches.clear();
    m_clip.reset();
}

// Opens no batch itself: AddQuad compares clips when the next quad survives culling, so a clip set
// and restored with nothing drawn between costs no batch.
void QuadBatch::SetClip(std::optional<PixelRect> clip) {
    m_clip = clip;
}

void QuadBatch::AddQuad(const QuadVertex (&corners)[4], std::uint32_t key) {
    if (m_clip) {
        // Culling uses the bounding box, so a rotated quad may be kept although only its box meets
        // the clip. Kept quads are not cut here; the batch carries the clip as its scissor.
        glm::vec2 lo = corners[0].positionPx, hi = lo;
        for (const QuadVertex& v : corners) {
            lo = glm::min(lo, v.positionPx);
            hi = glm::max(hi, v.positionPx);
        }
        if (m_clip->Empty() || hi.x <= m_clip->x || hi.y <= m_clip->y || lo.x >= m_clip->Right() ||
            lo.y >= m_clip->Bottom()) {
            return;
        }
    }
    const bool radial = corners[0].radialFill >= 0.0f;
    const bool solid = corners[0].shade == float(QuadShade::Solid) && key == 0 && !radial;
    // The quad's area (twice the triangles' areas, both signs of winding alike).
    float area = 0.0f;
    for (int i = 0; i < 4; ++i) {
        const glm::vec2 a = corners[i].positionPx, b = corners[(i + 1) % 4].positionPx;
        area += a.x * b.y - b.x * a.y;
    }
    const bool large = solid && std::abs(area) * 0.5f >= kSolidRunAreaPx;
    // Small solid quads fit any open batch with the same clip and radial state. For example, small
    // solid, key 7, small solid, key 9 gives two batches, the second starting at key 9. A solid
    // run instead closes at the first quad that is not solid.
    const bool needNew =
        m_batches.empty() || !SameClip(m_batches.back().clip, m_clip) ||
        m_batches.back().radial != radial ||
        (key != 0 && m_batches.back().texture != 0 && m_batches.back().texture != key) ||
        (large && !m_batches.back().solidRun) || (m_batches.back().solidRun && !solid);
    if (needNew) {
        // QuadCount() is read before the vertices go in, so it is this quad's own index.
        m_batches.push_back({key, m_clip, QuadCount(), 0, radial, 0, large});
    } else if (key != 0) {
        // A batch that has held only solid quads takes the first texture key that arrives.
        m_batches.back().texture = key;
    }
    m_vertices.insert(m_vertices.end(), std::begin(corners), std::end(corners));
    ++m_batches.back().quadCount;
    m_batches.back().shades |= std::uint8_t(1u << unsigned(corners[0].shade));
}

void QuadBatch::AddRect(const PixelRect& rect, glm::vec4 colour, const RectStyle& style,
                        std::uint32_t key) {
    if (rect.Empty() || colour.a <= 0.0f) return;
    const float amount = std::clamp(style.fillAmount, 0.0f, 1.0f);
    glm::vec2 l0(0.0f), l1(1.0f);  // the drawn part of the rectangle, 0..1 across it
    float radial = -1.0f;
    switch (style.fill) {
        case FillMode::None: break;
        case FillMode::Horizontal:
            if (amount <= 0.0f) return;
            if (style.fillReversed)
                l0.x = 1.0f - amount;
            else
                l1.x = amount;
            break;
        case FillMode::Vertical:
            if (amount <= 0.0f) return;
            if (style.fillReversed)
                l1.y = amount;
            else
                l0.y = 1.0f - amount;
            break;
        case FillMode::Radial360:
            if (amount <= 0.0f) return;
            // A full circle keeps radial at -1 and so needs no radial batch. A reversed quarter is
            // stored as 2.25.
            if (amount < 1.0f) radial = style.fillReversed ? 2.0f + amount : amount;
            break;
    }
    const glm::vec2 origin(rect.x, rect.y), size(rect.width, rect.height);
    // The pivot is the centre of the whole rectangle, not of the filled part, so a rotated bar
    // stays in place as its amount changes.
    const glm::vec2 centre = origin + size * 0.5f;
    const glm::vec2 uv0(style.uvRect.x, style.uvRect.y), uv1(style.uvRect.z, style.uvRect.w);
    const float angle = style.rotationDeg * kDegToRad;
    const float c = std::cos(angle), s = std::sin(angle);
    const glm::u8vec4 bytes = ToBytes(colour);
    const float shade = float(key != 0 ? QuadShade::Texture : QuadShade::Solid);
    const glm::vec2 locals[4] = {{l0.x, l0.y}, {l1.x, l0.y}, {l1.x, l1.y}, {l0.x, l1.y}};
    QuadVertex q[4];
    for (int i = 0; i < 4; ++i) {
        glm::vec2 p = origin + locals[i] * size;
        if (angle != 0.0f) {
            glm::vec2 d = p - centre;
            p = centre + glm::vec2(d.x * c - d.y * s, d.x * s + d.y * c);  // clockwise, y down
        }
        // UVs follow the drawn part, so a bar filled to 0.25 shows the left quarter of uvRect
        // instead of squeezing all of it in.
        q[i] = {p, glm::mix(uv0, uv1, locals[i]), locals[i], bytes, shade, radial};
    }
    AddQuad(q, key);
}

void QuadBatch::AddText(FontAtlas& font, const TextLayout& layout, glm::vec2 originPx,
                        glm::vec4 colour, std::uint32_t key) {
    if (colour.a <= 0.0f || layout.pixelSize <= 0.0f) return;
    // Scales baked glyph metrics to the layout's size: baked at 48 and laid out at 24, k is 0.5
    // and a 30-pixel glyph spans 15. Pen positions are added unscaled.
    const float k = layout.pixelSize / font.BakePixelSize();
    const glm::u8vec4 bytes = ToBytes(colour);
    const float shade = float(QuadShade::Glyph);
    for (const TextLayoutGlyph& g : layout.glyphs) {
        if (g.codepoint == U' ' || g.codepoint == U'\t') continue;
        const BakedGlyph* baked = font.Bake(g.glyph);
        if (baked == nullptr || baked->width == 0) continue;
        const glm::vec2 p0 = originPx + g.penPx + glm::vec2(baked->offsetX, baked->offsetY) * k;
        const glm::vec2 p1 = p0 + glm::vec2(float(baked->width), float(baked->height)) * k;
        const glm::vec2 t0(float(baked->atlasX), float(baked->atlasY));
        const glm::vec2 t1 = t0 + glm::vec2(float(baked->width), float(baked->height));
        QuadVertex q[4] = {
            {{p0.x, p0.y}, {t0.x, t0.y}, {0, 0}, bytes, shade, -1.0f},
            {{p1.x, p0.y}, {t1.x, t0.y}, {1, 0}, bytes, shade, -1.0f},
            {{p1.x, p1.y}, {t1.x, t1.y}, {1, 1}, bytes, shade, -1.0f},
            {{p0.x, p1.y}, {t0.x, t1.y}, {0, 1}, bytes, shade, -1.0f},
        };
        AddQuad(q, key);
    }
}

void QuadBatch::ForgetTexture(std::uint32_t key) {
    // Key 0 marks batches without a texture, so it must not match here.
    if (key == 0) return;
    for (QuadBatchRange& b : m_batches) {
        if (b.texture != key) continue;
        b.texture = 0;
        for (std::uint32_t q = b.firstQuad; q < b.firstQuad + b.quadCount; ++q) {
            for (std::uint32_t v = q * 4; v < q * 4 + 4; ++v) {
                // Zero alpha hides the glyph while its vertices stay, which keeps every batch's
                // firstQuad and quadCount correct.
                if (m_vertices[v].shade == float(QuadShade::Glyph)) m_vertices[v].colour.a = 0;
            }
        }
    }
}

}  // namespace ph
