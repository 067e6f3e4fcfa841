// SystemsPresentation.cpp -- window, renderer and input of a game run, and the screen commands.
#include <charconv>
#include <cmath>
#include <cstdio>
#include <memory>

#include "HostSystems.h"
#include "ScreenSystem.h"
#include "ScriptRunner.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/render/WindowInput.h"
#include "platform/ui/Button.h"
#include "platform/ui/UiNavigation.h"

namespace app {
namespace {

// Sets up the screen of a run and gives scripts the commands that act on it.
// AddPresentationSystems opens a ScreenSystem, connects its input mapper to the engine's
// UiNavigation and then moves the screen into the engine. The handlers from AddScreenCommands look
// the screen up again by type on each call, so they capture only a reference to the host, which
// must outlive the runner. Results go to stdout through PrintLine, while a handler that fails
// returns false with the reason in error.
bool ParseCoordinate(const std::string& s, float& out) {
    auto r = std::from_chars(s.data(), s.data() + s.size(), out);
    // The number must use up the whole string: "12px" parses as 12 but stops at the p, so it is
    // refused. from_chars also accepts "inf" and "nan", which isfinite rules out.
    return r.ec == std::errc() && r.ptr == s.data() + s.size() && std::isfinite(out);
}

void PrintLine(const std::string& line) {
    std::fwrite(line.data(), 1, line.size(), stdout);
    std::fputc('\n', stdout);
    // Flushed per line, since stdout to a pipe or file is otherwise buffered and a reader would
    // get the results late.
    std::fflush(stdout);
}

}  // namespace

void AddPresentationSystems(ph::Engine& engine, const AppOptions& options) {
    ScreenConfig config;
    config.windowed = !options.headless;
    config.vsync = options.vsync && options.script.empty();  // scripted runs are not paced
    config.contentDir = engine.options().contentDir;
    config.title = engine.options().appTitle;
    // Left empty for a scripted run, because main takes that screenshot itself once the script has
    // ended.
    if (options.script.empty()) config.screenshot = options.screenshot;
    auto screen = std::make_unique<ScreenSystem>(engine, config);
    // A failure is kept in error(); main reports it and exits before the game starts.
    if (!screen->Open()) ph::Log::Error("window: " + screen->error());

    // An existing UiNavigation is reused, so the mapper drives the one that the rest of the engine
    // finds by type.
    auto* navigation = engine.GetSystem<ph::UiNavigation>();
    if (!navigation) {
        navigation = static_cast<ph::UiNavigation*>(
            &engine.AddSystem(std::make_unique<ph::UiNavigation>(engine)));
    }
    screen->mapper().SetNavigation(navigation);
    if (screen->windowed()) {
        engine.openUrlHandler = [](const std::string& url) {
            if (ph::RenderStatus s = ph::WindowInput::OpenUrl(url); !s)
                ph::Log::Warning("open-url: " + s.message);
        };
    }
    // Added even when Open failed, so that main can still find the screen and read its error().
    // The pointer is empty after the move, so all setup through it has to come before this line.
    engine.AddSystem(std::move(screen));
}

void AddScreenCommands(ScriptRunner& runner, GameHost& host) {
    runner.AddCommand("tap", [&host](const ScriptCommand& cmd, std::string& error) {
        auto* screen = host.engine().GetSystem<ScreenSystem>();
        ph::Vec2 point;
        if (!ParseCoordinate(cmd.args[0], point.x) || !ParseCoordinate(cmd.args[1], point.y)) {
            error = "expected two numbers (reference pixels of 1280x720), got " + cmd.args[0] +
                    " " + cmd.args[1];
            return false;
        }
        if (!screen) {
            error = "this run has no screen";
            return false;
        }
        ph::Button* pressed = screen->Tap(point);
        const ph::InputMapper& m = screen->mapper();
        std::string what = pressed ? pressed->gameObject()->Path() + " pressed" : "nothing pressed";
        // A captured tap replaces the button text, so the line reports the ad rather than "nothing
        // pressed".
        if (m.lastTapCaptured())
            what = m.lastTapPressedCapture() ? "the ad's close control pressed"
                                             : "taken by the full-screen ad";
        PrintLine("tap " + cmd.args[0] + " " + cmd.args[1] + ": " + what);
        return true;
    });
    runner.AddCommand("screenshot", [&host](const ScriptCommand& cmd, std::string& error) {
        auto* screen = host.engine().GetSystem<ScreenSystem>();
        if (!screen) {
            error = "this run has no screen";
            return false;
        }
        if (!screen->Screenshot(cmd.args[0], error)) return false;
        PrintLine("screenshot " + cmd.args[0]);
        return true;
    });
    // The frame budget overlay, as F3 toggles it in the window (shown in screenshots too).
    runner.AddCommand("overlay", [&host](const ScriptCommand& cmd, std::string& error) {
        auto* screen = host.engine().GetSystem<ScreenSystem>();
        // With other words refused here, the comparison below can treat anything but "on" as
        // "off".
        if (cmd.args[0] != "on" && cmd.args[0] != "off") {
            error = "overlay on|off";
            return false;
        }
        if (!screen) {
            error = "this run has no screen";
            return false;
        }
        screen->SetOverlay(cmd.args[0] == "on");
        return true;
    });
}

}  // namespace app
