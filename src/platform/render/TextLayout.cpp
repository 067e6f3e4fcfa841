// TextLayout.cpp -- greedy line breaking at spaces and hyphens, alignment and caret queries.
#include "platform/render/TextLayout.h"

#include <algorithm>
#include <cmath>

#include "platform/render/FontAtlas.h"
#include "platform/render/Utf8.h"

namespace ph {
namespace {

// Turns UTF-8 text into glyphs placed in a box and answers caret queries on the result. LayoutText
// decodes the text into items, BreakLines cuts those into ranges, and a second pass places each
// range's glyphs, shifting a line into alignment once its width is known. Both passes have to
// agree on advances and kerning, or lines would be cut at one width and drawn at another. HitTest
// and CaretPosition work from the finished lines and glyphs alone, with byte offsets into the text
// as the common currency.
struct Item {
    int glyph;
    char32_t cp;
    std::uint32_t offset;
    std::uint32_t length;
};

// For "ab\ncd" the ranges are items 0 to 2 and 3 to 5, with byte 2, the newline, in neither. A
// wrapped line instead ends at the very byte where the next one begins, and CaretPosition tells
// the two cases apart by that gap.
struct LineRange {
    std::size_t begin, end;  // item indices, end excluded; the line break item is not inside
    std::uint32_t byteBegin, byteEnd;
};

bool IsSpace(char32_t cp) {
    return cp == U' ' || cp == U'\t';
}
bool IsNewline(char32_t cp) {
    return cp == U'\n';
}
// Carriage returns stay in the item list but are skipped when measuring and placing, so text with
// CRLF line ends lays out like text with LF alone.
bool IsInvisible(char32_t cp) {
    return cp == U'\r';
}

std::vector<Item> DecodeItems(const FontAtlas& font, std::string_view text) {
    std::vector<Item> items;
    // Each decoded code point uses at least one byte, so the byte count is an upper bound on the
    // items.
    items.reserve(text.size());
    const int spaceGlyph = font.GlyphIndex(U' ');
    for (std::size_t i = 0; i < text.size();) {
        Utf8Char c = DecodeUtf8(text, i);
        int glyph = c.codepoint == U'\t' ? spaceGlyph : font.GlyphIndex(c.codepoint);
        items.push_back({glyph, c.codepoint, std::uint32_t(i), std::uint32_t(c.length)});
        i += c.length;
    }
    return items;
}

// Splits items into lines: at every line break, and when wrapping, before the first glyph that
// would cross maxWidth, going back to the last space or hyphen on the line if there is one.
// Spaces hang past the edge rather than starting a new line.
std::vector<LineRange> BreakLines(const FontAtlas& font, const std::vector<Item>& items,
                                  std::uint32_t textSize, float px, float maxWidth, bool wrap) {
    std::vector<LineRange> lines;
    // A line can start one past the last item, as after a final newline; there is no item to ask
    // then, so the text size stands in.
    auto byteAt = [&](std::size_t i) { return i < items.size() ? items[i].offset : textSize; };
    std::size_t lineStart = 0, lastBreak = 0, i = 0;
    float x = 0.0f;
    int prevGlyph = -1;
    while (i < items.size()) {
        const Item& it = items[i];
        if (IsNewline(it.cp)) {
            lines.push_back({lineStart, i, byteAt(lineStart), it.offset});
            // The newline belongs to no line. For "a\n" this sets lineStart to 2, and the push
            // after the loop adds an empty second line for the caret to stand on.
            lineStart = lastBreak = ++i;
            x = 0.0f;
            prevGlyph = -1;
            continue;
        }
        if (IsInvisible(it.cp)) {
            ++i;
            continue;
        }
        float advance = font.AdvancePx(it.glyph, px);
        if (prevGlyph >= 0) advance += font.KerningPx(prevGlyph, it.glyph, px);
        // The i > lineStart test gives each line at least one item, so a box narrower than a
        // single glyph still makes progress instead of looping forever.
        if (wrap && !IsSpace(it.cp) && i > lineStart && x + advance > maxWidth) {
            // With advances of 10, no kerning and a width of 40, "ab cd" overflows at d (40 + 10).
            // The last break is item 3, so the first line is "ab " and c is measured again on the
            // second. With no break on the line, the word is cut at the overflowing glyph.
            std::size_t end = lastBreak > lineStart ? lastBreak : i;
            lines.push_back({lineStart, end, byteAt(lineStart), byteAt(end)});
            lineStart = lastBreak = i = end;
            x = 0.0f;
            prevGlyph = -1;
            continue;
        }
        x += advance;
        prevGlyph = it.glyph;
        // The break lies after the space or hyphen, so that character stays on the line it ends.
        if (IsSpace(it.cp) || it.cp == U'-') lastBreak = i + 1;
        ++i;
    }
    lines.push_back({lineStart, items.size(), byteAt(lineStart), textSize});
    return lines;
}

// The mode is the integer value of either alignment enum, which both run start, centre, end.
// Centring rounds down to a whole pixel: a box of 101 and content of 50 give 25. Content larger
// than the box gives a negative offset, so it overflows both sides when centred.
float AlignOffset(float box, float content, int mode) {
    if (mode == 1) return std::floor((box - content) * 0.5f);
    if (mode == 2) return box - content;
    return 0.0f;
}

}  // namespace

TextLayout LayoutText(const FontAtlas& font, std::string_view utf8, glm::vec2 boxSizePx,
                      const TextLayoutOptions& options) {
    TextLayout layout;
    const float px = std::max(options.pixelSize, 0.0f);
    layout.pixelSize = px;
    layout.lineHeightPx = font.LineHeightPx(px) * std::max(options.lineSpacing, 0.0f);
    const bool wrap = options.wrap && boxSizePx.x > 0.0f;
    const std::vector<Item> items = DecodeItems(font, utf8);
    const std::vector<LineRange> ranges =
        BreakLines(font, items, std::uint32_t(utf8.size()), px, boxSizePx.x, wrap);

    const float totalHeight = layout.lineHeightPx * float(ranges.size());
    const float top = AlignOffset(boxSizePx.y, totalHeight, int(options.verticalAlign));
    const float ascent = font.AscentPx(px);
    for (std::size_t li = 0; li < ranges.size(); ++li) {
        const LineRange& r = ranges[li];
        TextLayoutLine line;
        line.firstGlyph = std::uint32_t(layout.glyphs.size());
        line.byteBegin = r.byteBegin;
        line.byteEnd = r.byteEnd;
        line.topPx = top + layout.lineHeightPx * float(li);
        // Only the baseline is rounded; topPx keeps its fraction, so rounding errors don't add up
        // from line to line.
        line.baselinePx = std::round(line.topPx + ascent);
        float x = 0.0f;
        for (std::size_t i = r.begin; i < r.end; ++i) {
            const Item& it = items[i];
            if (IsInvisible(it.cp)) continue;
            TextLayoutGlyph g{it.glyph, it.cp,  it.offset, it.length, {x, line.baselinePx},
                              0.0f,     int(li)};
            g.advancePx = font.AdvancePx(it.glyph, px);
            // Kerning is charged to the left glyph of a pair, skipping carriage returns, so one
            // glyph's pen plus advance is the next one's pen. The last glyph on a line gets none.
            for (std::size_t n = i + 1; n < r.end; ++n) {
                if (IsInvisible(items[n].cp)) continue;
                g.advancePx += font.KerningPx(it.glyph, items[n].glyph, px);
                break;
            }
            x += g.advancePx;
            // The width grows only at visible glyphs: "ab " with advances of 10 has width 20
            // though x reaches 30. Trailing spaces therefore don't pull centred or right-aligned
            // text to the left.
            if (!IsSpace(it.cp)) line.widthPx = x;
            layout.glyphs.push_back(g);
        }
        line.glyphCount = std::uint32_t(layout.glyphs.size()) - line.firstGlyph;
        line.leftPx = AlignOffset(boxSizePx.x, line.widthPx, int(options.align));
        for (std::uint32_t k = 0; k < line.glyphCount; ++k) {
            layout.glyphs[line.firstGlyph + k].penPx.x += line.leftPx;
        }
        layout.sizePx.x = std::max(layout.sizePx.x, line.widthPx);
        layout.lines.push_back(line);
    }
    layout.sizePx.y = totalHeight;
    return layout;
}

glm::vec2 MeasureText(const FontAtlas& font, std::string_view utf8, float pixelSize) {
    TextLayoutOptions options;
    options.pixelSize = pixelSize;
    options.wrap = false;
    return LayoutText(font, utf8, glm::vec2(0.0f), options).sizePx;
}

std::uint32_t TextLayout::HitTest(glm::vec2 p) const {
    if (lines.empty()) return 0;
    std::size_t li = 0;
    if (lineHeightPx > 0.0f) {
        float row = std::floor((p.y - lines.front().topPx) / lineHeightPx);
        // Clamping comes before the cast because a negative float can't be converted to an
        // unsigned index.
        li = std::size_t(std::clamp(row, 0.0f, float(lines.size() - 1)));
    }
    const TextLayoutLine& line = lines[li];
    for (std::uint32_t k = 0; k < line.glyphCount; ++k) {
        const TextLayoutGlyph& g = glyphs[line.firstGlyph + k];
        // The caret goes before a glyph when the point is left of its middle. With the pen at 10
        // and an advance of 8, x = 13 picks this glyph's offset and x = 15 moves on to the next
        // glyph.
        if (p.x < g.penPx.x + g.advancePx * 0.5f) return g.byteOffset;
    }
    // A wrapped line's end is also the next line's start; stop before the space the line was
    // broken after, so the caret stays on the line that was pointed at.
    if (line.glyphCount > 0 && li + 1 < lines.size()) {
        const TextLayoutGlyph& last = glyphs[line.firstGlyph + line.glyphCount - 1];
        if (last.codepoint == U' ' || last.codepoint == U'\t') return last.byteOffset;
    }
    return line.byteEnd;
}

glm::vec2 TextLayout::CaretPosition(std::uint32_t byteOffset) const {
    if (lines.empty()) return glm::vec2(0.0f);
    // Where a wrapped line ends the next one begins at the same offset; the caret goes to the
    // start of the next line. At a line break it stays at the end of its own line.
    std::size_t li = lines.size() - 1;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const bool last = i + 1 == lines.size();
        // In "ab\ncd" the first line ends at byte 2 and the next begins at 3, so offset 2 stays on
        // the first. If "ab cd" wraps, both values are 3 and offset 3 goes to the second line.
        // Offsets past the text keep the last line.
        const bool endsAtBreak = last || lines[i + 1].byteBegin > lines[i].byteEnd;
        if (byteOffset < lines[i].byteEnd || (byteOffset == lines[i].byteEnd && endsAtBreak)) {
            li = i;
            break;
        }
    }
    const TextLayoutLine& line = lines[li];
    for (std::uint32_t k = 0; k < line.glyphCount; ++k) {
        const TextLayoutGlyph& g = glyphs[line.firstGlyph + k];
        // Comparing with >= lets an offset inside a multi-byte character, or on a carriage return,
        // settle on the next glyph of the line.
        if (g.byteOffset >= byteOffset) return g.penPx;
    }
    if (line.glyphCount == 0) return {line.leftPx, line.baselinePx};
    const TextLayoutGlyph& last = glyphs[line.firstGlyph + line.glyphCount - 1];
    return {last.penPx.x + last.advancePx, line.baselinePx};
}

}  // namespace ph
