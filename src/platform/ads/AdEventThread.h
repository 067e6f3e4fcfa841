// AdEventThread.h -- the primary network's event thread: runs batches of callbacks in order.
#pragma once

#include "platform/ads/AdEventDelivery.h"
#include "platform/core/Threads.h"

#if PH_THREADS
#include <condition_variable>
#include <mutex>
#include <thread>

namespace ph {

// A thread of its own on which the primary network delivers its events, the way an ad SDK calls
// back from its networking thread. Run() hands a batch over and blocks until every callback of
// it has returned, so delivery is on another thread yet ordered with the caller's frame. Not in
// the browser build (no threads there; AdEventInline serves).
class AdEventThread : public AdEventDelivery {
public:
    AdEventThread();
    ~AdEventThread() override;  // joins; a batch in progress finishes first
    AdEventThread(const AdEventThread&) = delete;
    AdEventThread& operator=(const AdEventThread&) = delete;

    // Runs the callbacks on the event thread in order and returns when all have run. A callback
    // that throws is logged and skipped. [Limit: not callable from the event thread itself]
    void Run(Batch batch) override;
    std::thread::id Id() const override { return m_thread.get_id(); }
    bool IsEventThread() const override { return std::this_thread::get_id() == m_thread.get_id(); }

private:
    void Loop();

    std::mutex m_mutex;
    std::condition_variable m_wake;
    std::condition_variable m_done;
    Batch m_batch;
    bool m_pending = false;
    bool m_quit = false;
    std::thread m_thread;  // last: starts after the state above exists
};

}  // namespace ph
#endif  // PH_THREADS
