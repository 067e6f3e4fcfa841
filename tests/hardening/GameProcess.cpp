// GameProcess.cpp -- fork, exec, read and reap the game binary.
#include "GameProcess.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>

namespace test {
namespace {

// Deadlines use the steady clock, so a change of the system time neither shortens nor lengthens
// them.
double Now() {
    using namespace std::chrono;
    return duration<double>(steady_clock::now().time_since_epoch()).count();
}

}  // namespace

std::string GameBinary() {
    return PH_GAME_BINARY;
}

GameProcess::GameProcess(const Options& options) {
    int fds[2];
    // If the pipe can't be made, m_pid and m_fd stay -1: Wait then returns -1 and WaitForLine
    // returns false. O_CLOEXEC closes the original ends at exec, while the dup2 copies on 1 and 2
    // stay open for the game.
    if (::pipe2(fds, O_CLOEXEC) != 0) return;
    std::vector<std::string> argv{GameBinary()};
    argv.insert(argv.end(), options.args.begin(), options.args.end());
    m_pid = ::fork();
    if (m_pid == 0) {
        ::dup2(fds[1], 1);
        ::dup2(fds[1], 2);
        // Removal comes before setting, so a name in both lists ends up set.
        for (const auto& name : options.unsetEnv) ::unsetenv(name.c_str());
        for (const auto& [name, value] : options.env) ::setenv(name.c_str(), value.c_str(), 1);
        if (options.beforeExec) {
            std::string why = options.beforeExec();
            if (!why.empty()) {
                // Standard error is already the pipe, and it is unbuffered, so the reason arrives
                // even though _exit flushes nothing.
                std::fprintf(stderr, "before exec: %s\n", why.c_str());
                ::_exit(125);
            }
        }
        // execv takes a null-terminated array of mutable pointers; these point into argv's
        // strings, which must outlive the call.
        std::vector<char*> raw;
        for (auto& a : argv) raw.push_back(a.data());
        raw.push_back(nullptr);
        ::execv(raw[0], raw.data());
        std::perror("exec");
        ::_exit(127);
    }
    ::close(fds[1]);
    // With the parent's write end closed, a read reports end of output once the child's side is
    // gone.
    m_fd = fds[0];
}

GameProcess::~GameProcess() {
    // A negative m_status means the child has not been reaped yet.
    if (m_pid > 0 && m_status < 0) Kill();
    if (m_fd >= 0) ::close(m_fd);
}

bool GameProcess::ReadSome(double seconds) {
    if (m_fd < 0) return false;
    pollfd p{m_fd, POLLIN, 0};
    int ms = static_cast<int>(seconds * 1000);
    if (::poll(&p, 1, ms < 0 ? 0 : ms) <= 0) return false;
    char buf[65536];
    ssize_t n = ::read(m_fd, buf, sizeof buf);
    if (n <= 0) return false;
    m_partial.append(buf, static_cast<size_t>(n));
    size_t start = 0;
    // Moves complete lines out and keeps the unfinished tail for the next read: "ab\ncd" yields
    // the line "ab" and leaves "cd" in m_partial.
    for (size_t nl; (nl = m_partial.find('\n', start)) != std::string::npos; start = nl + 1)
        m_lines.push_back(m_partial.substr(start, nl - start));
    m_partial.erase(0, start);
    return true;
}

bool GameProcess::WaitForLine(const std::string& text, double seconds) {
    double until = Now() + seconds;
    // Starts at 0, so lines read before this call can match as well, and each line is searched
    // once per call.
    size_t checked = 0;
    for (;;) {
        for (; checked < m_lines.size(); ++checked)
            if (m_lines[checked].find(text) != std::string::npos) return true;
        double left = until - Now();
        if (left <= 0 || !ReadSome(left)) return false;
    }
}

void GameProcess::Kill() {
    // Once reaped, the process id may belong to another process, so no signal is sent then.
    if (m_pid <= 0 || m_status >= 0) return;
    ::kill(m_pid, SIGKILL);
    ::waitpid(m_pid, &m_status, 0);
    // What the child wrote before it died is still in the pipe; draining it completes m_lines,
    // except for an unfinished last line.
    while (ReadSome(0)) {
    }
}

int GameProcess::Wait(double seconds) {
    if (m_pid <= 0) return -1;
    double until = Now() + seconds;
    while (m_status < 0) {
        if (::waitpid(m_pid, &m_status, WNOHANG) == m_pid) break;
        // Restores the "still running" mark, which the loop condition depends on.
        m_status = -1;
        if (Now() > until) {
            Kill();
            break;
        }
        // Reading while waiting keeps the child from blocking on a full pipe. At end of output
        // ReadSome returns at once, so the sleep prevents a busy loop.
        if (!ReadSome(0.05)) ::usleep(10000);
    }
    while (ReadSome(0)) {
    }
    // A last line without a newline becomes visible to Output and Said only here.
    if (!m_partial.empty()) m_lines.push_back(std::move(m_partial)), m_partial.clear();
    // A run killed at the time limit returns 128 + 9 = 137.
    if (WIFSIGNALED(m_status)) return 128 + WTERMSIG(m_status);
    return WIFEXITED(m_status) ? WEXITSTATUS(m_status) : -1;
}

std::string GameProcess::Output() const {
    std::string all;
    for (const auto& l : m_lines) all += l + "\n";
    return all;
}

bool GameProcess::Said(const std::string& text) const {
    for (const auto& l : m_lines)
        if (l.find(text) != std::string::npos) return true;
    return false;
}

}  // namespace test
