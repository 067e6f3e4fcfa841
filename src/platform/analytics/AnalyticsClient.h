// AnalyticsClient.h -- the analytics service client: durable event queue and batched uploads.
#pragma once

#include "platform/analytics/AnalyticsEvent.h"
#include "platform/analytics/AnalyticsSettings.h"
#include "platform/core/Threads.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace ph {

// Counters of the uploader, for tests, scripts and the developer overlay.
struct AnalyticsUploadStats {
    bool uploading = false;          // a collector is set and uploads run
    bool inFlight = false;           // an upload is under way
    int attempts = 0;                // uploads started
    int accepted = 0;                // uploads the collector answered with 2xx
    int failed = 0;                  // uploads that got no 2xx
    std::int64_t eventsSent = 0;     // events removed after acceptance
    std::int64_t eventsDropped = 0;  // oldest events dropped for the queue cap
    long lastStatus = 0;             // HTTP status of the last upload; 0 when none arrived
    double retryDelaySeconds = 0.0;  // back-off after the last failure; 0 after a success
};

// Reports design and progression events. Every event is first appended to a durable queue (an
// SQLite file of its own, committed before the call returns). When a collector address is set,
// Pump sends the oldest events in batches as a JSON POST from a background thread (or, without
// threads, as a polled request that Pump moves on every frame: curl's multi interface on
// desktop, the browser's fetch), removes them only after a 2xx answer, and after a failure
// waits with exponential back-off (doubling from retryInitialSeconds up to retryMaxSeconds)
// before trying again. Without a collector events stay queued; beyond maxQueuedEvents the oldest
// are dropped (logged once).
//
// Order of use: Open (the queue file), then Initialize (the settings), in either order; events
// added before Open are dropped (logged once), events added after Open but before Initialize
// are queued and sent once a collector is set. Main thread only, except where noted.
class AnalyticsClient {
public:
    // threads: upload from a thread of its own; false (and always in the browser build) polls
    // the upload from Pump instead. The batches, limits, back-off and queue are the same.
    explicit AnalyticsClient(bool threads = kThreadsAvailable);
    // Stops the uploader, cancelling an upload under way; queued events stay in the file.
    ~AnalyticsClient();
    AnalyticsClient(const AnalyticsClient&) = delete;
    AnalyticsClient& operator=(const AnalyticsClient&) = delete;

    // Opens or creates the queue file (e.g. next to the preference store). False when it cannot
    // be used (logged, the file left untouched); events are then dropped.
    bool Open(const std::string& queuePath);
    // Applies settings (invalid ones are logged and nothing changes) and starts or stops the
    // uploader. May be called again.
    void Initialize(const AnalyticsSettings& settings);
    bool IsInitialized() const;
    // The User-Agent of the uploads (the app's, EngineOptions::userAgent); empty: none.
    void SetUserAgent(std::string userAgent);

    // Queue one event; false when it was not queued (invalid, no queue, database fault; logged).
    bool AddDesignEvent(std::string_view eventId);
    bool AddDesignEvent(std::string_view eventId, float value);
    bool AddProgressionEvent(ProgressionStatus status, std::string_view text1);
    bool AddProgressionEvent(ProgressionStatus status, std::string_view text1,
                             std::string_view text2);
    bool AddProgressionEvent(ProgressionStatus status, std::string_view text1,
                             std::string_view text2, std::string_view text3);

    // Drives uploads on the engine's unscaled clock, once per frame. Starts an upload when none
    // is under way, events are queued, no back-off is pending, and a full batch is queued or
    // the flush interval since the last emptying upload has passed. Never blocks on the network.
    void Pump(double unscaledNowSeconds);

    // The queued events, oldest first, one line each (see AnalyticsEvent::ToLine).
    std::vector<std::string> Dump() const;
    std::int64_t QueuedCount() const;    // thread-safe
    AnalyticsUploadStats Stats() const;  // thread-safe

private:
    struct Impl;
    std::unique_ptr<Impl> m_impl;
};

}  // namespace ph
