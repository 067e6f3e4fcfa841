// ScriptRunner.h -- runs a parsed headless script against a running game.
#pragma once

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "GameHost.h"
#include "Script.h"

namespace app {

class ScriptRunner {
public:
    // A command provided by a platform system (move-to, tap, ad ...): true on success, else
    // false with the reason in `error`. A command that waits calls Await before it returns.
    using Handler = std::function<bool(const ScriptCommand& cmd, std::string& error)>;
    // How a wait ends: reached says whether `until` held in time; returns the command's result.
    using Finish = std::function<bool(bool reached, std::string& error)>;

    explicit ScriptRunner(GameHost& host);
    void AddCommand(const std::string& name, Handler handler) {
        m_extra[name] = std::move(handler);
    }

    // Runs every command in order; returns 0, or 1 after printing "line N: reason" on stderr.
    int Run(const std::vector<ScriptCommand>& commands);

    // The same run in steps, for hosts whose caller owns the loop (the browser's frame
    // callback): Begin, then Advance until it returns an exit code. Each Advance runs commands
    // up to the next frame, runs that frame, and returns; it returns nothing while a wait
    // needs no frames (Await with runsFrames false) or frames are still due.
    void Begin(std::vector<ScriptCommand> commands);
    std::optional<int> Advance();
    // True when the current command waits on something outside the game (no frames run).
    bool WaitingOutside() const { return m_wait && !m_wait->runsFrames; }

    // Runs one command; false with a reason. A command that called Await is finished by Advance.
    bool Execute(const ScriptCommand& cmd, std::string& error);

    // Ends the current command once until() holds (checked before every frame) or maxSeconds of
    // unscaled time pass, the game quitting counting as a time-out; finish gives the result.
    // With runsFrames false no frames run meanwhile and only until() ends the wait.
    void Await(std::function<bool()> until, double maxSeconds, Finish finish,
               bool runsFrames = true);

private:
    struct Wait {
        std::function<bool()> until;
        double limit = 0;  // unscaled time
        Finish finish;
        bool runsFrames = true;
    };

    bool FindLog(const std::string& text, bool consume);
    void Dump(const std::string& path);
    // Prints the failure of the current command and returns the exit code 1.
    int Fail(const std::string& error);

    GameHost& m_host;
    size_t m_logMark = 0;
    std::map<std::string, Handler> m_extra;
    std::vector<ScriptCommand> m_commands;
    size_t m_next = 0;
    std::optional<Wait> m_wait;
};

// Parses a MAX argument (seconds); `fallback` when absent.
bool ParseSeconds(const std::vector<std::string>& args, size_t index, double fallback, double& out);

}  // namespace app
