// AppOptions.h -- the command line of the prankhouse executable.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace app {

struct AppOptions {
    // The game's names, handed to the engine: its folder in the user's data and cache folders
    // (also the name the app's error lines start with), its window title and the user agent of
    // its HTTP requests.
    std::string appFolder = "prankhouse";
    std::string appTitle = "Prankhouse";
    std::string userAgent = "Prankhouse/1";
    bool headless = false;
    bool realtime = false;      // pace headless frames to wall time
    bool checkContent = false;  // load every scene and asset, list problems, exit
    bool window = false;        // run a script in a window instead of headless
    bool vsync = true;          // interactive windowed play waits for the display
    bool threads = true;        // platform threads (scene loads, ad events, analytics uploads)
    std::string scene;          // first scene to open (default: the one content/game.json names)
    std::string script;         // headless script to run
    std::string prefs;          // preference store file (default: the user's data folder)
    std::string log;            // also write log lines to this file
    std::string content;        // content folder (default: next to the executable)
    std::string screenshot;     // write a PNG of the window after the first frames, then quit
    std::string configUrl;      // remote ad configuration address (overrides the scene)
    std::vector<std::string> adSettings;  // ad network settings "key=value"
    uint64_t seed = 0;                    // 0: from the clock
    bool seedGiven = false;
    double dt = 1.0 / 60.0;  // fixed step, seconds
    // Background scene loads finish on the frame after they start (set by hosts; unset: when
    // headless and not realtime).
    std::optional<bool> deterministicLoads;
};

// Parses the command line. On --help or a usage error returns nullopt and sets exitCode.
std::optional<AppOptions> ParseOptions(int argc, char** argv, int& exitCode);

// The content folder to use: --content, $PH_CONTENT_DIR, the folder beside the build, or the
// source tree's content/.
std::string ResolveContentDir(const std::string& given);

}  // namespace app
