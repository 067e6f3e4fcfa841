// TextLayoutTests.cpp -- font metrics, measuring, line breaking, alignment, hit testing and the
// glyph atlas, all on the CPU with the DejaVu fonts.
#include "platform/render/TextLayout.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/render/FontAtlas.h"
#include "platform/render/Utf8.h"

#include "CaseNames.h"

namespace ph {
namespace {

using test::PrintTo;

// Holds one font for a whole suite, so tests read s_font without loading it again. The two
// parameterised fixtures below derive from this one and form suites of their own, so the load and
// the release run again for each of them. Tests lay text out and compare the result with Width()
// or with slices made by LineTexts().
class TextLayoutTest : public testing::Test {
protected:
    static void SetUpTestSuite() {
        auto font = FontAtlas::Load(kDefaultFontPath);
        ASSERT_TRUE(font.Ok()) << font.Status().message;
        s_font = font.Value();
    }
    static void TearDownTestSuite() { s_font.reset(); }

    // Cuts the source text at each line's byte offsets instead of joining glyphs, so a wrong
    // byteBegin or byteEnd shows up as wrong text. Spaces hanging at a line's end stay in the
    // slice, while the newline that ended a line is expected to be outside it.
    static std::vector<std::string> LineTexts(const std::string& text, const TextLayout& layout) {
        std::vector<std::string> out;
        for (const TextLayoutLine& l : layout.lines)
            out.push_back(text.substr(l.byteBegin, l.byteEnd - l.byteBegin));
        return out;
    }
    static float Width(const std::string& text, float px = 20.0f) {
        return MeasureText(*s_font, text, px).x;
    }

    static inline std::shared_ptr<FontAtlas> s_font;
};

TEST_F(TextLayoutTest, MetricsScaleWithPixelSize) {
    EXPECT_GT(s_font->AscentPx(20.0f), 0.0f);
    // Descent is a signed height measured upwards from the baseline, so it is negative for the
    // part below the baseline.
    EXPECT_LT(s_font->DescentPx(20.0f), 0.0f);
    EXPECT_NEAR(s_font->LineHeightPx(40.0f), 2.0f * s_font->LineHeightPx(20.0f), 1e-3f);
    // Doubling the pixel size must double the width. The tolerance is wider than for the line
    // height because a width is a sum over several glyphs.
    EXPECT_NEAR(Width("Hello", 40.0f), 2.0f * Width("Hello", 20.0f), 0.05f);
    // DejaVu Sans: 1.164 em line height.
    EXPECT_NEAR(s_font->LineHeightPx(100.0f), 116.4f, 0.5f);
}

// The pairs are chosen as opposites: "ab" must be as wide as its letters taken alone, while "AV"
// must be narrower, because the kerning for that pair is negative. Together they show that kerning
// is added to the advances and only where the font asks for it.
TEST_F(TextLayoutTest, MeasuringAddsAdvancesAndKerning) {
    EXPECT_GT(Width("WWW"), Width("iii"));
    EXPECT_NEAR(Width("ab"), Width("a") + Width("b"), 0.01f);
    const int a = s_font->GlyphIndex(U'A'), v = s_font->GlyphIndex(U'V');
    EXPECT_LT(s_font->KerningPx(a, v, 20.0f), 0.0f) << "DejaVu kerns the pair AV";
    EXPECT_LT(Width("AV"), Width("A") + Width("V"));
    EXPECT_FLOAT_EQ(Width(""), 0.0f);
}

TEST_F(TextLayoutTest, CoversLatin1AndLatinExtendedA) {
    for (char32_t cp = 0x20; cp <= 0x17F; ++cp) {
        if (cp >= 0x7F && cp < 0xA0) continue;  // control characters
        EXPECT_TRUE(s_font->HasGlyph(cp)) << std::hex << unsigned(cp);
    }
}

// One row of the line breaking table. Joined together, the expected lines give back the whole text
// apart from its newlines, so no space or letter may vanish at a break.
struct BreakCase {
    const char* what;
    std::string text;
    float widthEm;  // box width in ems of the 20 px font; 0: no box width
    bool wrap;
    std::vector<std::string> lines;
};

class LineBreaking : public TextLayoutTest, public testing::WithParamInterface<BreakCase> {};

TEST_P(LineBreaking, BreaksWhereExpected) {
    const BreakCase& c = GetParam();
    TextLayoutOptions o;
    o.pixelSize = 20.0f;
    o.wrap = c.wrap;
    // Widths in the table are ems, so 4.5 becomes a box of 4.5 * 20 = 90 px. A width of 0 stays 0
    // px, which turns wrapping off even when the wrap flag is set.
    TextLayout layout = LayoutText(*s_font, c.text, {c.widthEm * 20.0f, 200.0f}, o);
    EXPECT_EQ(LineTexts(c.text, layout), c.lines) << c.what;
}

// The widths are picked so that a known number of letters fits. Seven m's in 2.5 em (50 px) must
// break after every second one, which holds while one m is wider than 16.7 px and at most 25 px.
// In the accented row each letter takes two bytes, so a break counted in bytes could cut a letter
// in half. Changing the font or the pixel size can move these breaks.
INSTANTIATE_TEST_SUITE_P(
    Cases, LineBreaking,
    testing::Values(
        BreakCase{"text that fits stays on one line", "one two", 20.0f, true, {"one two"}},
        BreakCase{"breaks at the last space that fits",
                  "one two three",
                  4.5f,
                  true,
                  {"one two ", "three"}},
        BreakCase{"spaces hang at the end instead of starting a line",
                  "aa      bb",
                  1.5f,
                  true,
                  {"aa      ", "bb"}},
        BreakCase{"a word longer than the box breaks between letters",
                  "mmmmmmm",
                  2.5f,
                  true,
                  {"mm", "mm", "mm", "m"}},
        BreakCase{"breaks after a hyphen", "well-known", 3.4f, true, {"well-", "known"}},
        BreakCase{"explicit newlines always break", "a\nb\n\nc", 20.0f, true, {"a", "b", "", "c"}},
        BreakCase{"a trailing newline gives an empty last line", "a\n", 20.0f, true, {"a", ""}},
        BreakCase{
            "no wrapping keeps long lines whole", "one two three", 2.0f, false, {"one two three"}},
        BreakCase{"a zero-width box does not wrap", "one two three", 0.0f, true, {"one two three"}},
        BreakCase{"breaks inside accented text by whole code points",
                  "\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9",
                  1.3f,
                  true,
                  {"\xC3\xA9\xC3\xA9", "\xC3\xA9\xC3\xA9"}}),
    test::CaseName<BreakCase>);

// Leaves the wrap option at its default, so this also shows that a box with a width wraps without
// being asked to.
TEST_F(TextLayoutTest, WrappedLinesFitTheBoxAndWidthIgnoresTrailingSpaces) {
    TextLayoutOptions o;
    o.pixelSize = 18.0f;
    const std::string text = "The guard walks past the kitchen door every thirty seconds, so wait.";
    TextLayout layout = LayoutText(*s_font, text, {160.0f, 400.0f}, o);
    // More than two lines proves that wrapping took place; otherwise the width checks below would
    // say little.
    ASSERT_GT(layout.lines.size(), 2u);
    for (const TextLayoutLine& line : layout.lines) EXPECT_LE(line.widthPx, 160.0f);
    // The first line ends with the space it broke at. Dropping that one byte gives the visible
    // text, whose measured width must equal widthPx, so a hanging space counts in the byte range
    // but not in the width.
    EXPECT_NEAR(layout.lines[0].widthPx, Width(text.substr(0, layout.lines[0].byteEnd - 1), 18.0f),
                0.01f);
    EXPECT_FLOAT_EQ(layout.sizePx.y, layout.lineHeightPx * float(layout.lines.size()));
}

struct AlignCase {
    const char* what;
    TextAlign align;
    TextVerticalAlign vertical;
    float expectedLeftFraction;  // of (box width - line width)
    float expectedTopFraction;   // of (box height - text height)
};

class Alignment : public TextLayoutTest, public testing::WithParamInterface<AlignCase> {};

TEST_P(Alignment, PlacesTheLineInTheBox) {
    const AlignCase& c = GetParam();
    TextLayoutOptions o;
    o.pixelSize = 20.0f;
    o.align = c.align;
    o.verticalAlign = c.vertical;
    const glm::vec2 box(300.0f, 100.0f);
    TextLayout layout = LayoutText(*s_font, "Score", box, o);
    ASSERT_EQ(layout.lines.size(), 1u);
    const TextLayoutLine& line = layout.lines[0];
    // One pixel of tolerance leaves room for positions rounded to whole pixels.
    EXPECT_NEAR(line.leftPx, (box.x - line.widthPx) * c.expectedLeftFraction, 1.0f) << c.what;
    EXPECT_NEAR(line.topPx, (box.y - layout.sizePx.y) * c.expectedTopFraction, 1.0f) << c.what;
    // Glyph pens are in box coordinates with the alignment already applied, so a caller must not
    // add leftPx again.
    EXPECT_FLOAT_EQ(layout.glyphs[0].penPx.x, line.leftPx);
    // y grows downwards, so the baseline has a larger value than the line's top.
    EXPECT_GT(line.baselinePx, line.topPx);
}

INSTANTIATE_TEST_SUITE_P(Cases, Alignment,
                         testing::Values(AlignCase{"left top", TextAlign::Left,
                                                   TextVerticalAlign::Top, 0.0f, 0.0f},
                                         AlignCase{"centre middle", TextAlign::Centre,
                                                   TextVerticalAlign::Middle, 0.5f, 0.5f},
                                         AlignCase{"right bottom", TextAlign::Right,
                                                   TextVerticalAlign::Bottom, 1.0f, 1.0f}),
                         test::CaseName<AlignCase>);

// Turns each caret offset into a point and back again, which ties CaretPosition and HitTest to the
// same byte offsets.
TEST_F(TextLayoutTest, HitTestAndCaretAgreeOnPositions) {
    TextLayoutOptions o;
    o.pixelSize = 20.0f;
    const std::string text =
        "ab\xC3\xA9"
        "d\nxy";  // a b é d / x y
    TextLayout layout = LayoutText(*s_font, text, {400.0f, 100.0f}, o);
    ASSERT_EQ(layout.lines.size(), 2u);
    // Offsets are bytes, and 3 is left out because it falls inside the two-byte é at 2 and 3.
    // Offset 5 is the end of the first line, just before the newline, and 6 is the start of the
    // second, so the two sides of a line break must stay distinct. Offset 8 is the end of the
    // text.
    for (std::uint32_t offset : {0u, 1u, 2u, 4u, 5u, 6u, 7u, 8u}) {
        glm::vec2 caret = layout.CaretPosition(offset);
        // The point is moved slightly right and up from the caret, so the hit must find the
        // nearest caret on the same line and not depend on an exact match.
        EXPECT_EQ(layout.HitTest(caret + glm::vec2(0.5f, -5.0f)), offset) << "offset " << offset;
    }
    EXPECT_EQ(layout.HitTest({-50.0f, -50.0f}), 0u) << "above and left picks the start";
    EXPECT_EQ(layout.HitTest({999.0f, 999.0f}), text.size()) << "below and right picks the end";
}

// Byte FF can never start a sequence and C3 lacks its second byte, so each becomes one glyph of
// its own. The last glyph must still end at the text's size, here 2 + 1 = 3, so that carets and
// line ranges cover the invalid bytes too.
TEST_F(TextLayoutTest, InvalidUtf8IsLaidOutAsReplacementCharacters) {
    TextLayoutOptions o;
    const std::string text = "A\xFF\xC3";
    TextLayout layout = LayoutText(*s_font, text, {400.0f, 100.0f}, o);
    ASSERT_EQ(layout.glyphs.size(), 3u);
    EXPECT_EQ(layout.glyphs[1].codepoint, kReplacementCharacter);
    EXPECT_EQ(layout.glyphs[2].codepoint, kReplacementCharacter);
    EXPECT_EQ(layout.glyphs[2].byteOffset + layout.glyphs[2].byteLength, text.size());
    // Glyph index 0 is the font's missing-glyph entry.
    EXPECT_NE(layout.glyphs[1].glyph, 0) << "DejaVu has a glyph for U+FFFD";
}

TEST(FontAtlasFiles, MissingOrBrokenFontsGiveStatuses) {
    auto missing = FontAtlas::Load("/nonexistent/NoSuchFont.ttf");
    ASSERT_FALSE(missing.Ok());
    EXPECT_EQ(missing.Status().code, RenderError::FileNotFound);
    EXPECT_NE(missing.Status().message.find("NoSuchFont.ttf"), std::string::npos);

    // This input is long enough to get past a plain size check, so it must be refused for its
    // content. The three-byte input below covers data too short to hold a font header. The name
    // passed in has to come back in the message, as it is what tells the reader which font failed.
    auto garbage = FontAtlas::FromBytes(std::vector<std::uint8_t>(4096, 0x5A), "garbage.ttf");
    ASSERT_FALSE(garbage.Ok());
    EXPECT_EQ(garbage.Status().code, RenderError::BadFile);
    EXPECT_NE(garbage.Status().message.find("garbage.ttf"), std::string::npos);

    auto tiny = FontAtlas::FromBytes({1, 2, 3}, "tiny.ttf");
    EXPECT_EQ(tiny.Status().code, RenderError::BadFile);
}

TEST(FontAtlasBaking, BakesGlyphsOnDemandAndGrowsTheAtlas) {
    FontAtlasOptions options;
    // A narrow atlas fills after few glyphs, so the growth checked below is reached with one range
    // of letters.
    options.atlasWidthPx = 256;
    auto loaded = FontAtlas::Load(kDefaultBoldFontPath, options);
    ASSERT_TRUE(loaded.Ok()) << loaded.Status().message;
    // The reference points into the font held by `loaded`, which must stay in scope for the rest
    // of the test.
    FontAtlas& font = *loaded.Value();
    EXPECT_EQ(font.BakedGlyphCount(), 0) << "nothing is baked before it is drawn";

    // The revision has to change when a bake alters the pixels, so code that keeps a copy of the
    // atlas can tell that it is out of date.
    const std::uint32_t before = font.Revision();
    const BakedGlyph* m = font.Bake(font.GlyphIndex(U'M'));
    ASSERT_NE(m, nullptr);
    EXPECT_GT(m->width, 0);
    EXPECT_LT(m->offsetY, 0.0f) << "a capital sits above the baseline";
    EXPECT_NE(font.Revision(), before);
    // Some texel of the distance field lies well inside the shape.
    bool inside = false;
    for (int y = 0; y < m->height; ++y) {
        for (int x = 0; x < m->width; ++x) {
            // The pixels are one byte per texel in rows of AtlasWidth(), so a glyph's texel (x, y)
            // is found by adding its atlas position first.
            inside |= font.AtlasPixels()[std::size_t((m->atlasY + y) * font.AtlasWidth() +
                                                     m->atlasX + x)] > 200;
        }
    }
    EXPECT_TRUE(inside);
    // Compares addresses, not contents: a second call must hand back the same stored entry.
    EXPECT_EQ(font.Bake(font.GlyphIndex(U'M')), m) << "a baked glyph is not baked again";

    // A glyph with no outline still gets an entry, with width 0. Callers can therefore tell a
    // blank glyph from a null result, which stands for an index the font does not have.
    const BakedGlyph* space = font.Bake(font.GlyphIndex(U' '));
    ASSERT_NE(space, nullptr);
    EXPECT_EQ(space->width, 0);

    const int startHeight = font.AtlasHeight();
    EXPECT_GT(font.BakeRange(0x100, 0x17F), 100);
    // The atlas grows in height and keeps its width, and the pixel buffer must match the new size
    // exactly.
    EXPECT_GT(font.AtlasHeight(), startHeight);
    EXPECT_EQ(font.AtlasPixels().size(), std::size_t(font.AtlasWidth() * font.AtlasHeight()));
    // Both ends are out of range: a negative index, and 1048576, which is more glyphs than a
    // TrueType font can number.
    EXPECT_EQ(font.Bake(-1), nullptr);
    EXPECT_EQ(font.Bake(1 << 20), nullptr);
}

}  // namespace
}  // namespace ph
