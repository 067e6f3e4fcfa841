// Threads.h -- whether this build may start threads of its own, and the run's choice.
//
// Desktop builds load scenes on a worker thread, deliver the primary ad network's events on a
// thread of their own and upload analytics from a background thread. The browser build starts no
// thread at all (its page must never wait, and a build with threads needs cross-origin isolation
// that breaks ad frames): every one of those has a backend that runs between frames instead.
// Desktop runs can pick those backends too (EngineOptions::threads, the --no-threads flag), so
// the normal tests cover them.
#pragma once

#if defined(__EMSCRIPTEN__)
#define PH_THREADS 0
#else
#define PH_THREADS 1
#endif

namespace ph {

// False in the browser build: code that would start a thread is not even compiled there.
inline constexpr bool kThreadsAvailable = PH_THREADS != 0;

// The backend a module uses: threads only when the build has them and the run asks for them.
constexpr bool UseThreads(bool requested) {
    return kThreadsAvailable && requested;
}

}  // namespace ph
