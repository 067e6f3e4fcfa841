// RenderBench.cpp -- frames per second of a small test room with a UI overlay at 1280x720.
//
// Run under a display with software GL as CI does (one command line):
//   LP_NUM_THREADS=2 xvfb-run -a -s "-screen 0 1280x720x24" bench_render_RenderBench
//     --benchmark_repetitions=5 --benchmark_report_aggregates_only=true
// The goal is 60 fps or more for BM_RoomFrame. LP_NUM_THREADS defaults to 2 here when unset.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include <glm/gtc/matrix_transform.hpp>

#include "platform/render/Primitives.h"
#include "platform/render/Renderer.h"
#include "platform/render/Window.h"

namespace {

using namespace ph;

// One draw of the scene: a mesh handle with its own placement and material, so several props can
// share one mesh, as the four walls do.
struct Prop {
    MeshHandle mesh;
    glm::mat4 model;
    Material material;
};

// The room: a floor, four walls, 30 props of every primitive kind, and a HUD.
struct Room {
    // Declared before the renderer on purpose: members are destroyed in reverse order, so the
    // renderer goes before the window it was created on.
    std::unique_ptr<Window> window;
    std::unique_ptr<Renderer> renderer;
    FontHandle font, bold;
    TextureHandle checker;
    std::vector<Prop> props;
    // Stays empty when set-up succeeds; otherwise it holds the message of the step that failed,
    // and renderer is null.
    std::string error;
};

// Builds a 64 x 64 opaque grey image of 8-pixel squares, stored row by row with four bytes per
// pixel.
PixelImage Checker() {
    PixelImage image;
    image.width = image.height = 64;
    image.rgba.resize(64 * 64 * 4);
    for (int y = 0; y < 64; ++y) {
        for (int x = 0; x < 64; ++x) {
            // The parity of the two square indices picks the shade: pixel (8, 0) gives 1 + 0, so
            // 230, and pixel (8, 8) gives 1 + 1, so 150.
            std::uint8_t v = ((x / 8 + y / 8) % 2) ? 230 : 150;
            std::uint8_t* p = &image.rgba[std::size_t((y * 64 + x) * 4)];
            p[0] = v;
            p[1] = v;
            p[2] = v;
            p[3] = 255;
        }
    }
    return image;
}

// The static local is built on the first call and shared by all four benchmarks, so set-up stays
// out of their timed loops. A failed set-up is kept too: later calls return the same Room and do
// not try again.
Room& SharedRoom() {
    static Room room = [] {
        Room r;
        // The final 0 keeps a value already in the environment. This has to come before the window
        // is created, because the software GL driver reads the variable when it starts.
        setenv("LP_NUM_THREADS", "2", 0);  // CI machines have two cores
        WindowConfig config;
        config.title = "render bench";
        // With vsync on, Swap could wait for the display and the frame rate would measure the
        // screen instead of the drawing.
        config.vsync = false;
        auto window = Window::Create(config);
        if (!window) {
            r.error = window.Status().message;
            return r;
        }
        r.window = std::move(window.Value());
        auto renderer = Renderer::Create(*r.window);
        if (!renderer) {
            r.error = renderer.Status().message;
            return r;
        }
        r.renderer = std::move(renderer.Value());
        Renderer& g = *r.renderer;
        r.font = g.LoadFont(kDefaultFontPath).Value();
        r.bold = g.LoadFont(kDefaultBoldFontPath).Value();
        r.checker = g.CreateTexture(Checker()).Value();

        const MeshHandle floor = g.CreateMesh(MakePlane({20, 20}, 4)).Value();
        const MeshHandle wall = g.CreateMesh(MakeBox({20, 4, 0.3f})).Value();
        const MeshHandle shapes[] = {g.CreateMesh(MakeBox({0.8f, 0.8f, 0.8f})).Value(),
                                     g.CreateMesh(MakeCylinder(0.35f, 1.2f)).Value(),
                                     g.CreateMesh(MakeSphere(0.45f)).Value(),
                                     g.CreateMesh(MakeCapsule(0.3f, 1.4f)).Value()};
        Material floorMat{{0.8f, 0.75f, 0.7f, 1.0f}, r.checker, false, false};
        r.props.push_back({floor, glm::mat4(1.0f), floorMat});
        const glm::vec3 wallPos[4] = {{0, 2, -10}, {0, 2, 10}, {-10, 2, 0}, {10, 2, 0}};
        for (int i = 0; i < 4; ++i) {
            glm::mat4 m = glm::translate(glm::mat4(1.0f), wallPos[i]);
            // Walls 2 and 3 turn a quarter so that their 20-unit length runs along z. Rotating
            // after translating in this call order turns the wall about its own origin, leaving
            // its position unchanged.
            if (i >= 2) m = glm::rotate(m, glm::radians(90.0f), glm::vec3(0, 1, 0));
            r.props.push_back({wall, m, Material{{0.55f, 0.6f, 0.7f, 1.0f}, {}, false, false}});
        }
        for (int i = 0; i < 30; ++i) {
            // Six columns by five rows: i = 0 lands at (-6, 2) and i = 29 at (6, -6.8) in x and z.
            const float x = float(i % 6) * 2.4f - 6.0f, z = float(i / 6) * -2.2f + 2.0f;
            glm::mat4 m = glm::translate(glm::mat4(1.0f), {x, 0.7f, z});
            m = glm::rotate(m, float(i) * 0.4f, glm::vec3(0, 1, 0));
            Material mat;
            // Red repeats every 7 props and green every 5, so the pair would first repeat after 35
            // and all 30 props differ in colour.
            mat.colour =
                glm::vec4(0.3f + 0.1f * float(i % 7), 0.4f + 0.08f * float(i % 5), 0.5f, 1.0f);
            // Ten props are textured. Since 3 and 4 share no factor, each of the four shapes
            // occurs both with and without the texture.
            if (i % 3 == 0) mat.texture = r.checker;
            r.props.push_back({shapes[i % 4], m, mat});
        }
        return r;
    }();
    return room;
}

// Submits all the props without culling here, even the wall at z = 10 behind the camera, which
// stands at z = 8.
void Draw3D(Room& r) {
    Renderer& g = *r.renderer;
    const glm::mat4 view =
        glm::lookAt(glm::vec3(0, 1.7f, 8), glm::vec3(0, 1, 0), glm::vec3(0, 1, 0));
    g.SetCameraPerspective(view, 60.0f, 0.1f, 100.0f);
    for (const Prop& p : r.props) g.DrawMesh(p.mesh, p.model, p.material);
}

void DrawHud(Room& r, int frame) {
    Renderer& g = *r.renderer;
    TextLayoutOptions big;
    big.pixelSize = 36;
    big.align = TextAlign::Centre;
    big.verticalAlign = TextVerticalAlign::Middle;
    TextLayoutOptions small;
    small.pixelSize = 18;
    g.DrawRect({0, 0, 1280, 64}, {0, 0, 0, 0.45f});
    // The text differs from the previous frame's every time: 59 at frame 0, 0 at frame 59, then 59
    // again.
    g.DrawText(r.bold, "0:" + std::to_string(59 - frame % 60), {540, 0, 200, 64}, big,
               {1, 1, 1, 1});
    RectStyle ring;
    ring.fill = FillMode::Radial360;
    ring.fillAmount = float(frame % 100) / 100.0f;
    g.DrawRect({1190, 8, 48, 48}, {1, 0.8f, 0.2f, 1}, ring);
    RectStyle bar;
    bar.fill = FillMode::Horizontal;
    bar.fillAmount = 0.6f;
    g.DrawRect({40, 660, 400, 24}, {0.2f, 0.2f, 0.2f, 0.8f});
    // Drawn after the dark rectangle of the same size so that it lies on top; at 0.6 the fill
    // covers 240 of the 400 pixels.
    g.DrawRect({40, 660, 400, 24}, {0.3f, 0.9f, 0.3f, 1}, bar);
    RectStyle icon;
    icon.texture = r.checker;
    g.DrawRect({1180, 640, 64, 64}, {1, 1, 1, 1}, icon);
    g.DrawText(r.font,
               "Hide the alarm clock before the teacher wakes up. Press E to pick things up.",
               {40, 80, 420, 100}, small, {1, 1, 1, 0.9f});
}

void Run(benchmark::State& state, bool threeD, bool hud) {
    Room& r = SharedRoom();
    // The renderer is created last, so this one test covers a failure of either the window or the
    // renderer.
    if (!r.renderer) {
        state.SkipWithError(("no window: " + r.error).c_str());
        return;
    }
    int frame = 0;
    for (auto _ : state) {
        r.renderer->BeginFrame({0.45f, 0.6f, 0.8f, 1});
        if (threeD) Draw3D(r);
        // The counter advances only when the HUD is drawn and starts from 0 in each run.
        if (hud) DrawHud(r, frame++);
        r.renderer->EndFrame();
        r.window->Swap();
    }
    // These figures describe the final frame alone, so they are per-frame counts and not totals
    // over the run.
    const RenderStats& s = r.renderer->LastFrameStats();
    // kIsRate divides the frame count by the elapsed time: 120 frames in 2 s report 60.
    state.counters["fps"] =
        benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
    state.counters["drawCalls"] = s.drawCalls;
    state.counters["triangles"] = s.triangles;
}

void BM_RoomFrame(benchmark::State& state) {
    Run(state, true, true);
}
void BM_RoomFrame3DOnly(benchmark::State& state) {
    Run(state, true, false);
}
void BM_HudOnlyFrame(benchmark::State& state) {
    Run(state, false, true);
}
// Still begins, ends and swaps the frame, which gives the base cost to hold the other three
// results against.
void BM_ClearOnlyFrame(benchmark::State& state) {
    Run(state, false, false);
}

// Wall time matters here because software GL draws on worker threads, whose work the main thread's
// CPU time would leave out.
BENCHMARK(BM_RoomFrame)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2.0);
BENCHMARK(BM_RoomFrame3DOnly)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(1.0);
BENCHMARK(BM_HudOnlyFrame)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(1.0);
BENCHMARK(BM_ClearOnlyFrame)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(1.0);

}  // namespace
