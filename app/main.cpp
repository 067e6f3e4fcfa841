// main.cpp -- entry point of the prankhouse executable: content check, game runs, scripts.
#include <fstream>
#include <iostream>
#include <sstream>

#include "AppOptions.h"
#include "GameHost.h"
#include "HostSystems.h"
#include "ScreenSystem.h"
#include "Script.h"
#include "ScriptRunner.h"
#include "platform/content/Content.h"
#include "platform/face/EngineTypes.h"
#include "shell/GameTypes.h"

namespace {

// Runs the executable in one of four ways: a content check, a script, interactive play, or a
// headless loop that lasts until the engine quits. Options and script are read before the GameHost
// is built, and the window is checked before the game starts, so each failure ends the run early
// with its own exit code: 2 for the script, 4 for the window, 3 for the start. A scripted run
// returns the runner's result.
int CheckContent(const app::AppOptions& o) {
    ph::RegisterEngineTypes();
    RegisterGameTypes();
    ph::Content content(app::ResolveContentDir(o.content));
    ph::AddEngineContentChecks(content);
    AddGameContentChecks(content);
    auto errors = content.CheckAll();
    int failures = 0;
    for (const auto& e : errors) {
        std::cout << e.ToString() << "\n";
        // Warnings are printed but do not fail the check: two errors and one warning print three
        // lines, count 2 and return 1.
        if (!e.warning) ++failures;
    }
    std::cout << "content check: " << content.SceneNames().size() << " scenes, " << failures
              << " error(s)" << std::endl;
    return failures == 0 ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
    int exitCode = 0;
    auto options = app::ParseOptions(argc, argv, exitCode);
    if (!options) return exitCode;
    if (options->checkContent) return CheckContent(*options);

    std::vector<app::ScriptCommand> script;
    if (!options->script.empty()) {
        std::ifstream in(options->script, std::ios::binary);
        if (!in) {
            std::cerr << "cannot read script " << options->script << std::endl;
            return 2;
        }
        std::stringstream text;
        text << in.rdbuf();
        std::string error;
        auto parsed = app::ParseScript(text.str(), error);
        if (!parsed) {
            std::cerr << options->script << ": " << error << std::endl;
            return 2;
        }
        script = std::move(*parsed);
    }
    app::GameHost host(*options);
    auto* screen = host.engine().GetSystem<app::ScreenSystem>();
    // A headless run skips this test, as its screen is set up without a window. The screen pointer
    // may be null, hence the fallback text.
    if (!options->headless && (!screen || !screen->windowed())) {
        std::cerr << options->appFolder << ": " << (screen ? screen->error() : "no window")
                  << std::endl;
        return 4;
    }
    if (!host.Start()) {
        std::cerr << "the game could not start (see the log above)" << std::endl;
        return 3;
    }
    if (!options->script.empty()) {
        // Declared after host, so it is destroyed first and its handlers never outlive the host
        // they refer to.
        app::ScriptRunner runner(host);
        app::AddPlayerCommands(runner, host);
        app::AddScreenCommands(runner, host);
        app::AddAdCommands(runner, host);
        int result = runner.Run(script);
        std::string error;
        const std::string& shot = options->screenshot;
        if (!shot.empty() && screen && !screen->Screenshot(shot, error)) {
            std::cerr << "screenshot: " << error << std::endl;
            // A script's own failure code wins; a failed screenshot only turns 0 into 1.
            if (result == 0) result = 1;
        }
        return result;
    }
    if (!options->headless) {
        app::RunInteractive(host);
        return 0;
    }
    while (!host.engine().HasQuit()) host.Frame();
    return 0;
}
