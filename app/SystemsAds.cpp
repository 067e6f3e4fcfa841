// SystemsAds.cpp -- the ad networks and the analytics client of a game run, and their commands.
#include <cstdio>
#include <memory>
#include <string>

#include "HostSystems.h"
#include "ScriptRunner.h"
#include "platform/ads/AdSystem.h"
#include "platform/analytics/AnalyticsSystem.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"

namespace app {
namespace {

// Puts the ad networks and the analytics client into the engine and gives scripts the commands to
// drive them. AddAdSystems loads the settings, builds both systems and hands them over to the
// engine. The handlers registered by AddAdCommands look their system up by type on every call, so
// a run without it gets an error message. Waiting for an ad goes through the runner's Await, while
// the other forms finish at once. Results are printed to stdout one flushed line at a time.
void PrintAdLine(const std::string& line) {
    std::fwrite(line.data(), 1, line.size(), stdout);
    std::fputc('\n', stdout);
    std::fflush(stdout);
}

std::string Seconds(double s) {
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%.2f", s);
    return buffer;
}

// "primary rewarded "unit-id"": which full-screen ad is on screen.
std::string Describe(const ph::AdOverlayState& o) {
    return std::string(ph::ToString(o.network)) + " " + std::string(ph::ToString(o.format)) +
           " \"" + o.adId + "\"";
}

// The `ad` command: wait-shown [MAX], complete, close, state.
bool AdCommand(ScriptRunner& runner, ph::Engine& engine, const ScriptCommand& cmd,
               std::string& error) {
    ph::AdSystem* ads = engine.GetSystem<ph::AdSystem>();
    if (!ads) {
        error = "this run has no ad networks";
        return false;
    }
    // The wait below keeps this reference after the function has returned, so the ad system has to
    // stay in the engine until the wait is over.
    ph::AdNetworks& n = ads->networks();
    const std::string& what = cmd.args[0];
    if (what == "wait-shown") {
        double max = 30;
        if (!ParseSeconds(cmd.args, 1, 30, max)) {
            error = "expected seconds, got " + cmd.args[1];
            return false;
        }
        runner.Await([&n] { return n.Overlay().showing; }, max,
                     [&n, max](bool shown, std::string& error) {
                         if (!shown) {
                             error = "no full-screen ad was shown within " + Seconds(max) + " s";
                             return false;
                         }
                         // Read again when the wait ends, so the line gives the ad and the seconds
                         // left at that moment and not at the start of the command.
                         const ph::AdOverlayState o = n.Overlay();
                         PrintAdLine("ad shown " + Describe(o) + " remaining " +
                                     Seconds(o.remainingSeconds) + " s");
                         return true;
                     });
        return true;
    }
    // The command table allows two words for every form because wait-shown takes a MAX, so "ad
    // close 5" passes the parser and is refused here.
    if (cmd.args.size() > 1) {
        error = "usage: ad " + what + " takes no argument";
        return false;
    }
    if (what == "complete" || what == "close") {
        // A copy taken before the ad is completed or closed, so the line printed afterwards still
        // names the ad that was showing.
        const ph::AdOverlayState o = n.Overlay();
        if (!o.showing) {
            error = "no full-screen ad is showing";
            return false;
        }
        // Just one of the two calls is made, chosen by the word. A false result means the ad
        // refused it, and the message uses the seconds left from the copy above.
        if (what == "complete" ? !n.Complete() : !n.Close()) {
            error = "the close control is not available yet (" + Seconds(o.remainingSeconds) +
                    " s of the ad left)";
            return false;
        }
        PrintAdLine(std::string(what == "complete" ? "ad completed " : "ad closed ") + Describe(o));
        return true;
    }
    if (what == "state") {
        std::string text = n.State().Describe();
        size_t start = 0;
        // Splits the text so that each line gets its own "ad " prefix. "a\nb\n" gives two lines,
        // since a final newline leaves nothing to print, and an empty text gives none.
        while (start < text.size()) {
            size_t end = text.find('\n', start);
            if (end == std::string::npos) end = text.size();
            PrintAdLine("ad " + text.substr(start, end - start));
            start = end + 1;
        }
        return true;
    }
    error = "unknown ad command '" + what + "' (wait-shown [MAX], complete, close, state)";
    return false;
}

// The `analytics dump` command.
bool AnalyticsCommand(ph::Engine& engine, const ScriptCommand& cmd, std::string& error) {
    // Checked before the client is looked up, so a misspelt word is reported as such even in a run
    // without analytics.
    if (cmd.args[0] != "dump") {
        error = "unknown analytics command '" + cmd.args[0] + "' (dump)";
        return false;
    }
    ph::AnalyticsSystem* analytics = engine.GetSystem<ph::AnalyticsSystem>();
    if (!analytics) {
        error = "this run has no analytics client";
        return false;
    }
    const std::vector<std::string> lines = analytics->client().Dump();
    for (const std::string& line : lines) PrintAdLine("analytics " + line);
    // The count comes last and is printed for an empty queue too, as "analytics queued 0".
    PrintAdLine("analytics queued " + std::to_string(lines.size()));
    return true;
}

}  // namespace

void AddAdSystems(ph::Engine& engine, const AppOptions& options) {
    int bad = 0;
    ph::AdSettings settings =
        ph::AdSystem::LoadSettings(engine.options().contentDir, options.adSettings, bad);
    auto ads =
        std::make_unique<ph::AdSystem>(settings, engine.options().seed, engine.options().threads);
    // An empty option leaves the loaded settings in force. The override has to come before the
    // move below, after which ads is null.
    if (!options.configUrl.empty()) ads->SetConfigUrlOverride(options.configUrl);
    engine.AddSystem(std::move(ads));

    ph::AnalyticsSettings analytics =
        ph::AnalyticsSettings::Load(engine.options().contentDir + "/analytics/settings.json");
    auto reporter =
        std::make_unique<ph::AnalyticsSystem>(ph::AnalyticsSystem::QueuePathBeside(engine.prefs()),
                                              std::move(analytics), engine.options().threads);
    // Set while reporter still owns the system; the next line gives it to the engine and leaves
    // the pointer null.
    reporter->client().SetUserAgent(engine.options().userAgent);
    engine.AddSystem(std::move(reporter));
}

// The handlers hold the runner and the engine by reference, so both must outlive any script run
// with them. The names must also stand in the table of Commands(), or the parser refuses the line
// before a handler is asked.
void AddAdCommands(ScriptRunner& runner, GameHost& host) {
    ph::Engine& engine = host.engine();
    runner.AddCommand("ad", [&runner, &engine](const ScriptCommand& cmd, std::string& error) {
        return AdCommand(runner, engine, cmd, error);
    });
    runner.AddCommand("analytics", [&engine](const ScriptCommand& cmd, std::string& error) {
        return AnalyticsCommand(engine, cmd, error);
    });
}

}  // namespace app
