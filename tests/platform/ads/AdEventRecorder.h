// AdEventRecorder.h -- records ad events with the thread they arrived on, for the ad tests.
#pragma once

#include <mutex>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace ph::test {

// Thread-safe list of event names and the threads that delivered them.
class AdEventRecorder {
public:
    void Add(std::string name) {
        std::lock_guard lock(m_mutex);
        m_events.push_back(std::move(name));
        m_threads.push_back(std::this_thread::get_id());
    }
    // A callable that records name when called.
    auto Recorder(std::string name) {
        return [this, name = std::move(name)](auto&&...) { Add(name); };
    }
    std::vector<std::string> Events() const {
        std::lock_guard lock(m_mutex);
        return m_events;
    }
    std::vector<std::thread::id> Threads() const {
        std::lock_guard lock(m_mutex);
        return m_threads;
    }
    // Returns the events recorded so far and forgets them.
    std::vector<std::string> Take() {
        std::lock_guard lock(m_mutex);
        m_threads.clear();
        return std::exchange(m_events, {});
    }

private:
    mutable std::mutex m_mutex;
    std::vector<std::string> m_events;
    std::vector<std::thread::id> m_threads;
};

}  // namespace ph::test
