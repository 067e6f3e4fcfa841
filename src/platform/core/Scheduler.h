// Scheduler.h -- delayed and repeating calls of component operations, on game time.
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "platform/core/Ref.h"

namespace ph {

class Component;
struct OperationInfo;

// Runs a component's operation (found by name when scheduled) after a delay and, for a
// repeating call, again every period. Calls are ordered by due time, then by scheduling order.
// A call whose component has been destroyed is dropped when it comes due. Steady-state
// scheduling and firing allocate nothing once the queue has grown to its working size.
class Scheduler {
public:
    // periodSeconds < 0: a one-shot call. A period of 0 repeats every frame.
    void Schedule(Component& target, const OperationInfo& op, double dueTime, double periodSeconds);
    // Removes calls of one component (all of them when op is null).
    void Cancel(const Component& target, const OperationInfo* op);
    bool IsScheduled(const Component& target, const OperationInfo& op) const;
    // Fires every call due at or before nowGameTime that was scheduled before this call began.
    void Run(double nowGameTime);
    size_t Pending() const { return m_heap.size(); }
    void Clear() { m_heap.clear(); }

private:
    struct Call {
        double due;
        uint64_t seq;
        Ref<Component> target;
        const OperationInfo* op;
        double period;
    };
    static bool Later(const Call& a, const Call& b) {
        return a.due != b.due ? a.due > b.due : a.seq > b.seq;
    }
    std::vector<Call> m_heap;      // min-heap on (due, seq)
    std::vector<Call> m_deferred;  // calls scheduled during Run that are already due
    uint64_t m_nextSeq = 0;
};

}  // namespace ph
