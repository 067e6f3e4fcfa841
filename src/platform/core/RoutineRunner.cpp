// RoutineRunner.cpp -- routine bookkeeping.
#include "platform/core/RoutineRunner.h"

#include <algorithm>
#include <limits>

#include "platform/core/Component.h"

namespace ph {

RoutineRunner::~RoutineRunner() {
    // Entries hold plain coroutine handles that free nothing themselves, so the remaining frames
    // are destroyed here.
    for (Entry& e : m_entries) e.handle.destroy();
}

// Turns the last awaited wait into a wake time: at now = 10, a wait of 2.5 seconds gives 12.5. A
// wait of zero or less gives minus infinity, which passes any time check.
void RoutineRunner::Arm(Entry& e, double now) {
    auto& p = e.handle.promise();
    if (p.wait == Routine::WaitKind::Seconds && p.seconds > 0) {
        e.wakeTime = now + p.seconds;
    } else {
        e.wakeTime = -std::numeric_limits<double>::infinity();  // next frame
    }
    p.wait = Routine::WaitKind::None;
}

RoutineHandle RoutineRunner::Start(Component& owner, Routine routine, double now, uint64_t frame) {
    Handle h = routine.Release();
    if (!h) return 0;
    h.resume();
    if (h.done()) {
        h.destroy();
        return 0;
    }
    // Recording the current frame as the last resume keeps Run from resuming the routine again in
    // the frame that started it.
    Entry e{m_nextId++, Ref<Component>(&owner), h, 0, frame, false};
    Arm(e, now);
    m_entries.push_back(e);
    return e.id;
}

void RoutineRunner::Stop(RoutineHandle handle) {
    for (Entry& e : m_entries) {
        // Only marked, since the routine may be the one executing now, and erasing entries would
        // shift the indices Run is walking.
        if (e.id == handle) e.stopped = true;
    }
}

void RoutineRunner::StopAll(const Component& owner) {
    for (Entry& e : m_entries) {
        // Compares the stored pointer, so entries still match when the owner no longer counts as
        // live.
        if (e.owner.Unchecked() == &owner) e.stopped = true;
    }
}

bool RoutineRunner::IsRunning(RoutineHandle handle) const {
    return std::any_of(m_entries.begin(), m_entries.end(), [&](const Entry& e) {
        return e.id == handle && !e.stopped && e.owner.Get();
    });
}

void RoutineRunner::Run(double now, uint64_t frame) {
    m_running = true;
    // Index loop: routines started by routines are appended and wait for the next frame.
    for (size_t i = 0; i < m_entries.size(); ++i) {
        Entry& e = m_entries[i];
        if (e.stopped) continue;
        // A routine may use its owner after any wait, so it must not be resumed once the owner is
        // gone.
        if (!e.owner.Get()) {
            e.stopped = true;
            continue;
        }
        if (e.lastFrame == frame || now < e.wakeTime) continue;
        Handle h = e.handle;
        h.resume();
        // The routine may have started others, growing m_entries: look the entry up again.
        Entry& same = m_entries[i];
        same.lastFrame = frame;
        if (h.done()) {
            same.stopped = true;
        } else {
            // If the routine stopped itself while running, the mark survives, because Arm leaves
            // it alone, and the sweep below frees it.
            Arm(same, now);
        }
    }
    m_running = false;
    Sweep();
}

void RoutineRunner::Sweep() {
    // The predicate runs once per entry, so each stopped frame is destroyed once, and the
    // survivors keep their order.
    auto it = std::remove_if(m_entries.begin(), m_entries.end(), [](Entry& e) {
        if (!e.stopped) return false;
        e.handle.destroy();
        return true;
    });
    m_entries.erase(it, m_entries.end());
}

}  // namespace ph
