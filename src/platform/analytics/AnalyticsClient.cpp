// AnalyticsClient.cpp -- event intake, the uploads (on a thread, or polled from the frame) and the
// back-off schedule.
#include "platform/analytics/AnalyticsClient.h"

#include "platform/analytics/AnalyticsQueue.h"
#include "platform/analytics/Sha256.h"
#include "platform/core/Log.h"
#include "platform/core/Threads.h"
#include "platform/net/HttpClient.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <limits>
#include <mutex>
#if PH_THREADS
#include <condition_variable>
#include <thread>
#endif

namespace ph {
namespace {

// Queues analytics events and uploads them in batches, from a worker thread or by polling a
// request from Pump. Add validates and stores an event; Pump decides when an attempt is due,
// StartAttempt hands it over, and Record leaves the outcome for Harvest, which sets the next flush
// or back-off time. Events stay queued until the collector accepts them, unless the cap drops the
// oldest. One mutex guards the queue, settings and statistics, while atomics let Pump check
// progress without locking.
constexpr double kNever = -std::numeric_limits<double>::infinity();
// Passed on as the limit for the answer body, 16384 bytes; the code here uses just the answer's
// status and error text.
constexpr std::size_t kMaxAnswerBytes = 16 * 1024;

// Wall-clock time for the stamps in events and bodies. The upload schedule uses the clock passed
// to Pump instead, so a change of the system time does not shift it.
double UnixNowSeconds() {
    using namespace std::chrono;
    return duration<double>(system_clock::now().time_since_epoch()).count();
}

// The upload body: {"gameKey": ..., "sentAt": ..., "events": [...]}, one object per event.
std::string UploadBody(const std::string& gameKey, const std::vector<AnalyticsEvent>& events) {
    nlohmann::json list = nlohmann::json::array();
    for (const AnalyticsEvent& e : events) {
        nlohmann::json item = {{"seq", e.sequence}, {"createdAt", e.createdUnixSeconds}};
        if (e.kind == AnalyticsEvent::Kind::Design) {
            item["category"] = "design";
            item["eventId"] = e.id;
            // The field is left out when there is no value, which keeps such an event distinct
            // from one with the value 0.
            if (e.value) item["value"] = static_cast<double>(*e.value);
        } else {
            item["category"] = "progression";
            item["status"] = std::string(ToString(e.status));
            item["texts"] = e.texts;
        }
        list.push_back(std::move(item));
    }
    const nlohmann::json body = {
        {"gameKey", gameKey}, {"sentAt", UnixNowSeconds()}, {"events", std::move(list)}};
    // Invalid UTF-8 is replaced, since the default handler would throw and one bad string would
    // keep its whole batch from being sent.
    return body.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

}  // namespace

struct AnalyticsClient::Impl {
    struct Result {
        bool ok = false;
        long status = 0;
        std::string error;
        std::int64_t sent = 0;
    };

    mutable std::mutex mutex;  // guards everything up to the uploader's hand-over fields
    std::unique_ptr<AnalyticsQueue> queue;
    AnalyticsSettings settings;
    std::string userAgent;  // sent with every upload; empty: none
    bool initialized = false;
    bool wantUpload = false;
    AnalyticsUploadStats stats;
    bool warnedNoQueue = false;
    bool warnedCap = false;
    // Mirrors the queue's count so that Pump and QueuedCount need no lock; it is changed with the
    // mutex held.
    std::atomic<std::int64_t> queued{0};

    // The uploader backend: a thread of its own, or (threads false) a polled request the frame
    // drives from Pump. Both send the same batches with the same limits.
    bool threads = kThreadsAvailable;
#if PH_THREADS
    std::thread uploader;
    std::condition_variable wake;
#endif
    bool running = false;  // the uploader is started (its thread, or polling from Pump)
    // Set by StartAttempt and cleared by the side that takes the work. The worker tests it before
    // sleeping, so a wake-up sent while it is busy is not lost.
    bool requestPending = false;
    HttpClient polledHttp;                 // threadless: the client of the polled uploads
    std::unique_ptr<HttpRequest> request;  // threadless: the upload under way
    struct Prepared {
        std::vector<std::int64_t> done;  // sequences removed once the collector accepts
        std::int64_t events = 0;         // events in the body
        std::string body;
        std::string url;
        HttpOptions options;
    };
    Prepared prepared;  // threadless: what the upload under way sends
    Result result;
    std::atomic<bool> quit{false};  // also cancels the request under way
    std::atomic<bool> uploadEnabled{false};
    // Stays true from StartAttempt until Harvest or StopUploader, which keeps uploads to one at a
    // time.
    std::atomic<bool> inFlight{false};
    std::atomic<bool> resultReady{false};

    // Main thread only: the schedule on the engine's clock and the settings it reads.
    double backoffUntilSeconds = kNever;
    double nextFlushSeconds = kNever;
    double retryDelaySeconds = 0.0;
    // Set from the first failure until the next success, so a run of failures logs one warning and
    // one message on recovery.
    bool failing = false;
    int batchSize = 50;
    double flushIntervalSeconds = 5.0;
    double retryInitialSeconds = 2.0;
    double retryMaxSeconds = 300.0;

    void MaybeStartUploader();
    void StopUploader();
    void UploadLoop();
    Result UploadOnce(HttpClient& http);
    // The next batch as a request body, with what to remove once it is accepted.
    Prepared Prepare();
    // Removes what an accepted upload sent; the outcome of the upload.
    Result Complete(const Prepared& p, const HttpResult* answer);
    void Record(Result r);  // with the lock held: counters, then the result for Harvest
    void PollUpload();
    void StartAttempt();
    void Harvest(double nowSeconds);
    bool Add(AnalyticsEvent event);
};

// Called by both Open and Initialize, which may come in either order; the uploader starts once the
// queue is open and the settings allow uploads.
void AnalyticsClient::Impl::MaybeStartUploader() {
    bool ready = false;
    {
        std::lock_guard lock(mutex);
        ready = queue && initialized && wantUpload;
    }
    if (!ready || running) return;
    // Must be cleared before the thread starts, or after an earlier StopUploader the new loop
    // would return at once.
    quit = false;
    running = true;
#if PH_THREADS
    if (threads) uploader = std::thread([this] { UploadLoop(); });
#endif
    uploadEnabled = true;
}

// An upload cut short here has removed nothing from the queue, so its events are sent again by a
// later uploader.
void AnalyticsClient::Impl::StopUploader() {
    uploadEnabled = false;
    if (!running) return;
    {
        std::lock_guard lock(mutex);
        // Set with the mutex held, so the worker cannot test its condition, miss the change and
        // then sleep through the notification.
        quit = true;
    }
#if PH_THREADS
    if (uploader.joinable()) {
        wake.notify_all();
        // The mutex must not be held here, because the worker needs it to leave its wait or to
        // record a result.
        uploader.join();
    }
#endif
    request.reset();  // a polled upload under way is cancelled
    running = false;
    std::lock_guard lock(mutex);
    // Done after the join, so a result recorded at the last moment is discarded too and Pump does
    // not harvest it.
    requestPending = false;
    inFlight = false;
    resultReady = false;
    stats.inFlight = false;
}

void AnalyticsClient::Impl::UploadLoop() {
#if PH_THREADS
    HttpClient http;  // this thread's own, so its connection stays alive between batches
    std::unique_lock lock(mutex);
    while (true) {
        wake.wait(lock, [this] { return requestPending || quit; });
        if (quit) return;
        requestPending = false;
        // Released for the whole upload: Prepare and Complete lock this same mutex themselves, and
        // Add can go on storing events meanwhile.
        lock.unlock();
        Result r = UploadOnce(http);
        lock.lock();
        Record(std::move(r));
    }
#endif
}

void AnalyticsClient::Impl::Record(Result r) {
    stats.lastStatus = r.status;
    if (r.ok) {
        ++stats.accepted;
        stats.eventsSent += r.sent;
    } else {
        ++stats.failed;
    }
    result = std::move(r);
    // The release store pairs with the acquire load in Pump, so the result is in place once Pump
    // sees the flag.
    resultReady.store(true, std::memory_order_release);
}

AnalyticsClient::Impl::Prepared AnalyticsClient::Impl::Prepare() {
    AnalyticsQueue::Batch batch;
    AnalyticsSettings s;
    std::string agent;
    {
        // Settings and events are copied under the lock, and the body is then built and signed
        // without holding up Add.
        std::lock_guard lock(mutex);
        s = settings;
        agent = userAgent;
        if (queue) batch = queue->Oldest(static_cast<std::size_t>(s.batchSize));
    }
    for (const std::string& problem : batch.problems) {
        Log::Warning("analytics: " + problem + "; it is discarded with its batch");
    }
    Prepared p;
    // Unreadable entries are listed for removal as well, otherwise they would come back in later
    // batches.
    p.done = batch.bad;
    // With no readable event the count stays 0, which tells the callers to send nothing and just
    // remove the bad entries.
    if (batch.events.empty()) return p;
    p.body = UploadBody(s.gameKey, batch.events);
    p.url = s.collectorUrl;
    p.events = static_cast<std::int64_t>(batch.events.size());
    for (const AnalyticsEvent& e : batch.events) p.done.push_back(e.sequence);
    HttpOptions& options = p.options;
    options.totalTimeoutSeconds = s.requestTimeoutSeconds;
    // Connecting gets at most 3 seconds and never more than the whole request: a timeout of 10
    // gives 3, a timeout of 2 gives 2.
    options.connectTimeoutSeconds = std::min(3.0, s.requestTimeoutSeconds);
    options.maxRedirects = 0;  // an upload is accepted by the collector itself or not at all
    options.maxBodyBytes = kMaxAnswerBytes;
    // The request keeps a pointer to this flag, so Impl must outlive it; StopUploader ends the
    // upload before Impl is destroyed.
    options.cancel = &quit;
    options.userAgent = std::move(agent);
    if (!s.gameKey.empty()) options.headers.push_back("X-Game-Key: " + s.gameKey);
    if (!s.secretKey.empty()) {
        // The signature covers the exact body that is posted, so the body must not change after
        // this point.
        options.headers.push_back("X-Signature: " + HmacSha256Hex(s.secretKey, p.body));
    }
    return p;
}

// A null answer means there was nothing to send, and it counts as a success with 0 events sent.
AnalyticsClient::Impl::Result AnalyticsClient::Impl::Complete(const Prepared& p,
                                                              const HttpResult* answer) {
    Result r;
    if (answer) {
        r.status = answer->status;
        if (!answer->Ok()) {
            // A received status of 503 gives "HTTP 503"; with no answer, the client's own error
            // text is used. Returning here leaves the batch queued for the next attempt.
            r.error = answer->Received() ? "HTTP " + std::to_string(answer->status) : answer->error;
            return r;
        }
        r.sent = p.events;
    }
    r.ok = true;
    std::lock_guard lock(mutex);
    if (queue) {
        if (queue->Remove(p.done) < 0) Log::Error("analytics: sent events could not be removed");
        // Counted afresh from the queue, since Add may have stored or dropped events during the
        // upload; a negative count becomes 0.
        queued = std::max<std::int64_t>(0, queue->Count());
    }
    return r;
}

AnalyticsClient::Impl::Result AnalyticsClient::Impl::UploadOnce(HttpClient& http) {
    const Prepared p = Prepare();
    if (p.events == 0) return Complete(p, nullptr);
    const HttpResult answer = http.Post(p.url, p.body, "application/json", p.options);
    return Complete(p, &answer);
}

// Threadless: starts the requested upload, or moves the one under way on; never waits.
void AnalyticsClient::Impl::PollUpload() {
    if (!request) {
        {
            std::lock_guard lock(mutex);
            if (!requestPending) return;
            requestPending = false;
        }
        // Kept in a member because the answer may come many frames later, and the sequences to
        // remove are needed then.
        prepared = Prepare();
        if (prepared.events > 0) {
            request = polledHttp.StartPost(prepared.url, prepared.body, "application/json",
                                           prepared.options);
        }
    }
    if (request && !request->Poll()) return;
    // Without a request there was no readable event, so the attempt ends in this same call as a
    // success.
    Result r = request ? Complete(prepared, &request->Result()) : Complete(prepared, nullptr);
    // Released only now, because Complete reads the result through a pointer into the request.
    request.reset();
    prepared = Prepared{};
    std::lock_guard lock(mutex);
    Record(std::move(r));
}

void AnalyticsClient::Impl::StartAttempt() {
    {
        std::lock_guard lock(mutex);
        requestPending = true;
        ++stats.attempts;
        stats.inFlight = true;
        inFlight.store(true, std::memory_order_release);
    }
#if PH_THREADS
    if (threads) {
        wake.notify_one();
        return;
    }
#endif
    // The request starts in this frame, but even an immediate outcome waits for the next Pump to
    // harvest it.
    PollUpload();
}

void AnalyticsClient::Impl::Harvest(double nowSeconds) {
    Result r;
    {
        std::lock_guard lock(mutex);
        r = std::move(result);
        resultReady = false;
        inFlight = false;
        stats.inFlight = false;
        if (r.ok) {
            retryDelaySeconds = 0.0;
        } else {
            // Each failure in a row doubles the delay up to the maximum: with 2 and 300 seconds
            // the delays are 2, 4, 8 and so on to 256, then 300.
            retryDelaySeconds = retryDelaySeconds == 0.0
                                    ? retryInitialSeconds
                                    : std::min(retryMaxSeconds, retryDelaySeconds * 2.0);
        }
        stats.retryDelaySeconds = retryDelaySeconds;
    }
    if (r.ok) {
        if (failing) Log::Info("analytics: uploads resumed");
        failing = false;
        backoffUntilSeconds = kNever;
        // Events left after a success are due at once, so a backlog drains without waiting; with
        // an empty queue, new events gather for a full interval.
        nextFlushSeconds = queued.load() > 0 ? nowSeconds : nowSeconds + flushIntervalSeconds;
        return;
    }
    backoffUntilSeconds = nowSeconds + retryDelaySeconds;
    if (!failing) {
        Log::Warning("analytics: upload failed (" + r.error +
                     "); events stay queued and are sent again after a back-off");
    }
    failing = true;
}

bool AnalyticsClient::Impl::Add(AnalyticsEvent e) {
    // Stamped on intake, so the time tells when the event was added however late it is uploaded.
    e.createdUnixSeconds = UnixNowSeconds();
    if (std::string bad = e.Validate(); !bad.empty()) {
        Log::Warning("analytics: event refused: " + bad);
        return false;
    }
    std::lock_guard lock(mutex);
    if (!queue) {
        if (!warnedNoQueue) Log::Warning("analytics: no event queue is open; events are dropped");
        warnedNoQueue = true;
        return false;
    }
    const std::int64_t count = queued.load();
    if (count >= settings.maxQueuedEvents) {
        // Makes room for the event about to be appended: with a cap of 100, a queue of 100 loses
        // 1, and a queue of 105 loses 6 and is left with 99.
        const std::int64_t dropped = queue->DropOldest(count - settings.maxQueuedEvents + 1);
        if (dropped > 0) {
            stats.eventsDropped += dropped;
            queued -= dropped;
        }
        if (!warnedCap) {
            Log::Warning("analytics: the queue holds " + std::to_string(settings.maxQueuedEvents) +
                         " events; the oldest are dropped to make room");
        }
        warnedCap = true;
    }
    std::string error;
    if (!queue->Append(e, error)) {
        Log::Error("analytics: " + error);
        return false;
    }
    ++queued;
    return true;
}

AnalyticsClient::AnalyticsClient(bool threads) : m_impl(std::make_unique<Impl>()) {
    m_impl->threads = UseThreads(threads);
}

AnalyticsClient::~AnalyticsClient() {
    // The worker uses Impl's mutex and queue, so it must be joined before Impl is destroyed.
    m_impl->StopUploader();
}

bool AnalyticsClient::Open(const std::string& queuePath) {
    {
        std::lock_guard lock(m_impl->mutex);
        if (m_impl->queue) {
            Log::Warning("analytics: the event queue is already open; " + queuePath + " ignored");
            return false;
        }
    }
    std::string error;
    std::unique_ptr<AnalyticsQueue> queue = AnalyticsQueue::Open(queuePath, error);
    if (!queue) {
        Log::Error("analytics: " + queuePath + ": " + error + "; events are dropped");
        return false;
    }
    const std::int64_t count = queue->Count();
    {
        std::lock_guard lock(m_impl->mutex);
        m_impl->queue = std::move(queue);
        m_impl->queued = std::max<std::int64_t>(0, count);
    }
    // Covers the case where Initialize ran first and found no queue, so the uploader could not
    // start then.
    m_impl->MaybeStartUploader();
    return true;
}

void AnalyticsClient::Initialize(const AnalyticsSettings& settings) {
    Impl& m = *m_impl;
    if (std::string bad = settings.Validate(); !bad.empty()) {
        Log::Error("analytics: settings refused (" + bad + "); nothing changed");
        return;
    }
    bool upload = !settings.collectorUrl.empty();
    if (upload && !HttpClient::IsAcceptedUrl(settings.collectorUrl)) {
        Log::Error(
            "analytics: the collector address is not an http or https address; events "
            "stay queued");
        // Initialisation goes on without uploads, unlike refused settings, which leave everything
        // as it was.
        upload = false;
    }
    // Stopping first cancels an upload built from the old settings, so its outcome cannot count
    // towards the new schedule.
    m.StopUploader();
    {
        std::lock_guard lock(m.mutex);
        m.settings = settings;
        m.initialized = true;
        m.wantUpload = upload;
        m.stats.uploading = upload;
    }
    m.batchSize = settings.batchSize;
    m.flushIntervalSeconds = settings.flushIntervalSeconds;
    m.retryInitialSeconds = settings.retryInitialSeconds;
    m.retryMaxSeconds = settings.retryMaxSeconds;
    // With both times at minus infinity, the first Pump that finds a queued event starts an upload
    // without waiting for an interval.
    m.backoffUntilSeconds = kNever;
    m.nextFlushSeconds = kNever;
    m.retryDelaySeconds = 0.0;
    m.failing = false;
    Log::Info("analytics: initialized (" + settings.Describe() + ")");
    m.MaybeStartUploader();
}

void AnalyticsClient::SetUserAgent(std::string userAgent) {
    std::lock_guard lock(m_impl->mutex);
    m_impl->userAgent = std::move(userAgent);
}

bool AnalyticsClient::IsInitialized() const {
    std::lock_guard lock(m_impl->mutex);
    return m_impl->initialized;
}

bool AnalyticsClient::AddDesignEvent(std::string_view eventId) {
    return m_impl->Add(AnalyticsEvent::Design(eventId));
}

bool AnalyticsClient::AddDesignEvent(std::string_view eventId, float value) {
    return m_impl->Add(AnalyticsEvent::Design(eventId, value));
}

bool AnalyticsClient::AddProgressionEvent(ProgressionStatus status, std::string_view text1) {
    return m_impl->Add(AnalyticsEvent::Progression(status, {std::string(text1)}));
}

bool AnalyticsClient::AddProgressionEvent(ProgressionStatus status, std::string_view text1,
                                          std::string_view text2) {
    return m_impl->Add(
        AnalyticsEvent::Progression(status, {std::string(text1), std::string(text2)}));
}

bool AnalyticsClient::AddProgressionEvent(ProgressionStatus status, std::string_view text1,
                                          std::string_view text2, std::string_view text3) {
    return m_impl->Add(AnalyticsEvent::Progression(
        status, {std::string(text1), std::string(text2), std::string(text3)}));
}

void AnalyticsClient::Pump(double nowSeconds) {
    Impl& m = *m_impl;
    if (!m.uploadEnabled.load(std::memory_order_relaxed)) return;
    // While an attempt is in flight no other starts; once its result is harvested, the code below
    // may start the next one in the same call.
    if (m.inFlight.load(std::memory_order_acquire)) {
        if (!m.threads) m.PollUpload();
        if (!m.resultReady.load(std::memory_order_acquire)) return;
        m.Harvest(nowSeconds);
    }
    const std::int64_t queued = m.queued.load(std::memory_order_relaxed);
    if (queued == 0 || nowSeconds < m.backoffUntilSeconds) return;
    // A full batch goes out early: with a batch size of 50, 50 queued events start an upload at
    // once, while 49 wait for the flush time. The back-off is tested above, so a full batch cannot
    // cut it short.
    if (nowSeconds < m.nextFlushSeconds && queued < m.batchSize) return;
    m.StartAttempt();
}

std::vector<std::string> AnalyticsClient::Dump() const {
    std::vector<std::string> lines;
    std::lock_guard lock(m_impl->mutex);
    if (!m_impl->queue) return lines;
    // The largest possible limit asks for the whole queue. Unreadable entries are listed after the
    // readable ones, not at their place in the queue.
    const AnalyticsQueue::Batch all =
        m_impl->queue->Oldest(std::numeric_limits<std::size_t>::max());
    for (const AnalyticsEvent& e : all.events) lines.push_back(e.ToLine());
    for (const std::string& problem : all.problems) lines.push_back("unreadable " + problem);
    return lines;
}

std::int64_t AnalyticsClient::QueuedCount() const {
    return m_impl->queued.load();
}

AnalyticsUploadStats AnalyticsClient::Stats() const {
    std::lock_guard lock(m_impl->mutex);
    return m_impl->stats;
}

}  // namespace ph
