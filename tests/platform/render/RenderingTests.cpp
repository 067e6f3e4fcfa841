// RenderingTests.cpp -- draws real frames through GL and checks the read-back pixels: a lit box,
// text, fills, textures, clips, cameras, draw-call counts and the statuses for missing files.
// Needs a display and OpenGL ES 3.0 (run under xvfb-run); skips with a message otherwise.
#include "platform/render/Renderer.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <vector>

#include <glm/gtc/matrix_transform.hpp>

#include "TempDir.h"
#include "platform/render/Primitives.h"
#include "platform/render/Window.h"

namespace ph {
namespace {

// The same colour as floats for clearing and as bytes for comparing: 0.1 * 255 = 25.5, taken as
// 26, and 0.2 * 255 = 51. A driver that rounds to 25 still passes within the tolerance of Near.
constexpr glm::vec4 kClear{0.1f, 0.1f, 0.2f, 1.0f};
constexpr glm::u8vec4 kClearBytes{26, 26, 51, 255};

// Compares red, green and blue separately and ignores alpha. The tolerance absorbs rounding and
// small differences between GL drivers; p must point at three readable bytes or more.
bool Near(const std::uint8_t* p, glm::u8vec4 want, int tolerance = 6) {
    for (int c = 0; c < 3; ++c) {
        if (std::abs(int(p[c]) - int(want[c])) > tolerance) return false;
    }
    return true;
}

std::string Describe(const std::uint8_t* p) {
    return "(" + std::to_string(p[0]) + ", " + std::to_string(p[1]) + ", " + std::to_string(p[2]) +
           ")";
}

// One window, renderer and font serve the whole suite, so state outlives a test. A test that
// changes the lighting puts it back, and tests destroy the meshes and textures they create.
class RenderingTest : public testing::Test {
protected:
    // Creates the window, then the renderer on it, then the font through the renderer. A missing
    // display or GL context is not a failure here: the reason is stored, s_renderer stays null and
    // SetUp skips each test.
    static void SetUpTestSuite() {
        WindowConfig config;
        config.title = "render tests";
        config.vsync = false;
        auto window = Window::Create(config);
        if (!window) {
            s_skipReason = window.Status().message;
            return;
        }
        s_window = std::move(window.Value());
        auto renderer = Renderer::Create(*s_window);
        if (!renderer) {
            s_skipReason = renderer.Status().message;
            // Without a renderer the window has no use. TearDownTestSuite still runs afterwards,
            // and resetting an empty pointer does nothing.
            s_window.reset();
            return;
        }
        s_renderer = std::move(renderer.Value());
        auto font = s_renderer->LoadFont(kDefaultFontPath);
        ASSERT_TRUE(font.Ok()) << font.Status().message;
        s_font = font.Value();
    }
    static void TearDownTestSuite() {
        // The renderer goes first because it was created on the window, the reverse of the order
        // in SetUpTestSuite.
        s_renderer.reset();
        s_window.reset();
    }
    // Skipping here keeps the test body from running, so R() does not dereference a null renderer.
    void SetUp() override {
        if (!s_renderer)
            GTEST_SKIP() << "no display or no OpenGL ES 3.0 here (" << s_skipReason
                         << "); run under xvfb-run -a -s \"-screen 0 1280x720x24\"";
    }

    static Renderer& R() { return *s_renderer; }
    // The camera stands at z = 5 looking down -z, so a surface at height z is 5 - z metres away:
    // the front face of a unit box at the origin is at 4.5 m.
    static glm::mat4 FrontView() {
        return glm::lookAt(glm::vec3(0, 0, 5), glm::vec3(0), glm::vec3(0, 1, 0));
    }
    // Called after EndFrame to fetch the finished picture. It uses EXPECT because the ASSERT
    // macros return without a value and so cannot be used in a function that returns an image.
    static PixelImage Frame() {
        auto image = R().ReadPixels();
        EXPECT_TRUE(image.Ok()) << image.Status().message;
        return image.Ok() ? std::move(image.Value()) : PixelImage{};
    }

    static inline std::unique_ptr<Window> s_window;
    static inline std::unique_ptr<Renderer> s_renderer;
    static inline FontHandle s_font;
    static inline std::string s_skipReason;
};

TEST_F(RenderingTest, BoxTextAndHalfFilledBarLandWhereDrawn) {
    auto box = R().CreateMesh(MakeBox());
    ASSERT_TRUE(box.Ok()) << box.Status().message;
    SceneLighting light;
    // The vector is the way the light travels, along -z, so it meets the front face, whose normal
    // is +z, head on.
    light.direction = {0, 0, -1};  // from the camera, so the front face is fully lit
    // Together with the ambient 0.2 this makes 1.0 on the front face, so the red material comes
    // out at a full 255.
    light.colour = glm::vec3(0.8f);
    light.ambient = glm::vec3(0.2f);
    R().SetLighting(light);

    R().BeginFrame(kClear);
    R().SetCameraPerspective(FrontView(), 60.0f, 0.1f, 100.0f);
    Material red;
    red.colour = {1, 0, 0, 1};
    R().DrawMesh(box.Value(), glm::mat4(1.0f), red);
    const PixelRect textRect{40, 40, 600, 60};
    TextLayoutOptions text;
    text.pixelSize = 48.0f;
    R().DrawText(s_font, "PRANKHOUSE", textRect, text, {1, 1, 1, 1});
    RectStyle half;
    half.fill = FillMode::Horizontal;
    half.fillAmount = 0.5f;
    // The bar spans x 340 to 940, so half of it ends at x = 640. The checks at 636 and 644 lie
    // just either side of that edge.
    R().DrawRect({340, 600, 600, 40}, {0, 1, 0, 1}, half);
    R().EndFrame();

    test::TempDir dir;
    // Goes through a PNG on disk instead of ReadPixels, so writing and loading an image are tested
    // along with the drawing.
    ASSERT_TRUE(R().SaveScreenshot(dir.Path("frame.png")).Ok());
    auto shot = LoadImageFile(dir.Path("frame.png"));
    ASSERT_TRUE(shot.Ok()) << shot.Status().message;
    const PixelImage& img = shot.Value();
    ASSERT_EQ(glm::ivec2(img.width, img.height), s_window->DrawableSize());
    const int cx = img.width / 2, cy = img.height / 2;

    EXPECT_TRUE(Near(img.Pixel(cx, cy), {255, 0, 0, 255}))
        << "box centre " << Describe(img.Pixel(cx, cy));
    // The unit box is about 139 px wide at 4.5 m, far from x = 5, and the text and the bar do not
    // reach the middle row.
    EXPECT_TRUE(Near(img.Pixel(5, cy), kClearBytes))
        << "left of the box " << Describe(img.Pixel(5, cy));

    int lit = 0, strayBelow = 0;
    for (int y = 40; y < 100; ++y) {
        // Red and blue must both be high, which white text is and the clear colour is not. Soft
        // glyph edges fall below the threshold, so the minimum is only about 4% of the 600 by 60
        // area.
        for (int x = 40; x < 640; ++x) lit += img.Pixel(x, y)[0] > 200 && img.Pixel(x, y)[2] > 200;
    }
    // Starts 10 px below the text rect, whose bottom edge is at y = 100.
    for (int y = 110; y < 160; ++y) {
        for (int x = 40; x < 640; ++x) strayBelow += !Near(img.Pixel(x, y), kClearBytes);
    }
    EXPECT_GT(lit, 1500) << "white text pixels inside the text rect";
    EXPECT_EQ(strayBelow, 0) << "nothing drawn below the text";

    EXPECT_TRUE(Near(img.Pixel(350, 620), {0, 255, 0, 255})) << Describe(img.Pixel(350, 620));
    EXPECT_TRUE(Near(img.Pixel(636, 620), {0, 255, 0, 255})) << Describe(img.Pixel(636, 620));
    EXPECT_TRUE(Near(img.Pixel(644, 620), kClearBytes))
        << "right half unfilled " << Describe(img.Pixel(644, 620));
    EXPECT_TRUE(Near(img.Pixel(930, 620), kClearBytes)) << Describe(img.Pixel(930, 620));

    // The renderer is shared, so the default lighting is put back for the tests that follow.
    R().SetLighting(SceneLighting{});
    R().DestroyMesh(box.Value());
}

// GL itself reads rows from the bottom up, so the image has to be flipped on the way out. A stripe
// along the top edge must therefore appear in row 0 and not in the last row.
TEST_F(RenderingTest, ReadPixelsReturnsTheTopRowFirst) {
    R().BeginFrame(kClear);
    // Far wider than the frame, so the stripe covers the top 4 rows across whatever the window
    // width.
    R().DrawRect({0, 0, 1e4f, 4}, {1, 0, 1, 1});
    R().EndFrame();
    PixelImage img = Frame();
    ASSERT_FALSE(img.Empty());
    EXPECT_TRUE(Near(img.Pixel(10, 0), {255, 0, 255, 255})) << Describe(img.Pixel(10, 0));
    EXPECT_TRUE(Near(img.Pixel(10, img.height - 1), kClearBytes))
        << Describe(img.Pixel(10, img.height - 1));
}

TEST_F(RenderingTest, TexturesMapTheirTopLeftToTheRectTopLeft) {
    PixelImage checker;
    checker.width = 2;
    checker.height = 2;
    // Four bytes per pixel, row by row from the top left.
    checker.rgba = {255, 0, 0,   255, 0,   255, 0,   255,
                    0,   0, 255, 255, 255, 255, 255, 255};  // red green / blue white
    TextureOptions crisp;
    crisp.mipmaps = false;
    // Nearest sampling without mipmaps keeps hard edges: each texel becomes a 50 px block, and the
    // checks at 125 and 175 hit the block centres.
    crisp.nearest = true;
    auto tex = R().CreateTexture(checker, crisp);
    ASSERT_TRUE(tex.Ok()) << tex.Status().message;
    EXPECT_EQ(R().TextureSize(tex.Value()), glm::ivec2(2, 2));

    R().BeginFrame(kClear);
    RectStyle whole;
    whole.texture = tex.Value();
    R().DrawRect({100, 100, 100, 100}, {1, 1, 1, 1}, whole);
    RectStyle greenOnly = whole;
    // The right half of the width and the top half of the height, which is the green texel alone.
    // The check near the bottom left of this rect would find blue if the whole texture were drawn.
    greenOnly.uvRect = {0.5f, 0.0f, 1.0f, 0.5f};
    R().DrawRect({300, 100, 100, 100}, {1, 1, 1, 1}, greenOnly);
    R().EndFrame();
    PixelImage img = Frame();
    EXPECT_TRUE(Near(img.Pixel(125, 125), {255, 0, 0, 255})) << Describe(img.Pixel(125, 125));
    EXPECT_TRUE(Near(img.Pixel(175, 125), {0, 255, 0, 255})) << Describe(img.Pixel(175, 125));
    EXPECT_TRUE(Near(img.Pixel(125, 175), {0, 0, 255, 255})) << Describe(img.Pixel(125, 175));
    EXPECT_TRUE(Near(img.Pixel(175, 175), {255, 255, 255, 255})) << Describe(img.Pixel(175, 175));
    EXPECT_TRUE(Near(img.Pixel(310, 190), {0, 255, 0, 255})) << Describe(img.Pixel(310, 190));

    // A destroyed texture's handle is stale: the rect is drawn as plain colour, nothing breaks.
    R().DestroyTexture(tex.Value());
    EXPECT_EQ(R().TextureSize(tex.Value()), glm::ivec2(0));
    R().BeginFrame(kClear);
    // The style still holds the destroyed handle. The yellow tint tells the outcomes apart: the
    // old red texel times yellow would give red here, while the plain colour gives yellow.
    R().DrawRect({100, 100, 100, 100}, {1, 1, 0, 1}, whole);
    R().EndFrame();
    img = Frame();
    EXPECT_TRUE(Near(img.Pixel(125, 125), {255, 255, 0, 255})) << Describe(img.Pixel(125, 125));
}

// A material with a tile size takes its UVs from the world position: a half black, half white
// texture repeats every metre across a box of any width; with mesh UVs it stretches once over it.
TEST_F(RenderingTest, WorldTiledTexturesRepeatByMetresWhateverTheScale) {
    PixelImage halves;
    halves.width = 2;
    halves.height = 1;
    halves.rgba = {0, 0, 0, 255, 255, 255, 255, 255};  // black | white
    TextureOptions crisp;
    crisp.mipmaps = false;
    crisp.nearest = true;
    auto tex = R().CreateTexture(halves, crisp);
    auto box = R().CreateMesh(MakeBox());
    ASSERT_TRUE(tex.Ok() && box.Ok());
    // The box's front face lies 4.95 m from the camera: 720 px cover 5.72 m, 126 px a metre.
    const float pxPerM = 720.0f / (2.0f * 4.95f * std::tan(glm::radians(30.0f)));
    // Turns metres right of centre on the front face into a pixel column: 0.25 m is 640 + 31 =
    // 671. It relies on a 1280 by 720 frame.
    auto column = [&](float xM) { return int(640.0f + xM * pxPerM); };
    struct Case {
        const char* name;
        // A tile of 0 selects the mesh's own UVs.
        float width, tile;
        std::vector<std::pair<float, int>> expect;  // metres right of centre -> 0 black, 255 white
    };
    // Tiled, u is the world x divided by the tile, wrapped into 0 to 1, and black lies below 0.5.
    // With 1 m tiles, 1.25 wraps to 0.25 (black) and -0.25 to 0.75 (white), the same for both
    // widths. With mesh UVs on the 4 m box, u = (x + 2) / 4, so -1 gives 0.25 (black) and 0.25
    // gives 0.56 (white).
    const Case cases[] = {
        {"4 m box, 1 m tiles", 4.0f, 1.0f, {{0.25f, 0}, {0.75f, 255}, {1.25f, 0}, {-0.25f, 255}}},
        {"8 m box, 1 m tiles", 8.0f, 1.0f, {{0.25f, 0}, {0.75f, 255}, {1.25f, 0}, {-0.25f, 255}}},
        {"4 m box, 2 m tiles", 4.0f, 2.0f, {{0.5f, 0}, {1.5f, 255}, {-0.5f, 255}}},
        {"4 m box, mesh UVs", 4.0f, 0.0f, {{-1.0f, 0}, {0.25f, 255}, {1.25f, 255}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        R().BeginFrame(kClear);
        R().SetCameraPerspective(FrontView(), 60.0f, 0.1f, 100.0f);
        Material m;
        m.texture = tex.Value();
        // Without lighting the texture's black and white arrive unchanged.
        m.unlit = true;
        m.tile = c.tile;
        // A depth of 0.1 puts the front face at z = 0.05, which is the 4.95 m used for pxPerM.
        R().DrawMesh(box.Value(), glm::scale(glm::mat4(1.0f), glm::vec3(c.width, 2.0f, 0.1f)), m);
        R().EndFrame();
        PixelImage img = Frame();
        for (auto [xM, shade] : c.expect) {
            const std::uint8_t* p = img.Pixel(column(xM), 360);
            const auto v = std::uint8_t(shade);
            EXPECT_TRUE(Near(p, {v, v, v, 255})) << "at " << xM << " m: " << Describe(p);
        }
    }
    R().DestroyMesh(box.Value());
    R().DestroyTexture(tex.Value());
}

// Fog fades far surfaces to its colour (none before its start), and glow lightens a surface.
TEST_F(RenderingTest, FogFadesFarSurfacesAndGlowLightens) {
    auto box = R().CreateMesh(MakeBox());
    ASSERT_TRUE(box.Ok());
    // A copy, so it still holds the earlier lighting when it is put back at the end.
    const SceneLighting plain = R().Lighting();
    SceneLighting foggy = plain;
    // The boxes at 5 m and 60 m lie outside the range from 10 to 50, so they get no fog or full
    // fog and the results do not depend on how it fades in between.
    foggy.fog = {glm::vec3(1, 0, 0), 10.0f, 50.0f, 1.0f};
    struct Case {
        const char* name;
        float distanceM, glow;
        glm::vec4 colour;
        glm::u8vec4 want;
    };
    // Glow is added even to a black surface: 0 + 0.5 gives 127.5, checked as 128. That box stands
    // before the fog starts, so the fog adds nothing.
    const Case cases[] = {
        {"far box, full fog", 60.0f, 0.0f, {1, 1, 1, 1}, {255, 0, 0, 255}},
        {"near box, before the fog starts", 5.0f, 0.0f, {1, 1, 1, 1}, {255, 255, 255, 255}},
        {"black box glowing half", 5.0f, 0.5f, {0, 0, 0, 1}, {128, 128, 128, 255}},
    };
    R().SetLighting(foggy);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        R().BeginFrame(kClear);
        R().SetCameraPerspective(FrontView(), 60.0f, 0.1f, 200.0f);
        Material m;
        m.colour = c.colour;
        m.unlit = true;
        m.glow = c.glow;
        // The camera is at z = 5, so a centre at 5 - distanceM lies that far in front of it: 60 m
        // gives z = -55. The box is still about 10 px across there and covers the centre pixel.
        R().DrawMesh(box.Value(),
                     glm::translate(glm::mat4(1.0f), glm::vec3(0, 0, 5.0f - c.distanceM)), m);
        R().EndFrame();
        PixelImage img = Frame();
        EXPECT_TRUE(Near(img.Pixel(640, 360), c.want)) << Describe(img.Pixel(640, 360));
    }
    R().SetLighting(plain);
    R().DestroyMesh(box.Value());
}

// The pie is centred on (200, 200). Pixel (250, 150) lies 45 degrees clockwise from 12 o'clock,
// inside the filled 180; (150, 150) lies at 315 and is cut away.
TEST_F(RenderingTest, RadialFillAndClipRectsCutTheDrawing) {
    R().BeginFrame(kClear);
    RectStyle pie;
    pie.fill = FillMode::Radial360;
    pie.fillAmount = 0.5f;  // 12 o'clock round to 6: the right half
    R().DrawRect({100, 100, 200, 200}, {1, 1, 1, 1}, pie);
    R().PushClipRect({500, 100, 50, 50});
    R().PushClipRect({525, 0, 1000, 1000});  // nested: the overlap, x 525..550
    // Covers all three clip checks, so a missing red there is the work of the clips. (530, 120) is
    // inside both, (510, 120) only inside the first pushed, and (530, 160) only inside the second.
    R().DrawRect({400, 50, 400, 400}, {1, 0, 0, 1});
    R().PopClipRect();
    R().PopClipRect();
    R().EndFrame();
    PixelImage img = Frame();
    EXPECT_TRUE(Near(img.Pixel(250, 150), {255, 255, 255, 255})) << Describe(img.Pixel(250, 150));
    EXPECT_TRUE(Near(img.Pixel(150, 150), kClearBytes)) << Describe(img.Pixel(150, 150));
    EXPECT_TRUE(Near(img.Pixel(530, 120), {255, 0, 0, 255})) << Describe(img.Pixel(530, 120));
    EXPECT_TRUE(Near(img.Pixel(510, 120), kClearBytes))
        << "outside the inner clip " << Describe(img.Pixel(510, 120));
    EXPECT_TRUE(Near(img.Pixel(530, 160), kClearBytes))
        << "below the outer clip " << Describe(img.Pixel(530, 160));
}

TEST_F(RenderingTest, SecondCameraDrawsIntoItsViewport) {
    auto sphere = R().CreateMesh(MakeSphere(1.0f));
    ASSERT_TRUE(sphere.Ok());
    R().BeginFrame(kClear);
    // The main camera gets no mesh. A draw belongs to the camera set last before it, so the sphere
    // below goes to the inset alone.
    R().SetCameraPerspective(FrontView(), 60.0f, 0.1f, 100.0f);
    CameraView inset;
    inset.view = FrontView();
    // The aspect ratio of 1 matches the square viewport; another value would stretch the sphere.
    inset.projection = glm::perspective(glm::radians(60.0f), 1.0f, 0.1f, 100.0f);
    // Measured from the top left like the 2D rects, covering x 1000 to 1200 and y 20 to 220. GL
    // counts viewports from the bottom, where this would be y 500 to 700 in a 720 px frame.
    inset.viewport = {1000, 20, 200, 200};
    inset.clearColour = glm::vec4(0, 0, 1, 1);
    R().SetCamera(inset);
    Material unlitYellow;
    unlitYellow.colour = {1, 1, 0, 1};
    unlitYellow.unlit = true;
    // Straight ahead of both cameras, so it shows in the middle of the inset at (1100, 120). If it
    // had gone to the main camera it would cover (640, 360), which is checked to be clear.
    R().DrawMesh(sphere.Value(), glm::translate(glm::mat4(1.0f), glm::vec3(0, 0, -10)),
                 unlitYellow);
    R().EndFrame();
    PixelImage img = Frame();
    EXPECT_TRUE(Near(img.Pixel(1100, 120), {255, 255, 0, 255}))
        << "sphere in the inset " << Describe(img.Pixel(1100, 120));
    EXPECT_TRUE(Near(img.Pixel(1005, 25), {0, 0, 255, 255}))
        << "inset background " << Describe(img.Pixel(1005, 25));
    EXPECT_TRUE(Near(img.Pixel(640, 360), kClearBytes))
        << "the main camera drew nothing " << Describe(img.Pixel(640, 360));
    R().DestroyMesh(sphere.Value());
}

TEST_F(RenderingTest, VertexColoursMultiplyTheMaterialColour) {
    MeshData data = MakeBox();
    // Red 128 times the material's 1.0 stays 128, green 255 times 0.5 gives 127.5, about 128, and
    // blue stays 0 although the material has full blue.
    for (MeshVertex& v : data.vertices) v.colour = {128, 255, 0, 255};
    auto box = R().CreateMesh(data);
    ASSERT_TRUE(box.Ok());
    R().BeginFrame(kClear);
    R().SetCameraPerspective(FrontView(), 60.0f, 0.1f, 100.0f);
    Material m;
    m.colour = {1.0f, 0.5f, 1.0f, 1.0f};
    m.unlit = true;
    R().DrawMesh(box.Value(), glm::mat4(1.0f), m);
    R().EndFrame();
    PixelImage img = Frame();
    EXPECT_TRUE(Near(img.Pixel(640, 360), {128, 128, 0, 255})) << Describe(img.Pixel(640, 360));
    R().DestroyMesh(box.Value());
}

TEST_F(RenderingTest, StatsCountDrawCallsBatchesAndCulledMeshes) {
    auto box = R().CreateMesh(MakeBox());
    ASSERT_TRUE(box.Ok());
    PixelImage img1x1;
    img1x1.width = img1x1.height = 1;
    img1x1.rgba = {255, 255, 255, 255};
    auto icon = R().CreateTexture(img1x1);
    ASSERT_TRUE(icon.Ok());

    R().BeginFrame(kClear);
    R().SetCameraPerspective(FrontView(), 60.0f, 0.1f, 100.0f);
    // All three boxes are well inside the view, which reaches about 5 m to each side at this
    // distance.
    for (float x : {-1.5f, 0.0f, 1.5f})
        R().DrawMesh(box.Value(), glm::translate(glm::mat4(1.0f), {x, 0, 0}), {});
    R().DrawMesh(box.Value(), glm::translate(glm::mat4(1.0f), {0, 0, 20}),
                 {});  // behind the camera
    // In view but under a pixel across: a 2 cm box 80 m away.
    R().DrawMesh(box.Value(),
                 glm::scale(glm::translate(glm::mat4(1.0f), {0, 0, -80}), glm::vec3(0.02f)), {});
    TextLayoutOptions text;
    // Untextured, so it opens a batch that the glyphs after it can join with their atlas texture;
    // the second rect then joins that batch too.
    R().DrawRect({0, 0, 50, 50}, {1, 1, 1, 1});
    R().DrawText(s_font, "Time 0:42", {0, 0, 300, 40}, text, {1, 1, 1, 1});
    R().DrawRect({0, 60, 50, 50}, {1, 1, 1, 0.5f});
    R().DrawText(s_font, "Coins 17", {0, 60, 300, 40}, text,
                 {1, 1, 1, 1});  // same atlas: same batch
    RectStyle iconStyle;
    iconStyle.texture = icon.Value();
    R().DrawRect({0, 120, 50, 50}, {1, 1, 1, 1}, iconStyle);  // another texture: new batch
    R().EndFrame();

    const RenderStats& s = R().LastFrameStats();
    EXPECT_EQ(s.meshesDrawn, 3);
    EXPECT_EQ(s.meshesCulled, 2);
    EXPECT_EQ(s.batches2D, 2);
    EXPECT_EQ(s.quads2D, 2 + 8 + 7 + 1);  // two rects, "Time0:42", "Coins17", the icon
    // Three visible meshes and two 2D batches, one call each.
    EXPECT_EQ(s.drawCalls, 3 + 2);
    // A box has 12 triangles and a quad has 2, so 36 + 36 = 72.
    EXPECT_EQ(s.triangles, 3 * 12 + 18 * 2);
    EXPECT_EQ(s.cameras, 1);

    // Stale handles are ignored without drawing.
    R().DestroyMesh(box.Value());
    R().BeginFrame(kClear);
    R().DrawMesh(box.Value(), glm::mat4(1.0f), {});
    R().DrawText(FontHandle{}, "nothing", {0, 0, 100, 100}, text, {1, 1, 1, 1});
    R().EndFrame();
    // The previous frame had 5 calls, so a 0 also shows that the counts start again with each
    // frame.
    EXPECT_EQ(R().LastFrameStats().drawCalls, 0);
    R().DestroyTexture(icon.Value());
}

// Draws are recorded first and carried out at EndFrame, so destroying a resource in between must
// take its draws out of the frame and not leave them pointing at freed data.
TEST_F(RenderingTest, ResourcesDestroyedMidFrameLeaveTheFrame) {
    auto box = R().CreateMesh(MakeBox({4, 4, 4}));
    // A font of its own, so that destroying it leaves the shared s_font usable for other tests.
    auto font = R().LoadFont(kDefaultBoldFontPath);
    ASSERT_TRUE(box.Ok() && font.Ok());
    R().BeginFrame(kClear);
    R().SetCameraPerspective(FrontView(), 60.0f, 0.1f, 100.0f);
    R().DrawMesh(box.Value(), glm::mat4(1.0f), {});
    TextLayoutOptions big;
    big.pixelSize = 64.0f;
    R().DrawText(font.Value(), "GONE", {20, 20, 400, 100}, big, {1, 1, 1, 1});
    R().DestroyMesh(box.Value());
    R().DestroyFont(font.Value());
    R().EndFrame();
    EXPECT_EQ(R().LastFrameStats().meshesDrawn, 0);
    PixelImage img = Frame();
    int drawn = 0;
    // Looking at every fourth pixel both ways is enough, since the 4 m box would fill the frame's
    // height and the 64 px letters are large.
    for (int y = 0; y < img.height; y += 4) {
        for (int x = 0; x < img.width; x += 4) drawn += !Near(img.Pixel(x, y), kClearBytes);
    }
    EXPECT_EQ(drawn, 0) << "neither the mesh nor the text (nor boxes in its place) is drawn";
}

TEST_F(RenderingTest, MissingFilesGiveStatusesNamingThem) {
    struct Row {
        const char* what;
        RenderStatus status;
        RenderError expected;
        const char* file;
    };
    test::TempDir dir;
    // These files exist but cannot be parsed, which separates BadFile from the FileNotFound of the
    // names never written.
    dir.Write("broken.png", "not an image");
    dir.Write("broken.gltf", "{ this is not json");
    // The loads run while this array is filled, and only their statuses are kept for the loop
    // below. broken.png serves as the bad font as well.
    const Row rows[] = {
        {"missing texture", R().LoadTexture(dir.Path("gone.png")).Status(),
         RenderError::FileNotFound, "gone.png"},
        {"broken texture", R().LoadTexture(dir.Path("broken.png")).Status(), RenderError::BadFile,
         "broken.png"},
        {"missing model", R().LoadModel(dir.Path("gone.gltf")).Status(), RenderError::FileNotFound,
         "gone.gltf"},
        {"broken model", R().LoadModel(dir.Path("broken.gltf")).Status(), RenderError::BadFile,
         "broken.gltf"},
        {"missing font", R().LoadFont(dir.Path("gone.ttf")).Status(), RenderError::FileNotFound,
         "gone.ttf"},
        {"font that is not a font", R().LoadFont(dir.Path("broken.png")).Status(),
         RenderError::BadFile, "broken.png"},
    };
    for (const Row& r : rows) {
        EXPECT_EQ(r.status.code, r.expected) << r.what << ": " << r.status.message;
        // Looks for the file name only, so the message may give the full temporary path around it.
        EXPECT_NE(r.status.message.find(r.file), std::string::npos)
            << r.what << ": " << r.status.message;
    }
}

// Stands outside the fixture because it needs a process in which no window is open.
TEST(WindowWithoutDisplay, FailsWithAStatusSuggestingHeadless) {
    // SDL picks its video driver when the video system starts, so changing the variable after that
    // would have no effect.
    if (SDL_WasInit(SDL_INIT_VIDEO)) GTEST_SKIP() << "a window is already open in this process";
    const char* old = std::getenv("SDL_VIDEODRIVER");
    // Copied because setenv may overwrite or free the text that getenv points to.
    const std::string saved = old ? old : "";
    setenv("SDL_VIDEODRIVER", "dummy", 1);  // a video driver with no GL at all
    auto window = Window::Create();
    // Restored before the assertions, as a failing ASSERT returns at once and would leave the
    // dummy driver set for later tests. A variable that was not set is removed again, not left
    // empty.
    if (old)
        setenv("SDL_VIDEODRIVER", saved.c_str(), 1);
    else
        unsetenv("SDL_VIDEODRIVER");
    ASSERT_FALSE(window.Ok());
    // Either code is accepted: the failure may come from starting the video system or from
    // creating the GL context.
    EXPECT_TRUE(window.Status().code == RenderError::NoDisplay ||
                window.Status().code == RenderError::NoGlContext);
    EXPECT_NE(window.Status().message.find("--headless"), std::string::npos)
        << window.Status().message;
    EXPECT_FALSE(SDL_WasInit(SDL_INIT_VIDEO))
        << "a failed window leaves the video system as it found it";
}

}  // namespace
}  // namespace ph
