// Scheduler.cpp -- the delayed-call heap.
#include "platform/core/Scheduler.h"

#include <algorithm>

#include "platform/core/Component.h"
#include "platform/core/TypeInfo.h"

namespace ph {

void Scheduler::Schedule(Component& target, const OperationInfo& op, double dueTime,
                         double periodSeconds) {
    m_heap.push_back(Call{dueTime, m_nextSeq++, Ref<Component>(&target), &op, periodSeconds});
    std::push_heap(m_heap.begin(), m_heap.end(), Later);
}

void Scheduler::Cancel(const Component& target, const OperationInfo* op) {
    auto gone = [&](const Call& c) {
        return c.target.Unchecked() == &target && (op == nullptr || c.op == op);
    };
    std::erase_if(m_deferred, gone);
    auto it = std::remove_if(m_heap.begin(), m_heap.end(), gone);
    if (it == m_heap.end()) return;
    m_heap.erase(it, m_heap.end());
    std::make_heap(m_heap.begin(), m_heap.end(), Later);
}

bool Scheduler::IsScheduled(const Component& target, const OperationInfo& op) const {
    return std::any_of(m_heap.begin(), m_heap.end(), [&](const Call& c) {
        return c.target.Unchecked() == &target && c.op == &op && c.target.Get();
    });
}

void Scheduler::Run(double now) {
    const uint64_t limit = m_nextSeq;
    while (!m_heap.empty() && m_heap.front().due <= now) {
        std::pop_heap(m_heap.begin(), m_heap.end(), Later);
        Call call = m_heap.back();
        m_heap.pop_back();
        if (call.seq >= limit) {  // scheduled during this run: its turn comes next frame
            m_deferred.push_back(call);
            continue;
        }
        Component* target = call.target.Get();
        if (!target) continue;
        if (call.period >= 0) {
            Call next = call;
            next.due = call.period > 0 ? call.due + call.period : now;
            next.seq = m_nextSeq++;
            if (next.due <= now) {
                m_deferred.push_back(next);
            } else {
                m_heap.push_back(next);
                std::push_heap(m_heap.begin(), m_heap.end(), Later);
            }
        }
        call.op->invoke0(static_cast<Component*>(target));
    }
    // Calls that became due during this run (and repeating calls that fell behind in a long
    // frame) fire at the next run, once per frame until they catch up.
    for (Call& c : m_deferred) {
        m_heap.push_back(c);
        std::push_heap(m_heap.begin(), m_heap.end(), Later);
    }
    m_deferred.clear();
}

}  // namespace ph
