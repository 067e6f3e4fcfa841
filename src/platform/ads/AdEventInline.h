// AdEventInline.h -- primary network events delivered in place, on the frame's own thread.
#pragma once

#include "platform/ads/AdEventDelivery.h"

namespace ph {

// The threadless delivery: Run calls the batch's callbacks right away on the calling (main)
// thread, in order, with the same exception handling as the event thread. While a batch runs,
// IsEventThread is true, so a Pump from inside a handler is refused as it is with the thread.
class AdEventInline : public AdEventDelivery {
public:
    AdEventInline();
    void Run(Batch batch) override;
    std::thread::id Id() const override { return m_owner; }
    bool IsEventThread() const override { return m_running; }

private:
    std::thread::id m_owner;
    bool m_running = false;
};

}  // namespace ph
