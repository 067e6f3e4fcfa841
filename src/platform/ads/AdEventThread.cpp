// AdEventThread.cpp -- hand-over of callback batches between the frame and the event thread.
#include "platform/ads/AdEventThread.h"

#if PH_THREADS
#include "platform/core/Log.h"

#include <utility>

namespace ph {

AdEventThread::AdEventThread() : m_thread([this] { Loop(); }) {}

AdEventThread::~AdEventThread() {
    {
        std::lock_guard lock(m_mutex);
        m_quit = true;
    }
    m_wake.notify_one();
    m_thread.join();
}

void AdEventThread::Run(Batch batch) {
    if (batch.empty()) return;
    if (IsEventThread()) {
        Log::Error("ads: event batch started from the event thread; dropped");
        return;
    }
    std::unique_lock lock(m_mutex);
    m_batch = std::move(batch);
    m_pending = true;
    m_wake.notify_one();
    m_done.wait(lock, [this] { return !m_pending; });
}

void AdEventThread::Loop() {
    std::unique_lock lock(m_mutex);
    while (true) {
        m_wake.wait(lock, [this] { return m_pending || m_quit; });
        if (m_pending) {
            Batch batch = std::move(m_batch);
            lock.unlock();
            for (auto& callback : batch) detail::RunAdCallback(callback);
            batch.clear();  // handler captures die here, on this thread, before the frame goes on
            lock.lock();
            m_pending = false;
            m_done.notify_all();
            continue;
        }
        if (m_quit) return;
    }
}

}  // namespace ph
#endif  // PH_THREADS
