// GameProcess.h -- runs the game binary as a child process for the hardening tests: its output
// read line by line, a time limit, and a kill at any moment.
#pragma once

#include <sys/types.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace test {

class GameProcess {
public:
    struct Options {
        std::vector<std::string> args;                         // after the binary's path
        std::vector<std::pair<std::string, std::string>> env;  // set in the child
        std::vector<std::string> unsetEnv;                     // removed in the child
        // Runs in the child before exec (a mount namespace, say); a non-empty result is printed
        // and the child exits with 125.
        std::function<std::string()> beforeExec;
    };

    // Starts the game binary with its standard output and error on one pipe.
    explicit GameProcess(const Options& options);
    ~GameProcess();  // kills and reaps the child if it still runs
    GameProcess(const GameProcess&) = delete;
    GameProcess& operator=(const GameProcess&) = delete;

    // Reads lines until one contains `text` (true) or the child's output ends or `seconds` pass.
    bool WaitForLine(const std::string& text, double seconds);
    // SIGKILL now, then reap.
    void Kill();
    // Waits for the exit (killing it after `seconds`) and reads the rest of the output.
    // Returns the exit code, or 128 + signal when a signal ended it.
    int Wait(double seconds);

    const std::vector<std::string>& lines() const { return m_lines; }
    std::string Output() const;  // every line read, joined by newlines
    bool Said(const std::string& text) const;

private:
    bool ReadSome(double seconds);  // false at end of output or time-out
    pid_t m_pid = -1;
    int m_fd = -1;
    int m_status = -1;
    std::string m_partial;
    std::vector<std::string> m_lines;
};

// The game binary this test build made.
std::string GameBinary();

}  // namespace test
