// AnalyticsClient.cpp -- event intake, the upload thread and the back-off schedule.
#include "platform/analytics/AnalyticsClient.h"

#include "platform/analytics/AnalyticsQueue.h"
#include "platform/analytics/Sha256.h"
#include "platform/core/Log.h"
#include "platform/net/HttpClient.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <limits>
#include <mutex>
#include <thread>

namespace ph {
namespace {

constexpr double kNever = -std::numeric_limits<double>::infinity();
constexpr std::size_t kMaxAnswerBytes = 16 * 1024;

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
    bool initialized = false;
    bool wantUpload = false;
    AnalyticsUploadStats stats;
    bool warnedNoQueue = false;
    bool warnedCap = false;
    std::atomic<std::int64_t> queued{0};

    std::thread uploader;
    std::condition_variable wake;
    bool requestPending = false;
    Result result;
    std::atomic<bool> quit{false};  // also cancels the request under way
    std::atomic<bool> uploadEnabled{false};
    std::atomic<bool> inFlight{false};
    std::atomic<bool> resultReady{false};

    // Main thread only: the schedule on the engine's clock and the settings it reads.
    double backoffUntilSeconds = kNever;
    double nextFlushSeconds = kNever;
    double retryDelaySeconds = 0.0;
    bool failing = false;
    int batchSize = 50;
    double flushIntervalSeconds = 5.0;
    double retryInitialSeconds = 2.0;
    double retryMaxSeconds = 300.0;

    void MaybeStartUploader();
    void StopUploader();
    void UploadLoop();
    Result UploadOnce(HttpClient& http);
    void StartAttempt();
    void Harvest(double nowSeconds);
    bool Add(AnalyticsEvent event);
};

void AnalyticsClient::Impl::MaybeStartUploader() {
    bool ready = false;
    {
        std::lock_guard lock(mutex);
        ready = queue && initialized && wantUpload;
    }
    if (!ready || uploader.joinable()) return;
    quit = false;
    uploader = std::thread([this] { UploadLoop(); });
    uploadEnabled = true;
}

void AnalyticsClient::Impl::StopUploader() {
    uploadEnabled = false;
    if (!uploader.joinable()) return;
    {
        std::lock_guard lock(mutex);
        quit = true;
    }
    wake.notify_all();
    uploader.join();
    std::lock_guard lock(mutex);
    requestPending = false;
    inFlight = false;
    resultReady = false;
    stats.inFlight = false;
}

void AnalyticsClient::Impl::UploadLoop() {
    HttpClient http;  // this thread's own, so its connection stays alive between batches
    std::unique_lock lock(mutex);
    while (true) {
        wake.wait(lock, [this] { return requestPending || quit; });
        if (quit) return;
        requestPending = false;
        lock.unlock();
        Result r = UploadOnce(http);
        lock.lock();
        stats.lastStatus = r.status;
        if (r.ok) {
            ++stats.accepted;
            stats.eventsSent += r.sent;
        } else {
            ++stats.failed;
        }
        result = std::move(r);
        resultReady.store(true, std::memory_order_release);
    }
}

AnalyticsClient::Impl::Result AnalyticsClient::Impl::UploadOnce(HttpClient& http) {
    AnalyticsQueue::Batch batch;
    AnalyticsSettings s;
    {
        std::lock_guard lock(mutex);
        s = settings;
        if (queue) batch = queue->Oldest(static_cast<std::size_t>(s.batchSize));
    }
    for (const std::string& problem : batch.problems) {
        Log::Warning("analytics: " + problem + "; it is discarded with its batch");
    }
    std::vector<std::int64_t> done = batch.bad;
    Result r;
    if (!batch.events.empty()) {
        const std::string body = UploadBody(s.gameKey, batch.events);
        HttpOptions options;
        options.totalTimeoutSeconds = s.requestTimeoutSeconds;
        options.connectTimeoutSeconds = std::min(3.0, s.requestTimeoutSeconds);
        options.maxRedirects = 0;  // an upload is accepted by the collector itself or not at all
        options.maxBodyBytes = kMaxAnswerBytes;
        options.cancel = &quit;
        if (!s.gameKey.empty()) options.headers.push_back("X-Game-Key: " + s.gameKey);
        if (!s.secretKey.empty()) {
            options.headers.push_back("X-Signature: " + HmacSha256Hex(s.secretKey, body));
        }
        const HttpResult answer = http.Post(s.collectorUrl, body, "application/json", options);
        r.status = answer.status;
        if (!answer.Ok()) {
            r.error = answer.Received() ? "HTTP " + std::to_string(answer.status) : answer.error;
            return r;
        }
        for (const AnalyticsEvent& e : batch.events) done.push_back(e.sequence);
        r.sent = static_cast<std::int64_t>(batch.events.size());
    }
    r.ok = true;
    std::lock_guard lock(mutex);
    if (queue) {
        if (queue->Remove(done) < 0) Log::Error("analytics: sent events could not be removed");
        queued = std::max<std::int64_t>(0, queue->Count());
    }
    return r;
}

void AnalyticsClient::Impl::StartAttempt() {
    {
        std::lock_guard lock(mutex);
        requestPending = true;
        ++stats.attempts;
        stats.inFlight = true;
        inFlight.store(true, std::memory_order_release);
    }
    wake.notify_one();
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

AnalyticsClient::AnalyticsClient() : m_impl(std::make_unique<Impl>()) {}

AnalyticsClient::~AnalyticsClient() { m_impl->StopUploader(); }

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
        upload = false;
    }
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
    m.backoffUntilSeconds = kNever;
    m.nextFlushSeconds = kNever;
    m.retryDelaySeconds = 0.0;
    m.failing = false;
    Log::Info("analytics: initialized (" + settings.Describe() + ")");
    m.MaybeStartUploader();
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
    if (m.inFlight.load(std::memory_order_acquire)) {
        if (!m.resultReady.load(std::memory_order_acquire)) return;
        m.Harvest(nowSeconds);
    }
    const std::int64_t queued = m.queued.load(std::memory_order_relaxed);
    if (queued == 0 || nowSeconds < m.backoffUntilSeconds) return;
    if (nowSeconds < m.nextFlushSeconds && queued < m.batchSize) return;
    m.StartAttempt();
}

std::vector<std::string> AnalyticsClient::Dump() const {
    std::vector<std::string> lines;
    std::lock_guard lock(m_impl->mutex);
    if (!m_impl->queue) return lines;
    const AnalyticsQueue::Batch all =
        m_impl->queue->Oldest(std::numeric_limits<std::size_t>::max());
    for (const AnalyticsEvent& e : all.events) lines.push_back(e.ToLine());
    for (const std::string& problem : all.problems) lines.push_back("unreadable " + problem);
    return lines;
}

std::int64_t AnalyticsClient::QueuedCount() const { return m_impl->queued.load(); }

AnalyticsUploadStats AnalyticsClient::Stats() const {
    std::lock_guard lock(m_impl->mutex);
    return m_impl->stats;
}

}  // namespace ph
