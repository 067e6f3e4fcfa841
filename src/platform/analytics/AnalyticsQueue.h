// AnalyticsQueue.h -- the durable queue of analytics events: an SQLite file of its own, WAL.
#pragma once

#include "platform/analytics/AnalyticsEvent.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace ph {

// Events waiting to be sent, oldest first, in a file only this queue uses. Every append is its
// own committed transaction, so an event survives the game being killed right after the call.
// Not thread-safe: the analytics client serialises its calls.
class AnalyticsQueue {
public:
    // Opens the queue file at path, creating it when missing. Refuses a file that is not an
    // SQLite database or holds anything other than an analytics queue (returns empty and sets
    // error; the file is left untouched).
    static std::unique_ptr<AnalyticsQueue> Open(const std::string& path, std::string& error);
    ~AnalyticsQueue();
    AnalyticsQueue(const AnalyticsQueue&) = delete;
    AnalyticsQueue& operator=(const AnalyticsQueue&) = delete;

    // Appends the event (its sequence is assigned) and commits. False with error on a fault.
    bool Append(const AnalyticsEvent& event, std::string& error);

    struct Batch {
        std::vector<AnalyticsEvent> events;  // oldest first
        std::vector<std::int64_t> bad;       // sequences of stored rows that do not read back
        std::vector<std::string> problems;   // one per bad row: what was expected
    };
    // Reads up to max of the oldest events; unreadable rows are reported, not returned.
    Batch Oldest(std::size_t max);
    // Removes the given sequences in one transaction; returns how many went, or -1 on a fault.
    std::int64_t Remove(const std::vector<std::int64_t>& sequences);
    // Removes the count oldest events; returns how many went, or -1 on a fault.
    std::int64_t DropOldest(std::int64_t count);
    std::int64_t Count();  // -1 on a fault

private:
    struct Impl;
    explicit AnalyticsQueue(std::unique_ptr<Impl> impl);
    std::unique_ptr<Impl> m_impl;
};

}  // namespace ph
