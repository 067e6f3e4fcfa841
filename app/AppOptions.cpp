// AppOptions.cpp -- command-line parsing.
#include "AppOptions.h"

#include <CLI/CLI.hpp>

#include <cstdlib>
#include <filesystem>
#include <iostream>

namespace app {

// Most options write straight into the result through references bound here, so the defaults in
// AppOptions stand for whatever the command line leaves out. The checks that involve several
// options run after the parse, once all values are in.
std::optional<AppOptions> ParseOptions(int argc, char** argv, int& exitCode) {
    AppOptions o;
    CLI::App cli{"prankhouse -- sneak into the teacher's house and pull off every prank"};
    cli.add_flag("--headless", o.headless, "run with no window, GPU or audio device");
    cli.add_option("--script", o.script, "run a headless script (one command per line)");
    // The option is kept so its count can be read later: the value alone cannot tell `--seed 0`
    // from no seed at all.
    auto* seed = cli.add_option("--seed", o.seed, "seed of the random source");
    cli.add_option("--prefs", o.prefs, "preference store file");
    cli.add_option("--dt", o.dt, "fixed time step in seconds (default 1/60)")
        ->check(CLI::Range(1e-4, 1.0));
    cli.add_option("--log", o.log, "also write log lines to this file");
    cli.add_flag("--realtime", o.realtime, "pace headless frames to wall time");
    cli.add_flag("--check-content", o.checkContent,
                 "load every scene and data asset, list problems");
    cli.add_option("--content", o.content, "content folder");
    cli.add_option("--screenshot", o.screenshot,
                   "write a PNG of the first frames and quit (with --script: when it ends)");
    cli.add_flag("--window", o.window, "run the script in a window (unpaced) instead of headless");
    bool noVsync = false;
    cli.add_flag("--no-vsync", noVsync, "do not wait for the display between frames");
    bool noThreads = false;
    cli.add_flag("--no-threads", noThreads,
                 "start no threads: scenes load in slices between frames, ad events and "
                 "analytics uploads are driven from the frame (as in the browser)");
    cli.add_option("--scene", o.scene, "open this scene first instead of the boot scene");
    cli.add_option("--config-url", o.configUrl, "address of the remote ad configuration");
    cli.add_option("--ads", o.adSettings, "ad network setting key=value (repeatable)");
    try {
        cli.parse(argc, argv);
    } catch (const CLI::ParseError& e) {
        // CLI11 prints the help text or the error here and returns 0 for help, non-zero for a
        // usage error. Both end in nullopt, so the caller tells them apart by exitCode.
        exitCode = cli.exit(e);
        if (exitCode == 0) exitCode = 0;
        return std::nullopt;
    }
    o.seedGiven = seed->count() > 0;
    o.vsync = !noVsync;
    o.threads = !noThreads;
    // Must come before the next check: `--script a --window` leaves headless false and passes,
    // while adding `--headless` as well is refused with code 2.
    if (!o.script.empty() && !o.window) o.headless = true;
    if (o.window && o.headless) {
        std::cerr << "--window and --headless exclude each other" << std::endl;
        exitCode = 2;
        return std::nullopt;
    }
    return o;
}

std::string ResolveContentDir(const std::string& given) {
    namespace fs = std::filesystem;
    if (!given.empty()) return given;
    if (const char* env = std::getenv("PH_CONTENT_DIR"); env && *env) return env;
    std::error_code ec;
    // The link exists on Linux; where it cannot be read, ec is set instead of an exception thrown,
    // and the search is skipped.
    fs::path exe = fs::read_symlink("/proc/self/exe", ec);
    if (!ec) {
        // Climbs from the executable's folder: /a/build/bin/game tries /a/build/bin, /a/build,
        // then /a. Stopping at the root matters because the root is its own parent and the loop
        // would not end.
        for (fs::path p = exe.parent_path(); !p.empty() && p != p.root_path();
             p = p.parent_path()) {
            if (fs::exists(p / "content" / "game.json", ec)) return (p / "content").string();
        }
    }
    return std::string(PH_SOURCE_DIR) + "/content";
}

}  // namespace app
