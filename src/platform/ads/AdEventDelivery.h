// AdEventDelivery.h -- how the primary network's event callbacks reach the game: a backend.
#pragma once

#include <functional>
#include <memory>
#include <thread>
#include <vector>

namespace ph {

// Runs batches of the primary network's event callbacks, in order, and returns once every one
// of a batch has run, so delivery stays ordered with the caller's frame whatever the backend:
// AdEventThread runs them on a thread of its own (as an ad SDK calls back from its networking
// thread); AdEventInline runs them in place on the caller's thread (runs without threads and the
// browser build). Either way the handlers that act only queue work onto the main thread, so what
// the game sees, and when, is the same.
class AdEventDelivery {
public:
    using Batch = std::vector<std::function<void()>>;

    virtual ~AdEventDelivery() = default;
    // Runs the callbacks in order; a callback that throws is logged and skipped. The callbacks
    // (and what they captured) are gone when it returns. [Limit: not from inside a callback]
    virtual void Run(Batch batch) = 0;
    // The thread the callbacks run on.
    virtual std::thread::id Id() const = 0;
    // True on the delivering thread while (threaded: whenever) a callback may be running there.
    virtual bool IsEventThread() const = 0;
};

// The backend for a run: a thread of its own when threads is true and the build has threads.
std::unique_ptr<AdEventDelivery> MakeAdEventDelivery(bool threads);

namespace detail {
// Runs one callback, logging instead of passing on what it throws.
void RunAdCallback(const std::function<void()>& callback);
}  // namespace detail

}  // namespace ph
