// WebMain.cpp -- entry point of the browser build: the same game run as the desktop executable,
// with its frames driven by the browser's display callback instead of a loop of its own. Normal
// play steps the real elapsed time once per callback; a script (?script=) steps the fixed --dt
// several times per callback, within a wall-time budget, draws the last state, and hands taps
// and screenshots to the driver through "@ph:" console messages (docs/web-build.md).
#include <emscripten.h>
#include <emscripten/html5.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <memory>
#include <sstream>

#include <unistd.h>

#include "AppOptions.h"
#include "GameHost.h"
#include "HostSystems.h"
#include "ScreenSystem.h"
#include "Script.h"
#include "ScriptRunner.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Scene.h"
#include "platform/prefs/Prefs.h"
#include "platform/render/InputEvent.h"
#include "platform/ui/Button.h"

namespace {

// How long one display callback may run script frames before it gives the page back.
constexpr double kScriptBudgetMs = 30;
// The reference screen tap coordinates are given in (as on desktop).
constexpr float kReferenceWidth = 1280, kReferenceHeight = 720;
// The smallest button a finger should have to aim at, and the size of a CSS pixel on phones
// (browsers there keep 160 CSS pixels to the inch, give or take).
constexpr double kMinTouchTargetMm = 9, kCssPixelsPerMm = 160 / 25.4;

// The page's side of the driver messages (web/boot.js): an id per request, the driver's answer
// collected by window.phAck.
EM_JS(int, ph_web_request, (const char* kind, const char* args),
      { return Module.phRequest(UTF8ToString(kind), UTF8ToString(args)); });
// -1 while unanswered, 0 done, 1 failed (the reason is then in ph_web_answer_error).
EM_JS(int, ph_web_answer, (int id), { return Module.phAnswer(id); });
EM_JS(char*, ph_web_answer_error, (int id), {
    const text = Module.phAnswerError(id);
    const size = lengthBytesUTF8(text) + 1;
    const out = _malloc(size);
    stringToUTF8(text, out, size);
    return out;
});
EM_JS(void, ph_web_exit, (int code), { Module.phExit(code); });
// Writes the IndexedDB-backed preference folder out (queued behind a save in progress).
EM_JS(void, ph_web_sync_prefs, (), { Module.phSyncPrefs(); });
EM_JS(void, ph_web_ready, (), { Module.phReady(); });
// CSS pixel size of the canvas (the driver taps in CSS pixels).
// Drawable pixels per CSS pixel.
EM_JS(double, ph_web_device_pixel_ratio, (), { return window.devicePixelRatio || 1; });
EM_JS(double, ph_web_canvas_css_width, (), { return Module.canvas.getBoundingClientRect().width; });
EM_JS(double, ph_web_canvas_css_height, (),
      { return Module.canvas.getBoundingClientRect().height; });

void PrintLine(const std::string& line) {
    std::fwrite(line.data(), 1, line.size(), stdout);
    std::fputc('\n', stdout);
    std::fflush(stdout);
}

std::string AnswerError(int id) {
    char* text = ph_web_answer_error(id);
    std::string s = text ? text : "";
    std::free(text);
    return s;
}

struct WebGame {
    app::AppOptions options;
    std::unique_ptr<app::GameHost> host;
    std::unique_ptr<app::ScriptRunner> runner;
    app::ScreenSystem* screen = nullptr;
    double lastMs = 0;
    double dt = 1.0 / 60;
    bool finished = false;
    bool paced = false;  // --realtime script: one frame a callback
    int finalShot = 0;   // request id of the --screenshot taken when the script ends
    int finalCode = 0;
};

WebGame* g_game = nullptr;

// The driver answers a tap once the real touch is in the page's event queue; the queued events
// are then applied at once, as the desktop tap presses at once, and the line names what the
// touch pressed.
void AddDriverCommands(WebGame& game) {
    app::ScriptRunner& runner = *game.runner;
    runner.AddCommand("tap", [&game](const app::ScriptCommand& cmd, std::string& error) {
        float x = 0, y = 0;
        char* end = nullptr;
        x = std::strtof(cmd.args[0].c_str(), &end);
        bool ok = end && *end == '\0' && !cmd.args[0].empty();
        y = std::strtof(cmd.args[1].c_str(), &end);
        ok = ok && end && *end == '\0' && !cmd.args[1].empty() && std::isfinite(x) &&
             std::isfinite(y);
        if (!ok) {
            error = "expected two numbers (reference pixels of 1280x720), got " + cmd.args[0] +
                    " " + cmd.args[1];
            return false;
        }
        if (!game.screen || !game.screen->windowed()) {
            error = "this run has no screen";
            return false;
        }
        char args[96];
        std::snprintf(args, sizeof args, "%.2f %.2f",
                      x / kReferenceWidth * ph_web_canvas_css_width(),
                      y / kReferenceHeight * ph_web_canvas_css_height());
        const int id = ph_web_request("tap", args);
        std::string line = "tap " + cmd.args[0] + " " + cmd.args[1] + ": ";
        game.runner->Await(
            [id] { return ph_web_answer(id) >= 0; }, 1e9,
            [&game, id, line](bool, std::string& error) {
                if (ph_web_answer(id) != 0) {
                    error = "the driver could not tap: " + AnswerError(id);
                    return false;
                }
                ph::Button* pressed = game.screen->ApplyQueuedEvents();
                PrintLine(line + (pressed ? pressed->gameObject()->Path() + " pressed"
                                          : "nothing pressed"));
                return true;
            },
            false);
        return true;
    });
    runner.AddCommand("screenshot", [&game](const app::ScriptCommand& cmd, std::string& error) {
        if (!game.screen || !game.screen->windowed()) {
            error = "this run has no screen";
            return false;
        }
        game.screen->Redraw();
        const int id = ph_web_request("screenshot", cmd.args[0].c_str());
        std::string path = cmd.args[0];
        game.runner->Await([id] { return ph_web_answer(id) >= 0; }, 1e9,
                           [id, path](bool, std::string& error) {
                               if (ph_web_answer(id) != 0) {
                                   error = AnswerError(id);
                                   return false;
                               }
                               PrintLine("screenshot " + path);
                               return true;
                           },
                           false);
        return true;
    });
}

void Finish(WebGame& game, int code) {
    game.finished = true;
    emscripten_cancel_main_loop();
    ph_web_exit(code);
}

// Frame statistics the measuring tools read from the page (Module.phFrames): wall milliseconds
// of each frame's work on the page's thread, and whether a level was being played.
// The bodies are JavaScript: kept as written.
// clang-format off
EM_JS(void, ph_web_frame_stats, (double workMs, int inLevel), {
    const frames = (Module.phFrames = Module.phFrames || []);
    frames.push([workMs, inLevel, performance.now()]);
    if (frames.length > 20000) frames.splice(0, 10000);
});
EM_JS(void, ph_web_first_frame, (), {
    if (Module.phFirstFrameMs === undefined) Module.phFirstFrameMs = performance.now();
});
// clang-format on

bool InLevel(WebGame& game) {
    const ph::Scene* s = game.host->engine().ActiveScene();
    return s && s->name() == "GamePlay";
}

void ScriptTick() {
    WebGame& game = *g_game;
    if (game.finished) return;
    if (game.paced && !game.finalShot) {
        // A paced script (--realtime): one fixed step a callback, every frame drawn, as in
        // play; for measuring a level's frames.
        const double start = emscripten_get_now();
        std::optional<int> code = game.runner->Advance();
        if (game.screen) game.screen->Redraw();
        ph_web_first_frame();
        ph_web_frame_stats(emscripten_get_now() - start, InLevel(game));
        if (code) Finish(game, *code);
        return;
    }
    if (game.finalShot) {
        int answer = ph_web_answer(game.finalShot);
        if (answer < 0) return;
        if (answer != 0) {
            std::cerr << "screenshot: " << AnswerError(game.finalShot) << std::endl;
            if (game.finalCode == 0) game.finalCode = 1;
        }
        Finish(game, game.finalCode);
        return;
    }
    const double start = emscripten_get_now();
    bool ranFrame = false;
    while (true) {
        const uint64_t before = game.host->engine().clock().frameCount;
        std::optional<int> code = game.runner->Advance();
        ranFrame = ranFrame || game.host->engine().clock().frameCount != before;
        if (code) {
            if (game.screen) game.screen->Redraw();
            if (!game.options.screenshot.empty() && game.screen && game.screen->windowed()) {
                game.finalCode = *code;
                game.finalShot = ph_web_request("screenshot", game.options.screenshot.c_str());
                return;
            }
            Finish(game, *code);
            return;
        }
        // A request to the driver is answered in a later callback, after the page's events.
        if (game.runner->WaitingOutside()) break;
        if (emscripten_get_now() - start > kScriptBudgetMs) break;
    }
    if (ranFrame && game.screen) {
        game.screen->Redraw();
        ph_web_first_frame();
    }
}

void PlayTick() {
    WebGame& game = *g_game;
    ph::Engine& engine = game.host->engine();
    if (engine.HasQuit()) {
        Finish(game, 0);
        return;
    }
    const double start = emscripten_get_now();
    engine.Step(game.dt);
    ph_web_first_frame();
    const double now = emscripten_get_now();
    ph_web_frame_stats(now - start, InLevel(game));
    game.dt = std::clamp((now - game.lastMs) / 1000.0, 0.0, 0.1);
    game.lastMs = now;
}

}  // namespace

// The page calls this when it is hidden or shown again (the tab switched, the phone locked):
// the game loses or regains the focus at once, since no frame runs while the page is hidden.
extern "C" EMSCRIPTEN_KEEPALIVE void ph_web_page_visible(int visible) {
    if (!g_game || !g_game->screen || g_game->finished) return;
    ph::InputEvent e;
    e.type = visible ? ph::InputEventType::FocusGained : ph::InputEventType::FocusLost;
    g_game->screen->mapper().Handle(e);
}

// The top of the wasm heap: the most the game's allocations have reached (it never shrinks).
extern "C" EMSCRIPTEN_KEEPALIVE unsigned ph_web_heap_top() {
    return static_cast<unsigned>(reinterpret_cast<uintptr_t>(sbrk(0)));
}

int main(int argc, char** argv) {
    int exitCode = 0;
    auto options = app::ParseOptions(argc, argv, exitCode);
    if (!options) {
        ph_web_exit(exitCode);
        return exitCode;
    }
    // Scripts draw on the page's canvas (the driver's screenshots and taps need it) but keep
    // the headless run's load order, so a script prints what it prints on desktop.
    const bool scripted = !options->script.empty();
    if (scripted) {
        options->headless = false;
        options->window = true;
        options->deterministicLoads = true;
    }
    std::vector<app::ScriptCommand> script;
    if (scripted) {
        std::ifstream in(options->script, std::ios::binary);
        if (!in) {
            std::cerr << "cannot read script " << options->script << std::endl;
            ph_web_exit(2);
            return 2;
        }
        std::stringstream text;
        text << in.rdbuf();
        std::string error;
        auto parsed = app::ParseScript(text.str(), error);
        if (!parsed) {
            std::cerr << options->script << ": " << error << std::endl;
            ph_web_exit(2);
            return 2;
        }
        script = std::move(*parsed);
    }
    // A committed write of a store in the IndexedDB-backed folder is saved there at once, so a
    // finished save survives a reload or a killed tab.
    ph::Prefs::SetCommitHook([](const std::string& path) {
        if (path.rfind("/prefs/", 0) == 0) ph_web_sync_prefs();
    });
    auto* game = new WebGame;
    g_game = game;
    // The browser paces frames itself; the host's own pacing would wait on the page's thread.
    game->paced = scripted && options->realtime;
    options->realtime = false;
    game->options = *options;
    game->host = std::make_unique<app::GameHost>(*options);
    game->screen = game->host->engine().GetSystem<app::ScreenSystem>();
    if (!game->screen || !game->screen->windowed()) {
        std::cerr << options->appFolder << ": "
                  << (game->screen ? game->screen->error() : "no window") << std::endl;
        ph_web_exit(4);
        return 4;
    }
    // Buttons smaller than a fingertip take a finger that lands close to them.
    game->screen->mapper().settings().minTouchTargetPx =
        float(kMinTouchTargetMm * kCssPixelsPerMm * ph_web_device_pixel_ratio());
    if (!game->host->Start()) {
        std::cerr << "the game could not start (see the log above)" << std::endl;
        ph_web_exit(3);
        return 3;
    }
    // Played by a person: the first seconds of the 3D view choose the graphics quality.
    if (!scripted) game->screen->SetChooseQuality(true);
    if (scripted) {
        // As in a headless script run, addresses are logged, not opened in a new tab.
        game->host->engine().openUrlHandler = [](const std::string& url) {
            ph::Log::Info("open-url: " + url);
        };
        game->runner = std::make_unique<app::ScriptRunner>(*game->host);
        app::AddPlayerCommands(*game->runner, *game->host);
        app::AddScreenCommands(*game->runner, *game->host);
        app::AddAdCommands(*game->runner, *game->host);
        AddDriverCommands(*game);
        game->runner->Begin(std::move(script));
        game->screen->SetDrawEveryFrame(false);
        ph_web_ready();
        emscripten_set_main_loop(ScriptTick, 0, 0);
        return 0;
    }
    game->lastMs = emscripten_get_now();
    ph_web_ready();
    emscripten_set_main_loop(PlayTick, 0, 0);
    return 0;
}
