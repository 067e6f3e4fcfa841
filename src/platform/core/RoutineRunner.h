// RoutineRunner.h -- resumes timed routines when their wait is over, once per frame at most.
#pragma once

#include <coroutine>
#include <cstdint>
#include <vector>

#include "platform/core/Ref.h"
#include "platform/core/Routine.h"

namespace ph {

class Component;

class RoutineRunner {
public:
    // Takes ownership and runs the routine at once up to its first wait. Returns its handle, or
    // 0 when it finished without waiting (or was empty).
    RoutineHandle Start(Component& owner, Routine routine, double nowGameTime, uint64_t frame);
    // Stops a routine; its frame is freed at the next sweep. Safe to call from inside it.
    void Stop(RoutineHandle handle);
    void StopAll(const Component& owner);
    bool IsRunning(RoutineHandle handle) const;
    // Resumes every routine whose wait has run out; drops routines whose owner is gone.
    void Run(double nowGameTime, uint64_t frame);
    size_t Count() const { return m_entries.size(); }
    ~RoutineRunner();

private:
    using Handle = std::coroutine_handle<Routine::promise_type>;
    struct Entry {
        RoutineHandle id;
        Ref<Component> owner;
        Handle handle;
        double wakeTime;
        uint64_t lastFrame;  // frame of the last resume; one resume per frame at most
        bool stopped;
    };
    // Sets the entry's wake condition from what the routine awaited last.
    static void Arm(Entry& e, double now);
    void Sweep();

    std::vector<Entry> m_entries;
    RoutineHandle m_nextId = 1;
    bool m_running = false;
};

}  // namespace ph
