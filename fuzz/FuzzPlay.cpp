// FuzzPlay.cpp -- fuzz target: scripts run against a booted game (the main menu of the real
// content, headless). Commands that read or change the game without running frames for long:
// get, set, expect, call, click, pref, dump, focus, key and the log checks; each input then
// runs one frame so what it queued (a scene change, a removal) happens too. The game is booted
// again every 2,000 inputs so what earlier inputs changed does not pile up.
//
// Properties: never a crash, hang or leak, whatever the paths, values and operations named.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <set>
#include <string>
#include <string_view>

#include "AppOptions.h"
#include "FuzzSupport.h"
#include "GameHost.h"
#include "HostSystems.h"
#include "Script.h"
#include "ScriptRunner.h"
#include "platform/core/Engine.h"

namespace {

constexpr int kInputsPerBoot = 2000;
constexpr size_t kMaxCommands = 16;

// Commands that run no frames (or one), so a fuzz input cannot play for minutes.
const std::set<std::string> kAllowed = {
    "get",   "set", "expect",     "call",          "click",        "pref", "dump",
    "focus", "key", "expect-log", "expect-no-log", "expect-scene", "now",  "look-at"};

struct Game {
    std::unique_ptr<app::GameHost> host;
    std::unique_ptr<app::ScriptRunner> runner;
    int inputs = 0;

    void Boot() {
        runner.reset();
        host.reset();
        app::AppOptions o;
        o.headless = true;
        o.prefs = ":memory:";
        o.seed = 1;
        o.seedGiven = true;
        host = std::make_unique<app::GameHost>(o);
        fuzz::Check(host->Start(), "the game starts");
        // Boot screen to the main menu (10 s bar), so the menu's objects are there to poke.
        for (int i = 0; i < 11 * 60 && !host->engine().HasQuit(); ++i) host->Frame();
        runner = std::make_unique<app::ScriptRunner>(*host);
        app::AddPlayerCommands(*runner, *host);
        app::AddAdCommands(*runner, *host);
        inputs = 0;
    }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // Never destroyed: the log's sink list, which the host leaves at its end, may already be
    // gone when the process's statics are torn down.
    static Game& game = *new Game;
    static bool init = (fuzz::QuietLog(), true);
    (void)init;
    std::string error;
    auto script =
        app::ParseScript(std::string_view(reinterpret_cast<const char*>(data), size), error);
    if (!script) return 0;
    if (!game.host || game.inputs >= kInputsPerBoot || game.host->engine().HasQuit()) game.Boot();
    ++game.inputs;
    size_t run = 0;
    for (const app::ScriptCommand& cmd : *script) {
        if (!kAllowed.count(cmd.name)) continue;
        if (++run > kMaxCommands) break;
        std::string why;
        game.runner->Execute(cmd, why);  // failing commands are fine; crashing ones are not
    }
    game.host->Frame();
    return 0;
}
