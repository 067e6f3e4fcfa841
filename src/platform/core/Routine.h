// Routine.h -- timed routines as C++20 coroutines: wait game seconds or one frame, then go on.
//
//   Routine GamePlayHandler::StartCutCamLength() {
//       co_await WaitSeconds{StartCamLength};
//       OnLevelStart();
//   }
//   m_shot = StartRoutine(StartCutCamLength());
#pragma once

#include <coroutine>
#include <cstdint>
#include <exception>
#include <utility>

namespace ph {

// Suspends the routine for this many seconds of game time (the time scale applies). Zero or a
// negative value waits until the next frame.
struct WaitSeconds {
    double seconds = 0;
};
// Suspends the routine until the next frame.
struct NextFrame {};

// Identifies a started routine; 0 is "none".
using RoutineHandle = uint64_t;

// A routine that has been created but not started, or is owned by the routine runner. Move-only;
// destroying an unstarted routine frees its frame.
class Routine {
public:
    enum class WaitKind : uint8_t { None, Seconds, Frame };

    struct promise_type {
        WaitKind wait = WaitKind::None;
        double seconds = 0;

        Routine get_return_object() {
            return Routine(std::coroutine_handle<promise_type>::from_promise(*this));
        }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception() { std::terminate(); }

        struct Awaiter {
            bool await_ready() const noexcept { return false; }
            void await_suspend(std::coroutine_handle<>) const noexcept {}
            void await_resume() const noexcept {}
        };
        Awaiter await_transform(WaitSeconds w) {
            wait = WaitKind::Seconds;
            seconds = w.seconds;
            return {};
        }
        Awaiter await_transform(NextFrame) {
            wait = WaitKind::Frame;
            return {};
        }
    };

    Routine() = default;
    explicit Routine(std::coroutine_handle<promise_type> h) : m_handle(h) {}
    Routine(Routine&& other) noexcept : m_handle(std::exchange(other.m_handle, {})) {}
    Routine& operator=(Routine&& other) noexcept {
        if (this != &other) {
            Reset();
            m_handle = std::exchange(other.m_handle, {});
        }
        return *this;
    }
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine() { Reset(); }

    bool Valid() const { return static_cast<bool>(m_handle); }
    // Hands the coroutine over to the runner.
    std::coroutine_handle<promise_type> Release() { return std::exchange(m_handle, {}); }

private:
    void Reset() {
        if (m_handle) m_handle.destroy();
        m_handle = {};
    }
    std::coroutine_handle<promise_type> m_handle;
};

}  // namespace ph
