// SceneRenderingTests.cpp -- whole frames of small scene files drawn through the scene pipeline
// (cameras, mesh renderers, the light, the interface), checked pixel by pixel. Needs a display
// and OpenGL ES 3.0 (run under xvfb-run, as scripts/test does); skips with a message otherwise.
#include "platform/present/FrameRenderer.h"

#include <cstdlib>

#include "PresentFixture.h"
#include "platform/graphics/ParticleEmitter.h"
#include "platform/render/Window.h"
#include "platform/ui/Canvas.h"

namespace ph::test {
namespace {

// A camera 5 m in front of a red box lit straight on by a white light with no ambient, so the
// box's face is pure red; a dark blue sky.
const char* kStage = R"(
  {"name": "Eye", "position": [0, 0, 5], "components": [
    {"type": "Camera", "backgroundColor": "#1A1A33FF"}]},
  {"name": "Sun", "components": [
    {"type": "Light", "color": "#FFFFFFFF", "ambient": "#000000FF"}]},
  {"name": "Box", "components": [{"type": "MeshRenderer", "mesh": "box", "color": "#FF0000FF"}]})";

std::string Scene(const std::string& more = "") {
    return std::string(R"({"objects": [)") + kStage + (more.empty() ? "" : ",") + more + "]}";
}

struct Rgb {
    int r, g, b;
};

class SceneRenderingTest : public PresentTest {
protected:
    static void SetUpTestSuite() {
        WindowConfig config;
        config.title = "scene rendering tests";
        config.vsync = false;
        config.resizable = false;
        auto window = Window::Create(config);
        if (!window) {
            s_skip = window.Status().message;
            return;
        }
        s_window = std::move(window.Value());
        auto renderer = Renderer::Create(*s_window);
        if (!renderer) {
            s_skip = renderer.Status().message;
            s_window.reset();
            return;
        }
        s_renderer = std::move(renderer.Value());
    }
    static void TearDownTestSuite() {
        s_renderer.reset();
        s_window.reset();
    }
    void SetUp() override {
        PresentTest::SetUp();
        if (!s_renderer)
            GTEST_SKIP() << "no display or no OpenGL ES 3.0 here (" << s_skip
                         << "); run under xvfb-run -a -s \"-screen 0 1280x720x24\"";
        s_renderer->SetQuality(RenderQuality::High());
    }
    Renderer& renderer() { return *s_renderer; }
    void TearDown() override {
        frames.reset();
        PresentTest::TearDown();
    }
    void Open(const std::string& sceneJson) {
        Boot(sceneJson);
        auto f = FrameRenderer::Create(*s_renderer, ContentDir());
        ASSERT_TRUE(f.Ok()) << f.Status().message;
        frames = std::move(f.Value());
    }
    // Draws the current state and reads it back.
    void Shoot() {
        frames->Draw(*engine);
        auto image = s_renderer->ReadPixels();
        ASSERT_TRUE(image.Ok()) << image.Status().message;
        m_frame = std::move(image.Value());
    }
    Rgb At(int x, int y) const {
        const uint8_t* p = m_frame.Pixel(x, y);
        return {p[0], p[1], p[2]};
    }
    bool Near(int x, int y, Rgb want, int tolerance = 8) const {
        Rgb p = At(x, y);
        return std::abs(p.r - want.r) <= tolerance && std::abs(p.g - want.g) <= tolerance &&
               std::abs(p.b - want.b) <= tolerance;
    }
    std::string Show(int x, int y) const {
        Rgb p = At(x, y);
        return "(" + std::to_string(p.r) + ", " + std::to_string(p.g) + ", " + std::to_string(p.b) +
               ") at " + std::to_string(x) + "," + std::to_string(y);
    }
    // Pixels of a rectangle brighter than `level` in every channel.
    int Bright(int x0, int y0, int x1, int y1, int level = 200) const {
        int n = 0;
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x) {
                Rgb p = At(x, y);
                if (p.r > level && p.g > level && p.b > level) ++n;
            }
        return n;
    }

    static const RenderStats& Stats() { return s_renderer->LastFrameStats(); }

    static constexpr Rgb kRed{255, 0, 0}, kSky{26, 26, 51};
    std::unique_ptr<FrameRenderer> frames;

private:
    static inline std::unique_ptr<Window> s_window;
    static inline std::unique_ptr<Renderer> s_renderer;
    static inline std::string s_skip;
    PixelImage m_frame;
};

TEST_F(SceneRenderingTest, ABoxInTheMiddleTextAndAHalfFilledBar) {
    Open(Scene(R"(
      {"name": "Canvas", "components": [{"type": "Canvas"}], "children": [
        {"name": "Label", "components": [
          {"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [0, 0], "pivot": [0, 0],
           "anchoredPosition": [20, 20], "sizeDelta": [400, 80]},
          {"type": "Text", "text": "Hello there", "fontSize": 56, "bold": true,
           "color": "#FFFFFFFF", "alignment": "MiddleLeft"}]},
        {"name": "Back", "components": [
          {"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [0, 0], "pivot": [0, 0],
           "anchoredPosition": [340, 600], "sizeDelta": [600, 40]},
          {"type": "Image", "color": "#202020FF"}],
         "children": [{"name": "Fill", "components": [
           {"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]},
           {"type": "Image", "color": "#00FF00FF", "fillMethod": "Horizontal",
            "fillAmount": 0.5}]}]}]})"));
    Shoot();
    EXPECT_TRUE(Near(640, 360, kRed)) << Show(640, 360);
    EXPECT_TRUE(Near(640, 250, kSky)) << Show(640, 250) << ": above the box";
    EXPECT_GT(Bright(20, 20, 420, 100), 1500) << "the label's letters";
    EXPECT_EQ(Bright(700, 20, 1100, 100), 0) << "nothing beside the label";
    EXPECT_TRUE(Near(400, 620, {0, 255, 0})) << Show(400, 620) << ": the filled half";
    EXPECT_TRUE(Near(630, 620, {0, 255, 0})) << Show(630, 620);
    EXPECT_TRUE(Near(650, 620, {32, 32, 32})) << Show(650, 620) << ": the empty half";
    EXPECT_TRUE(Near(930, 620, {32, 32, 32})) << Show(930, 620);
}

TEST_F(SceneRenderingTest, SwitchingACutSceneCameraOnAndOffChangesTheView) {
    Open(Scene(R"(
      {"name": "CutCam", "active": false, "position": [20, 0, 5], "components": [
        {"type": "Camera", "depth": 1, "backgroundColor": "#000000FF"}]},
      {"name": "BlueBox", "position": [20, 0, 0], "components": [
        {"type": "MeshRenderer", "mesh": "box", "color": "#0000FFFF"}]})"));
    Shoot();
    EXPECT_TRUE(Near(640, 360, kRed)) << Show(640, 360);
    Object("CutCam").SetActive(true);
    Shoot();
    EXPECT_TRUE(Near(640, 360, {0, 0, 255})) << Show(640, 360) << ": the deeper camera draws";
    EXPECT_TRUE(Near(20, 20, {0, 0, 0})) << Show(20, 20);
    Object("CutCam").SetActive(false);
    Shoot();
    EXPECT_TRUE(Near(640, 360, kRed)) << Show(640, 360);
}

TEST_F(SceneRenderingTest, AnInsetCameraDrawsInItsCornerOverTheMainView) {
    Open(Scene(R"(
      {"name": "Mirror", "position": [0, 50, 0], "components": [
        {"type": "Camera", "depth": -1, "viewport": [0.75, 0.75, 0.25, 0.25],
         "backgroundColor": "#00FF00FF"}]})"));
    Shoot();
    EXPECT_TRUE(Near(1200, 60, {0, 255, 0})) << Show(1200, 60) << ": the top right quarter";
    EXPECT_TRUE(Near(900, 60, kSky)) << Show(900, 60);
    EXPECT_TRUE(Near(640, 360, kRed)) << Show(640, 360);
}

TEST_F(SceneRenderingTest, ADisabledCanvasIsNotDrawn) {
    Open(Scene(R"(
      {"name": "Cover", "components": [{"type": "Canvas"}], "children": [
        {"name": "White", "components": [
          {"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]},
          {"type": "Image", "color": "#FFFFFFFF"}]}]})"));
    Shoot();
    EXPECT_TRUE(Near(640, 360, {255, 255, 255})) << Show(640, 360);
    Object("Cover").GetComponent<Canvas>()->SetEnabled(false);
    Shoot();
    EXPECT_TRUE(Near(640, 360, kRed)) << Show(640, 360);
}

TEST_F(SceneRenderingTest, PicturesFromTheContentFolderOnMeshesAndImagesWithARadialFill) {
    const uint8_t green[4] = {0, 255, 0, 255}, magenta[4] = {255, 0, 255, 255};
    Picture("textures/green.png", 8, 8, green);
    Picture("ui/magenta.png", 8, 8, magenta);
    Open(Scene(R"(
      {"name": "Crate", "position": [-2, 0, 0], "components": [
        {"type": "MeshRenderer", "mesh": "box", "texture": "textures/green.png"}]},
      {"name": "Canvas", "components": [{"type": "Canvas"}], "children": [
        {"name": "Ring", "components": [
          {"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [0, 0], "pivot": [0, 0],
           "anchoredPosition": [1000, 400], "sizeDelta": [200, 200]},
          {"type": "Image", "sprite": "ui/magenta.png", "fillMethod": "Radial360",
           "fillAmount": 0.25}]}]})"));
    Shoot();
    // The crate stands 2 m left of the red box: about 250 px left of the centre.
    EXPECT_TRUE(Near(390, 360, {0, 255, 0})) << Show(390, 360);
    EXPECT_TRUE(Near(1150, 450, {255, 0, 255})) << Show(1150, 450) << ": the filled quarter";
    EXPECT_FALSE(Near(1050, 550, {255, 0, 255})) << Show(1050, 550) << ": the unfilled part";
}

TEST_F(SceneRenderingTest, AGltfModelIsDrawnWhereItsObjectIsTintedByItsRenderer) {
    Write("models/triangle.gltf", kTriangleGltf);
    // The triangle spans 1.5..2.5 m right and 0..1 m up: about 187..312 px right of the centre
    // and 0..125 px above it, its right angle at the bottom left.
    Open(Scene(R"(
      {"name": "Sign", "position": [1.5, 0, 0], "components": [
        {"type": "MeshRenderer", "mesh": "models/triangle.gltf", "color": "#FFFF00FF"}]})"));
    Shoot();
    EXPECT_TRUE(Near(845, 345, {255, 255, 0})) << Show(845, 345);
    EXPECT_TRUE(Near(940, 250, kSky)) << Show(940, 250) << ": beyond the long side";
}

// Three bursts of one still particle each: a yellow disc adding its light 1.2 m right of the box,
// an opaque blue square 1.2 m left, and a disc behind the box, which the box hides. Each burst
// is one draw call.
TEST_F(SceneRenderingTest, ParticleBurstsFaceTheCameraHideBehindMeshesAndCostADrawEach) {
    Open(Scene(R"(
      {"name": "Glow", "position": [1.2, 0, 2], "components": [
        {"type": "ParticleEmitter", "count": 1, "speed": 0, "gravity": 0, "lifetime": 10,
         "size": 0.6, "endSize": 0.6, "colors": ["#FFFF00FF"], "additive": true,
         "burstOnEnable": true}]},
      {"name": "Card", "position": [-1.2, 0, 2], "components": [
        {"type": "ParticleEmitter", "count": 1, "speed": 0, "gravity": 0, "lifetime": 10,
         "size": 0.6, "endSize": 0.6, "colors": ["#0000FFFF"], "round": false,
         "burstOnEnable": true}]},
      {"name": "Hidden", "position": [0, 0, -3], "components": [
        {"type": "ParticleEmitter", "count": 1, "speed": 0, "gravity": 0, "lifetime": 10,
         "size": 0.5, "endSize": 0.5, "colors": ["#FFFFFFFF"], "burstOnEnable": true}]})"));
    Shoot();
    EXPECT_TRUE(Near(889, 360, {255, 255, 51}, 12))
        << Show(889, 360) << ": yellow added to the sky";
    EXPECT_TRUE(Near(391, 360, {0, 0, 255})) << Show(391, 360) << ": the blue square";
    EXPECT_TRUE(Near(391 - 55, 360 - 55, {0, 0, 255})) << Show(336, 305) << ": square corners";
    EXPECT_TRUE(Near(889 - 55, 360 - 55, kSky, 12)) << Show(834, 305) << ": round, no corners";
    EXPECT_TRUE(Near(640, 360, kRed)) << Show(640, 360) << ": the box hides the third";
    EXPECT_EQ(Stats().particles, 3);
    const int withBursts = Stats().drawCalls;
    for (const char* name : {"Glow", "Card", "Hidden"}) Object(name).SetActive(false);
    Shoot();
    EXPECT_EQ(Stats().particles, 0);
    EXPECT_EQ(withBursts - Stats().drawCalls, 3) << "one draw call per burst";
}

// Two boxes of one look settle into one merged mesh; a prank then hides one and slides the other.
// Drawn from the merged mesh, the hidden box would stay on screen and the slid one in its old
// place: the batch must give both up the frame they change.
TEST_F(SceneRenderingTest, AHiddenOrMovedObjectLeavesTheMergedMeshTheFrameItChanges) {
    Open(R"({"objects": [
      {"name": "Eye", "position": [2, 0, 5], "components": [
        {"type": "Camera", "backgroundColor": "#1A1A33FF"}]},
      {"name": "Sun", "components": [
        {"type": "Light", "color": "#FFFFFFFF", "ambient": "#000000FF"}]},
      {"name": "Shelf", "children": [
        {"name": "Left", "position": [0.5, 0, 0], "components": [
          {"type": "MeshRenderer", "mesh": "box", "color": "#FF0000FF"}]},
        {"name": "Right", "position": [3.5, 0, 0], "components": [
          {"type": "MeshRenderer", "mesh": "box", "color": "#FF0000FF"}]}]}]})");
    for (int i = 0; i < 4; ++i) Shoot();
    ASSERT_EQ(frames->scene().batches().Batches().size(), 2u) << "one to draw, one shadow caster";
    const int left = 640 - 187, right = 640 + 187;  // 1.5 m at 5 m: 187 px
    EXPECT_TRUE(Near(left, 360, kRed)) << Show(left, 360);
    EXPECT_TRUE(Near(right, 360, kRed)) << Show(right, 360);
    Object("Shelf/Left").SetActive(false);
    Object("Shelf/Right").SetPosition(Vec3(3.5f, 1.2f, 0));  // up by 150 px
    engine->Step(1.0 / 60);
    Shoot();
    EXPECT_TRUE(Near(left, 360, kSky)) << Show(left, 360) << ": hidden";
    EXPECT_TRUE(Near(right, 360, kSky)) << Show(right, 360) << ": moved away";
    EXPECT_TRUE(Near(right, 210, kRed)) << Show(right, 210) << ": drawn where it is now";
}

// A grey box lit only by a lamp in front of it: the lamp's object or its component switched off
// leaves the box dark (the darkened room of a lights-out prank); back on, it is lit again.
TEST_F(SceneRenderingTest, ALampLightsItsSurroundingsUntilItsObjectOrComponentIsSwitchedOff) {
    Open(R"({"objects": [
      {"name": "Eye", "position": [0, 0, 5], "components": [
        {"type": "Camera", "backgroundColor": "#000000FF"}]},
      {"name": "Sun", "components": [
        {"type": "Light", "intensity": 0, "ambient": "#101010FF"}]},
      {"name": "Lamp", "position": [0, 0, 2], "components": [
        {"type": "Light", "kind": "Point", "color": "#FFFFFFFF", "range": 6}]},
      {"name": "Far lamp", "position": [40, 0, 0], "components": [
        {"type": "Light", "kind": "Point", "color": "#FF0000FF", "range": 3}]},
      {"name": "Box", "scale": [3, 3, 1], "components": [
        {"type": "MeshRenderer", "mesh": "box", "color": "#C0C0C0FF"}]}]})");
    Shoot();
    const Rgb lit = At(640, 360);
    EXPECT_GT(lit.r, 80) << Show(640, 360);
    EXPECT_EQ(lit.r, lit.b) << "white light only: the far red lamp does not reach";
    EXPECT_EQ(renderer().LastFrameStats().pointLights, 2);
    struct Case {
        const char* what;
        void (*off)(GameObject& lamp, bool on);
    };
    const Case cases[] = {
        {"object", [](GameObject& lamp, bool on) { lamp.SetActive(on); }},
        {"component",
         [](GameObject& lamp, bool on) { lamp.GetComponent<Light>()->SetEnabled(on); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        c.off(Object("Lamp"), false);
        Shoot();
        EXPECT_LT(At(640, 360).r, 20) << Show(640, 360) << ": only the faint ambient is left";
        c.off(Object("Lamp"), true);
        Shoot();
        EXPECT_TRUE(Near(640, 360, lit, 2)) << Show(640, 360);
    }
}

// A box floating over a floor with the sun high in the south: its shadow falls on the floor
// north of it at the qualities with shadows, and nowhere at the low quality.
TEST_F(SceneRenderingTest, TheSunCastsShadowsAtMediumAndHighQualityAndNoneAtLow) {
    Open(R"({"objects": [
      {"name": "Eye", "position": [0, 6, 0], "rotation": [-90, 0, 0], "components": [
        {"type": "Camera", "backgroundColor": "#000000FF"}]},
      {"name": "Sun", "rotation": [-60, 0, 0], "components": [
        {"type": "Light", "color": "#FFFFFFFF", "intensity": 0.6, "ambient": "#333333FF"}]},
      {"name": "Floor", "scale": [20, 1, 20], "components": [
        {"type": "MeshRenderer", "mesh": "plane", "color": "#FFFFFFFF"}]},
      {"name": "Box", "position": [0, 2, 0], "components": [
        {"type": "MeshRenderer", "mesh": "box", "color": "#FFFFFFFF"}]}]})");
    // The shadow's middle is 1.15 m north (-z, up on screen) of the box: 1.4 m is past the box's
    // top as seen from above; 2 m south is open floor.
    const int shadowY = 360 - 146, openY = 360 + 208;
    struct Case {
        const char* quality;
        RenderQuality q;
        bool shadow;
    };
    const Case cases[] = {{"high", RenderQuality::High(), true},
                          {"medium", RenderQuality::Medium(), true},
                          {"low", RenderQuality::Low(), false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.quality);
        renderer().SetQuality(c.q);
        Shoot();
        const Rgb open = At(640, openY), under = At(640, shadowY);
        EXPECT_GT(open.r, 150) << Show(640, openY);
        if (c.shadow) {
            EXPECT_LT(under.r, 70) << Show(640, shadowY) << ": only the ambient light is left";
            EXPECT_GT(renderer().LastFrameStats().shadowDraws, 0);
        } else {
            EXPECT_TRUE(Near(640, shadowY, open, 3)) << Show(640, shadowY);
            EXPECT_EQ(renderer().LastFrameStats().shadowDraws, 0);
        }
    }
}

}  // namespace
}  // namespace ph::test
