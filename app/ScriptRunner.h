// ScriptRunner.h -- runs a parsed headless script against a running game.
#pragma once

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "GameHost.h"
#include "Script.h"

namespace app {

class ScriptRunner {
public:
    // A command provided by a platform system (move-to, tap, ad ...): true on success, else
    // false with the reason in `error`.
    using Handler = std::function<bool(const ScriptCommand& cmd, std::string& error)>;

    explicit ScriptRunner(GameHost& host);
    void AddCommand(const std::string& name, Handler handler) { m_extra[name] = std::move(handler); }

    // Runs every command in order; returns 0, or 1 after printing "line N: reason" on stderr.
    int Run(const std::vector<ScriptCommand>& commands);
    // Runs one command; false with a reason.
    bool Execute(const ScriptCommand& cmd, std::string& error);

    // Runs frames until pred() holds or maxSeconds of unscaled time pass; false on time-out.
    bool RunUntil(const std::function<bool()>& pred, double maxSeconds);

private:
    bool WaitLog(const std::string& text, double maxSeconds);
    bool FindLog(const std::string& text, bool consume);
    void Dump(const std::string& path);

    GameHost& m_host;
    size_t m_logMark = 0;
    std::map<std::string, Handler> m_extra;
};

// Parses a MAX argument (seconds); `fallback` when absent.
bool ParseSeconds(const std::vector<std::string>& args, size_t index, double fallback, double& out);

}  // namespace app
