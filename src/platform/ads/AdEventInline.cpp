// AdEventInline.cpp -- in-place delivery of the primary network's event batches, and the choice
// of backend.
#include "platform/ads/AdEventInline.h"

#include "platform/ads/AdEventThread.h"
#include "platform/core/Log.h"
#include "platform/core/Threads.h"

#include <exception>
#include <string>
#include <utility>

namespace ph {

void detail::RunAdCallback(const std::function<void()>& callback) {
    try {
        callback();
    } catch (const std::exception& e) {
        Log::Error(std::string("ads: an event handler threw: ") + e.what());
    } catch (...) {
        Log::Error("ads: an event handler threw");
    }
}

std::unique_ptr<AdEventDelivery> MakeAdEventDelivery(bool threads) {
#if PH_THREADS
    if (UseThreads(threads)) return std::make_unique<AdEventThread>();
#endif
    (void)threads;
    return std::make_unique<AdEventInline>();
}

AdEventInline::AdEventInline() : m_owner(std::this_thread::get_id()) {}

void AdEventInline::Run(Batch batch) {
    if (batch.empty()) return;
    if (m_running) {
        Log::Error("ads: event batch started from an event handler; dropped");
        return;
    }
    m_running = true;
    for (auto& callback : batch) detail::RunAdCallback(callback);
    batch.clear();  // handler captures die here, before the frame goes on
    m_running = false;
}

}  // namespace ph
