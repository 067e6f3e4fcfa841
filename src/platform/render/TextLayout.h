// TextLayout.h -- lays UTF-8 text out in a box: line breaking, alignment, measuring, hit testing.
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include <glm/vec2.hpp>

namespace ph {

class FontAtlas;

enum class TextAlign { Left, Centre, Right };
enum class TextVerticalAlign { Top, Middle, Bottom };

// How text is set in its box.
struct TextLayoutOptions {
    float pixelSize = 16.0f;  // em size, pixels
    TextAlign align = TextAlign::Left;
    TextVerticalAlign verticalAlign = TextVerticalAlign::Top;
    bool wrap = true;          // break lines to fit the box width (never inside a word that fits)
    float lineSpacing = 1.0f;  // multiple of the font's line height
};

// One placed code point. Line breaks and carriage returns get no glyph.
struct TextLayoutGlyph {
    int glyph = 0;  // font glyph index
    char32_t codepoint = 0;
    std::uint32_t byteOffset = 0;  // where the code point starts in the text
    std::uint32_t byteLength = 0;
    glm::vec2 penPx{0.0f};   // pen on the baseline, relative to the box's top-left
    float advancePx = 0.0f;  // including kerning with the next glyph on the line
    int line = 0;
};

// One laid-out line.
struct TextLayoutLine {
    std::uint32_t firstGlyph = 0;
    std::uint32_t glyphCount = 0;
    std::uint32_t byteBegin = 0;  // text bytes of the line, without the line break
    std::uint32_t byteEnd = 0;
    float leftPx = 0.0f;   // x where the line starts after alignment
    float widthPx = 0.0f;  // without trailing spaces
    float topPx = 0.0f;    // top of the line box
    float baselinePx = 0.0f;
};

// The result of LayoutText: every glyph placed, relative to the box's top-left corner.
struct TextLayout {
    std::vector<TextLayoutGlyph> glyphs;
    std::vector<TextLayoutLine> lines;
    glm::vec2 sizePx{0.0f};  // widest line by the height of all lines
    float pixelSize = 0.0f;
    float lineHeightPx = 0.0f;

    // The caret position (a byte offset into the text) nearest a point relative to the box's
    // top-left; points above or below the text pick the first or last line.
    std::uint32_t HitTest(glm::vec2 pointPx) const;
    // The caret's pen position for a byte offset (on the baseline), relative to the box.
    glm::vec2 CaretPosition(std::uint32_t byteOffset) const;
};

// Lays text out in a box of boxSizePx (a width <= 0 means no wrapping). Invalid UTF-8 shows as
// U+FFFD; a tab counts as a space; carriage returns are ignored. Empty text has one empty line,
// so carets and auto-sized labels keep a line's height. Text taller than the box overflows it,
// still aligned as asked. Const on the font and needs no GL, so it serves headless layout and
// hit testing from any thread.
TextLayout LayoutText(const FontAtlas& font, std::string_view utf8, glm::vec2 boxSizePx,
                      const TextLayoutOptions& options);

// Size of text set with no wrapping: the widest line by the height of all lines.
glm::vec2 MeasureText(const FontAtlas& font, std::string_view utf8, float pixelSize);

}  // namespace ph
