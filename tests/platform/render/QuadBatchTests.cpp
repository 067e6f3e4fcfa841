// QuadBatchTests.cpp -- 2D quads: fills, rotation, clipping, glyph quads and batch grouping.
#include "platform/render/QuadBatch.h"

#include <gtest/gtest.h>

#include <vector>

#include "platform/render/FontAtlas.h"
#include "platform/render/TextLayout.h"

#include "CaseNames.h"

namespace ph {
namespace {

using test::PrintTo;

// The single value fills all four components, alpha included, so this colour is opaque and a quad
// drawn in it is not dropped as transparent.
constexpr glm::vec4 kWhite{1.0f};
// The two keys must differ from each other and from 0, which the tests pass for a rect without a
// texture.
constexpr std::uint32_t kIcons = 7, kSprites = 9;  // texture keys
// One bit per shade value, so a batch that mixes kinds of quad can carry several at once, as in
// kSolid | kTexture.
constexpr std::uint8_t kSolid = 1u << unsigned(QuadShade::Solid),
                       kTexture = 1u << unsigned(QuadShade::Texture);

struct BatchStep {
    // The clip steps add no quad. They only change the state for the quads after them, so they
    // never count towards an expected batch size.
    enum Kind { Rect, LargeRect, RadialRect, TexturedIcons, TexturedSprites, ClipOn, ClipOff };
    Kind kind;
};

struct BatchCase {
    const char* what;
    std::vector<BatchStep::Kind> steps;
    // Listed in draw order. The sizes add up to the number of rect steps, since none of these
    // rects is meant to be dropped.
    std::vector<std::uint32_t> expectedBatchSizes;
    std::vector<std::uint8_t> expectedShades = {};  // per batch; empty: not checked
};

class Batching : public testing::TestWithParam<BatchCase> {};

// Replays the steps into a fresh batch and looks at the grouping only once all of them are in,
// because a later quad can still change an open batch, such as by giving it a texture.
TEST_P(Batching, GroupsQuadsThatCanShareADrawCall) {
    QuadBatch batch;
    float x = 0.0f;
    for (BatchStep::Kind k : GetParam().steps) {
        RectStyle style;
        const PixelRect r{x, 10.0f, 20.0f, 20.0f};
        // Moves on for clip steps too. Rects 20 wide at steps of 25 (x = 0, 25, 50 and so on) do
        // not overlap, and five steps end at x = 120, well inside the clip set below.
        x += 25.0f;
        switch (k) {
            case BatchStep::Rect: batch.AddRect(r, kWhite, style, 0); break;
            case BatchStep::LargeRect:  // a full-screen dim
                batch.AddRect(PixelRect{0, 0, 1280, 720}, {0, 0, 0, 0.4f}, style, 0);
                break;
            case BatchStep::RadialRect:
                style.fill = FillMode::Radial360;
                // The amount has to stay below one: a full radial needs no cut and is emitted with
                // the same -1 as an unfilled rect, as the Fill cases show.
                style.fillAmount = 0.3f;
                batch.AddRect(r, kWhite, style, 0);
                break;
            case BatchStep::TexturedIcons: batch.AddRect(r, kWhite, style, kIcons); break;
            case BatchStep::TexturedSprites: batch.AddRect(r, kWhite, style, kSprites); break;
            // This clip contains every small rect, so it cuts nothing. The new batch comes from
            // the change of clip alone.
            case BatchStep::ClipOn: batch.SetClip(PixelRect{0, 0, 1000, 1000}); break;
            case BatchStep::ClipOff: batch.SetClip(std::nullopt); break;
        }
    }
    std::vector<std::uint32_t> sizes;
    std::vector<std::uint8_t> shades;
    for (const QuadBatchRange& b : batch.Batches()) {
        sizes.push_back(b.quadCount);
        shades.push_back(b.shades);
    }
    EXPECT_EQ(sizes, GetParam().expectedBatchSizes) << GetParam().what;
    if (!GetParam().expectedShades.empty()) {
        EXPECT_EQ(shades, GetParam().expectedShades) << GetParam().what;
    }
}

using K = BatchStep::Kind;
// Draw order is kept, so a quad joins the open batch or starts another. With icons, rect, rect,
// sprites, rect, the first two solids join the icons (3) and the last joins the sprites (2). With
// icons, sprites, icons, the third quad does not go back to the first batch, where it would be
// painted before the sprites: three batches of one.
INSTANTIATE_TEST_SUITE_P(
    Cases, Batching,
    testing::Values(BatchCase{"solid rects share one batch", {K::Rect, K::Rect, K::Rect}, {3}},
                    BatchCase{"a textured rect adopts an open solid batch",
                              {K::Rect, K::TexturedIcons, K::Rect},
                              {3}},
                    BatchCase{"a second texture starts a batch",
                              {K::TexturedIcons, K::TexturedSprites},
                              {1, 1}},
                    BatchCase{"returning to the first texture starts another",
                              {K::TexturedIcons, K::TexturedSprites, K::TexturedIcons},
                              {1, 1, 1}},
                    BatchCase{"solid rects between two textures join the open one",
                              {K::TexturedIcons, K::Rect, K::Rect, K::TexturedSprites, K::Rect},
                              {3, 2}},
                    BatchCase{"radial fills are batched apart from other quads",
                              {K::Rect, K::RadialRect, K::RadialRect, K::Rect},
                              {1, 2, 1}},
                    BatchCase{"a clip change starts a batch",
                              {K::Rect, K::ClipOn, K::Rect, K::ClipOff, K::Rect},
                              {1, 1, 1}},
                    // A large solid quad is drawn by a program that samples nothing, so it does
                    // not join a textured batch, and nothing textured joins its run.
                    BatchCase{"a large solid rect opens a solid run for the rects after it",
                              {K::TexturedIcons, K::Rect, K::LargeRect, K::Rect, K::TexturedIcons},
                              {2, 2, 1},
                              {kSolid | kTexture, kSolid, kTexture}},
                    BatchCase{"a large solid rect joins an open solid run",
                              {K::LargeRect, K::Rect, K::LargeRect},
                              {3},
                              {kSolid}}),
    test::CaseName<BatchCase>);

// The solid rect opens a batch without a texture and the icon rect then gives it one, so two quads
// end up in batch 0 under kIcons.
TEST(QuadBatch, TexturesAndClipsAreRecordedOnTheBatches) {
    QuadBatch batch;
    batch.AddRect({0, 0, 10, 10}, kWhite, {}, 0);
    batch.AddRect({0, 0, 10, 10}, kWhite, {}, kIcons);
    // Applies to later quads only, so batch 0 must still report no clip. The next rect overlaps
    // this clip from 5 to 10 on both axes and is therefore kept.
    batch.SetClip(PixelRect{5, 5, 50, 50});
    batch.AddRect({0, 0, 10, 10}, kWhite, {}, kSprites);
    ASSERT_EQ(batch.Batches().size(), 2u);
    EXPECT_EQ(batch.Batches()[0].texture, kIcons);
    EXPECT_FALSE(batch.Batches()[0].clip.has_value());
    EXPECT_EQ(batch.Batches()[1].texture, kSprites);
    EXPECT_EQ(batch.Batches()[1].clip, (PixelRect{5, 5, 50, 50}));
    // Counted in quads, not vertices: the two quads of batch 0 come first.
    EXPECT_EQ(batch.Batches()[1].firstQuad, 2u);
}

// The first four rects each have one reason to be dropped, so the count must still be 0 after
// them. The last one must be kept, which shows that the clip does not simply reject everything.
TEST(QuadBatch, DropsWhatCannotBeSeen) {
    QuadBatch batch;
    batch.AddRect({0, 0, 0, 10}, kWhite, {}, 0);         // no width
    batch.AddRect({0, 0, 10, 10}, {1, 1, 1, 0}, {}, 0);  // fully transparent
    RectStyle empty;
    // The mode has to be set for the amount to matter: with FillMode::None the amount is ignored
    // and the whole rect is drawn.
    empty.fill = FillMode::Horizontal;
    empty.fillAmount = 0.0f;
    batch.AddRect({0, 0, 10, 10}, kWhite, empty, 0);  // nothing filled
    batch.SetClip(PixelRect{100, 100, 10, 10});
    batch.AddRect({0, 0, 10, 10}, kWhite, {}, 0);  // outside the clip
    EXPECT_EQ(batch.QuadCount(), 0u);
    // Spans 95 to 105 against a clip of 100 to 110, so a partial overlap is enough to keep the
    // quad.
    batch.AddRect({95, 95, 10, 10}, kWhite, {}, 0);  // overlaps the clip
    EXPECT_EQ(batch.QuadCount(), 1u);
}

struct FillCase {
    const char* what;
    FillMode mode;
    bool reversed;
    float amount;
    PixelRect expectedQuad;  // covering box of the emitted quad
    // -1 means no radial cut. A clockwise cut carries its amount as it is, and an anticlockwise
    // one carries the amount plus 2, so 0.4 becomes 2.4.
    float expectedRadial;
};

class Fill : public testing::TestWithParam<FillCase> {};

// Vertex 0 is the top-left corner and vertex 2 the bottom-right one, so these two opposite corners
// are enough to check the whole unrotated quad.
TEST_P(Fill, ShapesTheQuad) {
    const FillCase& c = GetParam();
    QuadBatch batch;
    RectStyle style;
    style.fill = c.mode;
    style.fillReversed = c.reversed;
    style.fillAmount = c.amount;
    // Spans x 100 to 300 and y 50 to 90; the expected quads are worked out from these edges.
    batch.AddRect({100, 50, 200, 40}, kWhite, style, 0);
    ASSERT_EQ(batch.QuadCount(), 1u) << c.what;
    const auto& v = batch.Vertices();
    EXPECT_FLOAT_EQ(v[0].positionPx.x, c.expectedQuad.x) << c.what;
    EXPECT_FLOAT_EQ(v[0].positionPx.y, c.expectedQuad.y) << c.what;
    EXPECT_FLOAT_EQ(v[2].positionPx.x, c.expectedQuad.Right()) << c.what;
    EXPECT_FLOAT_EQ(v[2].positionPx.y, c.expectedQuad.Bottom()) << c.what;
    EXPECT_FLOAT_EQ(v[0].radialFill, c.expectedRadial) << c.what;
    // UVs follow the cut, so a filled bar shows the matching part of its texture.
    EXPECT_FLOAT_EQ(v[2].uv.x - v[0].uv.x, c.expectedQuad.width / 200.0f) << c.what;
}

// Linear fills shrink the quad itself. Reversed horizontal at 0.25 keeps 200 * 0.25 = 50 px
// against the right edge, so x = 300 - 50 = 250. Vertical at 0.5 keeps 20 px against the bottom
// edge, so y = 90 - 20 = 70. Radial fills leave the quad whole and pass the cut on in radialFill.
INSTANTIATE_TEST_SUITE_P(
    Cases, Fill,
    testing::Values(
        FillCase{"no fill draws all", FillMode::None, false, 0.3f, {100, 50, 200, 40}, -1.0f},
        FillCase{"horizontal keeps the left part",
                 FillMode::Horizontal,
                 false,
                 0.25f,
                 {100, 50, 50, 40},
                 -1.0f},
        FillCase{"reversed horizontal keeps the right part",
                 FillMode::Horizontal,
                 true,
                 0.25f,
                 {250, 50, 50, 40},
                 -1.0f},
        FillCase{"vertical keeps the bottom part",
                 FillMode::Vertical,
                 false,
                 0.5f,
                 {100, 70, 200, 20},
                 -1.0f},
        FillCase{"reversed vertical keeps the top part",
                 FillMode::Vertical,
                 true,
                 0.5f,
                 {100, 50, 200, 20},
                 -1.0f},
        FillCase{"amount above one is clamped",
                 FillMode::Horizontal,
                 false,
                 3.0f,
                 {100, 50, 200, 40},
                 -1.0f},
        FillCase{"radial passes its amount to the shader",
                 FillMode::Radial360,
                 false,
                 0.4f,
                 {100, 50, 200, 40},
                 0.4f},
        FillCase{"reversed radial is marked anticlockwise",
                 FillMode::Radial360,
                 true,
                 0.4f,
                 {100, 50, 200, 40},
                 2.4f},
        FillCase{"a full radial needs no cut",
                 FillMode::Radial360,
                 false,
                 1.0f,
                 {100, 50, 200, 40},
                 -1.0f}),
    test::CaseName<FillCase>);

TEST(QuadBatch, RotationTurnsClockwiseAboutTheCentre) {
    QuadBatch batch;
    RectStyle style;
    // The vertices hold positions that are already turned: the 40 by 20 rect becomes 20 wide and
    // 40 tall about the same centre, covering x 10 to 30 and y -10 to 30. The comparison has a
    // tolerance because the sine and cosine of 90 degrees are not exact in floats.
    style.rotationDeg = 90.0f;
    batch.AddRect({0, 0, 40, 20}, kWhite, style, 0);
    const auto& v = batch.Vertices();
    // The top-left corner (-20, -10 from the centre at (20, 10)) turns to (+10, -20).
    EXPECT_NEAR(v[0].positionPx.x, 30.0f, 1e-4f);
    EXPECT_NEAR(v[0].positionPx.y, -10.0f, 1e-4f);
}

TEST(QuadBatch, TextMakesOneGlyphQuadPerVisibleCharacter) {
    auto font = FontAtlas::Load(kDefaultFontPath);
    ASSERT_TRUE(font.Ok()) << font.Status().message;
    TextLayoutOptions o;
    o.pixelSize = 24.0f;
    TextLayout layout = LayoutText(*font.Value(), "Hi there", {400, 100}, o);
    QuadBatch batch;
    // The layout is relative to the origin given here, so {10, 20} is added to each glyph. The key
    // stands in for the atlas texture, and since all glyphs share it they form one batch.
    batch.AddText(*font.Value(), layout, {10, 20}, kWhite, kIcons);
    EXPECT_EQ(batch.QuadCount(), 7u) << "the space has no quad";
    ASSERT_EQ(batch.Batches().size(), 1u);
    const QuadVertex& h = batch.Vertices()[0];
    EXPECT_EQ(h.shade, float(QuadShade::Glyph));
    // A loose bound: the first glyph may start a little left of the origin, but by less than one
    // font size.
    EXPECT_GT(h.positionPx.x, 10.0f - 24.0f);
    EXPECT_LT(h.positionPx.y, 20.0f + layout.lines[0].baselinePx)
        << "glyph tops are above the baseline";
    // Glyph UVs are atlas texels inside the atlas.
    for (const QuadVertex& v : batch.Vertices()) {
        EXPECT_GE(v.uv.x, 0.0f);
        // Glyph UVs are measured against the atlas size in texels, unlike those of rects, which
        // run from 0 to 1 across the whole texture.
        EXPECT_LE(v.uv.x, float(font.Value()->AtlasWidth()));
        EXPECT_LE(v.uv.y, float(font.Value()->AtlasHeight()));
    }
}

}  // namespace
}  // namespace ph
