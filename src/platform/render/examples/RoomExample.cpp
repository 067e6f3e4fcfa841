// RoomExample.cpp -- a window with a lit room, a HUD and input: the render module end to end.
//
//   render_example_room                      walk with W A S D, look with the mouse (click to lock
//                                            the pointer, Escape to free it, Escape again quits),
//                                            F11 toggles fullscreen, T types into the label
//   render_example_room --screenshot a.png   draws one frame, writes it and exits
// Build with -DPH_RENDER_EXAMPLES=ON.
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include <glm/gtc/matrix_transform.hpp>

#include "platform/core/Log.h"
#include "platform/render/Primitives.h"
#include "platform/render/Renderer.h"
#include "platform/render/Utf8.h"
#include "platform/render/Window.h"
#include "platform/render/WindowInput.h"

namespace {

using namespace ph;

// Runs one loop that turns polled events into walker and label state, moves the walker by a
// clamped time step, then draws the props and the HUD from that state. BuildRoom creates the
// meshes once and returns props holding handles, so a frame only hands handles, matrices and
// materials back to the same renderer. Walker remembers which keys are held between frames, so
// movement doesn't depend on new key events. Screenshot mode takes the same path and leaves after
// its first frame.
struct Prop {
    MeshHandle mesh;
    glm::mat4 model;
    Material material;
};

std::vector<Prop> BuildRoom(Renderer& r) {
    std::vector<Prop> props;
    const MeshHandle floor = r.CreateMesh(MakePlane({16, 16}, 4)).Value();
    const MeshHandle wall = r.CreateMesh(MakeBox({16, 3, 0.2f})).Value();
    const MeshHandle shapes[] = {r.CreateMesh(MakeBox({0.8f, 0.8f, 0.8f})).Value(),
                                 r.CreateMesh(MakeCylinder(0.3f, 1.0f)).Value(),
                                 r.CreateMesh(MakeSphere(0.4f)).Value(),
                                 r.CreateMesh(MakeCapsule(0.3f, 1.2f)).Value()};
    props.push_back({floor, glm::mat4(1.0f), Material{{0.75f, 0.7f, 0.62f, 1}, {}, false, false}});
    const glm::vec3 walls[4] = {{0, 1.5f, -8}, {0, 1.5f, 8}, {-8, 1.5f, 0}, {8, 1.5f, 0}};
    for (int i = 0; i < 4; ++i) {
        glm::mat4 m = glm::translate(glm::mat4(1.0f), walls[i]);
        // The wall mesh is 16 long on x, so the two walls at x = -8 and x = 8 need a quarter turn
        // to run along z. Multiplied after the translation, the rotation applies first and turns
        // the wall in place.
        if (i >= 2) m = glm::rotate(m, glm::radians(90.0f), glm::vec3(0, 1, 0));
        props.push_back({wall, m, Material{{0.5f, 0.56f, 0.66f, 1}, {}, false, false}});
    }
    for (int i = 0; i < 12; ++i) {
        // 0.5236 radians is about 30 degrees, so twelve steps close the circle of radius 4. At i =
        // 3 the prop stands near x = 4, z = 0.
        const float angle = float(i) * 0.5236f;
        glm::mat4 m =
            glm::translate(glm::mat4(1.0f), {4.0f * std::sin(angle), 0.6f, 4.0f * std::cos(angle)});
        props.push_back(
            {shapes[i % 4], m,
             Material{
                 {0.3f + 0.05f * float(i), 0.5f, 0.7f - 0.04f * float(i), 1}, {}, false, false}});
    }
    return props;
}

struct Walker {
    glm::vec3 position{0, 1.6f, 6};
    float yawDeg = 0, pitchDeg = -5;
    bool keys[4] = {};  // w a s d

    // Unit view direction: zero yaw and pitch look along -z, positive yaw turns left towards -x,
    // and positive pitch looks up.
    glm::vec3 Forward() const {
        const float yaw = glm::radians(yawDeg), pitch = glm::radians(pitchDeg);
        return {-std::sin(yaw) * std::cos(pitch), std::sin(pitch),
                -std::cos(yaw) * std::cos(pitch)};
    }
    glm::mat4 View() const {
        return glm::lookAt(position, position + Forward(), glm::vec3(0, 1, 0));
    }
    void Step(float seconds) {
        // Dropping y before normalising keeps the walk level and its speed independent of pitch.
        // The pitch limit in main keeps this vector from reaching zero length.
        const glm::vec3 f = glm::normalize(glm::vec3(Forward().x, 0, Forward().z));
        const glm::vec3 right = glm::cross(f, glm::vec3(0, 1, 0));
        const glm::vec3 move = f * float(keys[0] - keys[2]) + right * float(keys[3] - keys[1]);
        // Opposite keys cancel to a zero vector, and normalising that would put NaN into position
        // for good. Normalising also holds diagonals to 3 units per second.
        if (glm::length(move) > 0.0f) position += glm::normalize(move) * 3.0f * seconds;
    }
};

}  // namespace

int main(int argc, char** argv) {
    const std::string screenshot =
        argc == 3 && std::string(argv[1]) == "--screenshot" ? argv[2] : "";
    ph::WindowConfig config;
    config.title = "Room example";
    auto window = ph::Window::Create(config);
    if (!window) {
        ph::Log::Error(window.Status().message);
        return 1;
    }
    // Input must not outlive the window it is given. Locals are destroyed in reverse order, so
    // declaring the window first makes it go last.
    auto renderer = ph::Renderer::Create(*window.Value());
    auto input = ph::WindowInput::Create(window.Value().get());
    if (!renderer || !input) {
        ph::Log::Error(!renderer ? renderer.Status().message : input.Status().message);
        return 1;
    }
    ph::Renderer& r = *renderer.Value();
    ph::WindowInput& in = *input.Value();
    auto font = r.LoadFont(ph::kDefaultFontPath);
    auto bold = r.LoadFont(ph::kDefaultBoldFontPath);
    if (!font || !bold) {
        ph::Log::Error(!font ? font.Status().message : bold.Status().message);
        return 1;
    }
    const std::vector<Prop> props = BuildRoom(r);
    Walker walker;
    std::string label = "Press T and type";
    std::vector<ph::InputEvent> events;
    std::uint32_t last = 0;
    for (bool running = true; running;) {
        events.clear();
        in.Poll(events);
        for (const ph::InputEvent& e : events) {
            const bool down = e.type == ph::InputEventType::KeyDown;
            if (e.type == ph::InputEventType::Quit) running = false;
            if ((down || e.type == ph::InputEventType::KeyUp) && !in.IsTextInputActive()) {
                const char* names[4] = {"w", "a", "s", "d"};
                // A key that doesn't match keeps its stored state, so releasing W leaves a held D
                // moving the walker.
                for (int k = 0; k < 4; ++k)
                    walker.keys[k] = e.key == names[k] ? down : walker.keys[k];
            }
            // One press undoes one level only: typing ends first, then the pointer lock, and with
            // neither active the program quits.
            if (down && e.key == "escape") {
                if (in.IsTextInputActive())
                    in.StopTextInput();
                else if (in.IsPointerLocked())
                    (void)in.SetPointerLocked(false);
                else
                    running = false;
            }
            if (down && e.key == "f11") (void)window.Value()->ToggleFullscreen();
            if (down && e.key == "t" && !in.IsTextInputActive()) {
                label.clear();
                in.StartTextInput();
            } else if (down && e.key == "backspace" && in.IsTextInputActive()) {
                // One character may take several bytes, so the cut goes to the offset where the
                // last one starts instead of to size - 1.
                label.resize(ph::PreviousUtf8Offset(label, label.size()));
            }
            if (e.type == ph::InputEventType::TextInput) label += e.text;
            if (e.type == ph::InputEventType::MouseButtonDown && !in.IsTextInputActive())
                (void)in.SetPointerLocked(true);
            if (e.type == ph::InputEventType::MouseMove && in.IsPointerLocked()) {
                walker.yawDeg -= e.deltaPx.x * 0.15f;
                // Moving 100 pixels right turns the view 15 degrees right. Stopping at 80 degrees
                // keeps the view direction from lining up with the up vector, where lookAt has no
                // defined sideways axis.
                walker.pitchDeg = glm::clamp(walker.pitchDeg - e.deltaPx.y * 0.15f, -80.0f, 80.0f);
            }
        }
        const std::uint32_t now = events.empty() ? last + 16 : events.back().timeMs;
        // The step counts from last = 0 at first, so an event stamped 5000 ms would mean five
        // seconds of walking; the clamp allows 0.1, or 0.3 units. Frames without events count as
        // 16 ms.
        walker.Step(glm::clamp(float(now - last) / 1000.0f, 0.0f, 0.1f));
        last = now;

        r.BeginFrame({0.45f, 0.6f, 0.8f, 1});
        r.SetCameraPerspective(walker.View(), 65.0f, 0.05f, 100.0f);
        for (const Prop& p : props) r.DrawMesh(p.mesh, p.model, p.material);
        const glm::vec2 size = r.ViewportSize();
        ph::TextLayoutOptions title;
        title.pixelSize = 32;
        title.align = ph::TextAlign::Centre;
        title.verticalAlign = ph::TextVerticalAlign::Middle;
        r.DrawRect({0, 0, size.x, 56}, {0, 0, 0, 0.4f});
        r.DrawText(bold.Value(), "Room example", {0, 0, size.x, 56}, title, {1, 1, 1, 1});
        ph::TextLayoutOptions body;
        body.pixelSize = 20;
        r.DrawText(font.Value(), label, {24, size.y - 60, size.x - 48, 40}, body, {1, 1, 0.8f, 1});
        const ph::RenderStats& stats = r.LastFrameStats();
        r.DrawText(font.Value(), std::to_string(stats.drawCalls) + " draw calls",
                   {size.x - 220, 70, 200, 24}, body, {1, 1, 1, 0.8f});
        r.EndFrame();
        // Saved after EndFrame, once the HUD is drawn too, and before any Swap. The exit code
        // tells a calling script whether the save worked.
        if (!screenshot.empty()) {
            ph::RenderStatus s = r.SaveScreenshot(screenshot);
            if (!s) ph::Log::Error(s.message);
            return s ? 0 : 1;
        }
        window.Value()->Swap();
    }
    return 0;
}
