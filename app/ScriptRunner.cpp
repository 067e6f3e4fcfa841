// ScriptRunner.cpp -- the script commands.
#include "ScriptRunner.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <iostream>

#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Inspector.h"
#include "platform/core/Scene.h"
#include "platform/prefs/Prefs.h"
#include "platform/ui/Button.h"

namespace app {
namespace {

// Carries out parsed script commands one after another against a running game. Execute either
// finishes a command at once or, through Await, leaves a condition in m_wait; Advance then runs
// frames until that wait ends and asks its finish function for the result. m_next is the current
// command: it steps on after a success and jumps to the end after a failure. m_logMark separates
// log lines already used by a match from those still to be searched. Begin loads the commands
// before the first Advance; results go to stdout and failures to stderr.
bool SameName(std::string_view a, std::string_view b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               // tolower is undefined for negative values, which a plain char may hold for
               // non-ASCII bytes, hence the casts.
               return std::tolower(static_cast<unsigned char>(x)) ==
                      std::tolower(static_cast<unsigned char>(y));
           });
}

void Print(const std::string& line) {
    std::fwrite(line.data(), 1, line.size(), stdout);
    std::fputc('\n', stdout);
    // Flushed per line, so a program reading the output through a pipe sees each result as it
    // happens.
    std::fflush(stdout);
}

std::string Fixed(double v, int digits) {
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.*f", digits, v);
    return buf;
}

}  // namespace

bool ParseSeconds(const std::vector<std::string>& args, size_t index, double fallback,
                  double& out) {
    if (index >= args.size()) {
        out = fallback;
        return true;
    }
    const std::string& s = args[index];
    double d = 0;
    auto r = std::from_chars(s.data(), s.data() + s.size(), d);
    // The whole word has to be a finite number of at least 0: "5s" stops at the s and is refused,
    // as are "-1", "inf" and "nan". On failure out keeps its old value.
    if (r.ec != std::errc() || r.ptr != s.data() + s.size() || d < 0 || !std::isfinite(d))
        return false;
    out = d;
    return true;
}

ScriptRunner::ScriptRunner(GameHost& host) : m_host(host) {}

int ScriptRunner::Run(const std::vector<ScriptCommand>& commands) {
    Begin(commands);
    while (true) {
        // Advance gives no code after running a frame or while an outside wait is pending, so it
        // is simply called again.
        if (auto code = Advance()) return *code;
    }
}

// The log mark is not reset, so a second run on the same runner searches only the lines after the
// last match of the first.
void ScriptRunner::Begin(std::vector<ScriptCommand> commands) {
    m_commands = std::move(commands);
    m_next = 0;
    m_wait.reset();
}

int ScriptRunner::Fail(const std::string& error) {
    const ScriptCommand& cmd = m_commands[m_next];
    std::cerr << "line " << cmd.line << ": " << cmd.name << ": " << error << std::endl;
    // The command is read before this jump to the end. A later Advance would find nothing left and
    // return 0, so the 1 returned here is the one the caller must keep.
    m_next = m_commands.size();
    m_wait.reset();
    return 1;
}

// Commands that need no wait run back to back within one call. For a wait-scene followed by a
// click, each call runs one frame until the scene is up; then the wait finishes and the click runs
// in the same call, with no frame between them.
std::optional<int> ScriptRunner::Advance() {
    ph::Engine& e = m_host.engine();
    while (true) {
        if (m_wait) {
            // The condition is tested before the limit, so one that already holds costs no frame,
            // and one met exactly at the limit still counts as reached.
            bool reached = m_wait->until();
            // The small tolerance absorbs rounding in the summed frame times; a clock at
            // 29.9999999999 would otherwise run one frame past a limit of 30.
            if (!reached && m_wait->runsFrames &&
                !(e.HasQuit() || e.clock().unscaledTime >= m_wait->limit - 1e-9)) {
                m_host.Frame();
                return std::nullopt;
            }
            if (!reached && !m_wait->runsFrames) return std::nullopt;
            // Moved out first because the reset destroys the stored wait while its finish function
            // still has to be called.
            Wait wait = std::move(*m_wait);
            m_wait.reset();
            std::string error;
            if (!wait.finish(reached, error)) return Fail(error);
            ++m_next;
            continue;
        }
        // Tested before HasQuit, so a script whose last command ends the game returns 0, while a
        // further command after it fails.
        if (m_next >= m_commands.size()) return 0;
        const ScriptCommand& cmd = m_commands[m_next];
        std::string error;
        if (e.HasQuit()) return Fail("the game has quit");
        if (!Execute(cmd, error)) return Fail(error);
        // A command that started a wait stays current, so that a time-out is reported with its
        // line and name; the wait's end moves m_next on.
        if (!m_wait) ++m_next;
    }
}

// The limit is stored as a point in time: a wait begun at 12 s with a maximum of 30 ends at 42.
// Both functions are called after Execute has returned, so they must hold its local strings and
// numbers by value.
void ScriptRunner::Await(std::function<bool()> until, double maxSeconds, Finish finish,
                         bool runsFrames) {
    m_wait = Wait{std::move(until), m_host.engine().clock().unscaledTime + maxSeconds,
                  std::move(finish), runsFrames};
}

bool ScriptRunner::FindLog(const std::string& text, bool consume) {
    auto lines = m_host.LogLinesFrom(m_logMark);
    for (size_t i = 0; i < lines.size(); ++i) {
        if (lines[i].find(text) != std::string::npos) {
            // The matching line and those before it are used up: with the mark at 10 and a match
            // at index 2 the next search starts at 13. Two texts on the same line therefore cannot
            // be matched one after the other. A failed search leaves the mark alone, so a wait
            // looks through the same lines again each frame.
            if (consume) m_logMark += i + 1;
            return true;
        }
    }
    return false;
}

void ScriptRunner::Dump(const std::string& path) {
    ph::Engine& e = m_host.engine();
    // Depth-first in content order: "  name [tag] (inactive) {Type, Type (disabled)}".
    auto print = [](ph::GameObject* root, int baseDepth) {
        // A stack of objects still to print, with their depths, takes the place of recursion.
        std::vector<std::pair<ph::GameObject*, int>> work{{root, baseDepth}};
        while (!work.empty()) {
            auto [go, depth] = work.back();
            work.pop_back();
            std::string line(static_cast<size_t>(depth) * 2, ' ');
            line += go->name;
            if (go->tag != "Untagged") line += " [" + go->tag + "]";
            if (!go->activeSelf()) line += " (inactive)";
            if (!go->Components().empty()) {
                line += " {";
                for (size_t i = 0; i < go->Components().size(); ++i) {
                    if (i) line += ", ";
                    const auto& c = go->Components()[i];
                    line += c->Type().name;
                    if (!c->enabled()) line += " (disabled)";
                }
                line += "}";
            }
            Print(line);
            // Pushed last to first because the stack hands back the newest entry: with children A
            // and B, A and everything below it is printed before B.
            for (auto it = go->Children().rbegin(); it != go->Children().rend(); ++it)
                work.emplace_back(*it, depth + 1);
        }
    };
    if (!path.empty()) {
        if (ph::GameObject* go = e.Find(path))
            print(go, 0);
        else
            Print("no object at " + path);
        return;
    }
    for (ph::Scene* s : e.LoadedScenes()) {
        Print("scene " + s->name());
        for (ph::GameObject* root : s->Roots()) print(root, 1);
    }
}

bool ScriptRunner::Execute(const ScriptCommand& cmd, std::string& error) {
    ph::Engine& e = m_host.engine();
    ph::Inspector inspector(e);
    // Arguments are read by index without a check, relying on the counts ParseScript has enforced.
    // A caller that builds a command itself must keep to them.
    const auto& a = cmd.args;
    const std::string& n = cmd.name;

    // Added commands are looked up first, so one registered under a built-in name takes its place.
    if (auto it = m_extra.find(n); it != m_extra.end()) return it->second(cmd, error);

    if (n == "wait") {
        double seconds = 0;
        if (!ParseSeconds(a, 0, 0, seconds)) {
            error = "expected seconds, got " + a[0];
            return false;
        }
        double until = e.clock().unscaledTime + seconds;
        // Quitting also satisfies this condition, so the wait itself succeeds and the next command
        // reports the quit. The limit lies one second past the target (a wait of 2 begun at 10
        // aims for 12, with the limit at 13), which leaves the ending to the condition. A wait of
        // 0 runs no frame.
        Await([&e, until] { return e.clock().unscaledTime >= until - 1e-9 || e.HasQuit(); },
              seconds + 1, [](bool, std::string&) { return true; });
        return true;
    }
    if (n == "wait-scene") {
        double max = 30;
        if (!ParseSeconds(a, 1, 30, max)) {
            error = "expected seconds, got " + a[1];
            return false;
        }
        std::string scene = a[0];
        // The active scene can be null, so it is tested before its name is read.
        Await([&e, scene] { return e.ActiveScene() && SameName(e.ActiveScene()->name(), scene); },
              max,
              [&e, scene, max](bool reached, std::string& error) {
                  if (!reached)
                      error =
                          "scene '" + scene + "' not reached within " + Fixed(max, 2) +
                          " s (active: " + (e.ActiveScene() ? e.ActiveScene()->name() : "none") +
                          ")";
                  return reached;
              });
        return true;
    }
    if (n == "wait-log") {
        double max = 30;
        if (!ParseSeconds(a, 1, 30, max)) {
            error = "expected seconds, got " + a[1];
            return false;
        }
        std::string text = a[0];
        Await([this, text] { return FindLog(text, true); }, max,
              [text, max](bool reached, std::string& error) {
                  if (!reached)
                      error =
                          "no log line containing \"" + text + "\" within " + Fixed(max, 2) + " s";
                  return reached;
              });
        return true;
    }
    if (n == "expect-scene") {
        if (e.ActiveScene() && SameName(e.ActiveScene()->name(), a[0])) return true;
        error = "active scene is '" +
                (e.ActiveScene() ? e.ActiveScene()->name() : std::string("none")) + "'";
        return false;
    }
    if (n == "expect-log") {
        // Looks only at what has been logged so far and runs no frames; wait-log is the form that
        // gives the text time to appear.
        if (FindLog(a[0], true)) return true;
        error = "no log line containing \"" + a[0] + "\" since the last match";
        return false;
    }
    if (n == "expect-no-log") {
        // The search does not consume, so the check covers the lines since the last match and
        // leaves them for later commands.
        if (!FindLog(a[0], false)) return true;
        error = "a log line contains \"" + a[0] + "\"";
        return false;
    }
    if (n == "click") {
        ph::GameObject* go = e.Find(a[0]);
        if (!go) {
            error = "no object at " + a[0];
            return false;
        }
        if (!go->activeInHierarchy()) {
            error = a[0] + " is inactive";
            return false;
        }
        auto* button = go->GetComponent<ph::Button>();
        if (!button) {
            error = a[0] + " has no Button";
            return false;
        }
        if (!button->interactable || !button->enabled()) {
            error = a[0] + " is not pressable";
            return false;
        }
        // The button is pressed directly through its path; no screen position is involved in
        // finding it.
        button->Press();
        return true;
    }
    if (n == "call") {
        std::string result;
        std::vector<std::string> args(a.begin() + 1, a.end());
        if (!inspector.Call(a[0], args, &result, error)) return false;
        if (!result.empty()) Print(a[0] + "=" + result);
        return true;
    }
    if (n == "get") {
        auto v = inspector.Get(a[0], error);
        if (!v) return false;
        Print(a[0] + "=" + *v);
        return true;
    }
    if (n == "set") return inspector.Set(a[0], a[1], error);
    if (n == "expect") {
        std::string actual;
        if (inspector.Matches(a[0], a[1], actual, error)) return true;
        // An empty error means the value was read but differs; a reason given by the inspector is
        // kept.
        if (error.empty()) error = "expected " + a[1] + ", got " + actual;
        return false;
    }
    if (n == "focus") {
        // The parser checks only the number of arguments, so the word itself is checked here.
        if (a[0] != "lost" && a[0] != "gained") {
            error = "focus lost|gained";
            return false;
        }
        e.SetFocus(a[0] == "gained");
        return true;
    }
    if (n == "pref") {
        auto v = e.prefs().GetString(a[0]);
        Print(v ? a[0] + "=" + *v : a[0] + " (absent)");
        return true;
    }
    if (n == "now") {
        const ph::Clock& c = e.clock();
        Print("unscaled=" + Fixed(c.unscaledTime, 3) + " game=" + Fixed(c.time, 3) +
              " frame=" + std::to_string(c.frameCount) + " timescale=" + Fixed(c.timeScale, 4));
        return true;
    }
    if (n == "dump") {
        Dump(a.empty() ? std::string() : a[0]);
        return true;
    }
    if (n == "quit") {
        e.RequestQuit();
        // The frame after the request is run inside this command, not through Await, so it is over
        // before the next command is looked at.
        m_host.Frame();
        return true;
    }
    // Reached by names the parser accepts but that have neither a branch above nor a handler in
    // m_extra, such as tap in a run that added none.
    error = "not available in this build";
    return false;
}

}  // namespace app
