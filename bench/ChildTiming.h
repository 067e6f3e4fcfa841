// ChildTiming.h -- times one measurement in a fresh child process, so nothing a previous one
// made (parsed content, clips, registered types, caches) is reused.
#pragma once

#include <sys/wait.h>
#include <unistd.h>

namespace bench {

// Forks, runs `measure` in the child (it returns seconds, negative on failure) and hands the
// result back through a pipe. Returns the child's seconds, or a negative number when the pipe,
// the fork or the child failed.
template <class Measure>
double SecondsInChild(Measure measure) {
    int fds[2];
    if (::pipe(fds) != 0) return -1;
    const pid_t child = ::fork();
    if (child < 0) {
        ::close(fds[0]);
        ::close(fds[1]);
        return -1;
    }
    if (child == 0) {
        ::close(fds[0]);
        const double seconds = measure();
        const ssize_t written = ::write(fds[1], &seconds, sizeof seconds);
        ::_exit(written == sizeof seconds ? 0 : 1);
    }
    ::close(fds[1]);
    double seconds = -1;
    const ssize_t got = ::read(fds[0], &seconds, sizeof seconds);
    ::close(fds[0]);
    int status = 0;
    ::waitpid(child, &status, 0);
    return got == sizeof seconds ? seconds : -1;
}

}  // namespace bench
