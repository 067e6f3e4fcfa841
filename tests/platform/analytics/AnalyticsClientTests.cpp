// AnalyticsClientTests.cpp -- the analytics client against a real local collector: queueing,
// batches, back-off, removal only after acceptance, and keys kept out of logs.
#include "platform/analytics/AnalyticsClient.h"

#include "LocalHttpServer.h"
#include "TempDir.h"
#include "platform/analytics/Sha256.h"
#include "platform/core/Log.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <chrono>
#include <deque>
#include <mutex>
#include <thread>

namespace ph {
namespace {

using namespace std::chrono_literals;
using Lines = std::vector<std::string>;

// Runs the analytics client against an HTTP server in the same process, with its event queue in a
// temporary file. Events pass from the Add calls into the queue, then in signed batches to the
// collector, and leave the queue once an upload is accepted. A client must be opened before it can
// store events and initialised before it can send them. Engine time is passed to Pump by hand
// while uploads take real time, and Settle bridges the two by pumping at one engine time until
// nothing is in flight. The same tests run for both upload backends.
constexpr const char* kSecret = "s3cr3t-never-shown";
constexpr const char* kGameKey = "game-key-1";

// A collector that records every upload and answers with the statuses it is told to.
class Collector {
public:
    // One request as it arrived. The body is kept as raw text because the signature covers its
    // exact bytes, and parsing and writing it again could change them.
    struct Upload {
        std::string body;
        std::string gameKey;
        std::string signature;
        std::string userAgent;
    };

    // Adds statuses to a queue from which each upload takes one. After FailNext(500, 4) the first
    // four uploads get 500 and the fifth gets 200.
    void FailNext(int status, int times) {
        std::lock_guard lock(m_mutex);
        for (int i = 0; i < times; ++i) m_statuses.push_back(status);
    }
    std::vector<Upload> Uploads() const {
        // The server handles requests on threads of its own, so the test works on a copy taken
        // under the lock.
        std::lock_guard lock(m_mutex);
        return m_uploads;
    }
    // The event ids or first texts of one upload, in order.
    std::vector<std::string> Names(std::size_t upload) const {
        std::vector<std::string> names;
        // An upload that does not exist throws here and fails the test, where plain indexing would
        // read past the end.
        const nlohmann::json body = nlohmann::json::parse(Uploads().at(upload).body);
        for (const auto& e : body.at("events")) {
            // Design events carry an eventId and progression events a list of texts. A progression
            // event with two texts is known by the first one alone.
            names.push_back(e.contains("eventId") ? e["eventId"].get<std::string>()
                                                  : e["texts"][0].get<std::string>());
        }
        return names;
    }
    std::string Url(const char* path) const { return m_server.Url(path); }

private:
    void Routes(httplib::Server& s, test::LocalHttpServer& server) {
        s.Post("/collect", [this](const httplib::Request& q, httplib::Response& r) {
            std::lock_guard lock(m_mutex);
            // The upload is recorded before its status is chosen, so rejected uploads count too.
            // The back-off test relies on this when it expects five.
            m_uploads.push_back({q.body, q.get_header_value("X-Game-Key"),
                                 q.get_header_value("X-Signature"),
                                 q.get_header_value("User-Agent")});
            r.status = 200;
            if (!m_statuses.empty()) {
                r.status = m_statuses.front();
                m_statuses.pop_front();
            }
            r.set_content("{}", "application/json");
        });
        s.Post("/hang", [&server](const httplib::Request&, httplib::Response& r) {
            // Holds the request without recording it, so a client that uses this route sees no
            // answer while the hang lasts.
            server.Hang();
            r.set_content("{}", "application/json");
        });
    }

    mutable std::mutex m_mutex;
    std::vector<Upload> m_uploads;
    std::deque<int> m_statuses;
    // Must stay the last member. It is then built after the lock and the lists its handlers use,
    // and destroyed before them.
    test::LocalHttpServer m_server{
        [this](httplib::Server& s, test::LocalHttpServer& srv) { Routes(s, srv); }};
};

// Pumps at one engine time until no upload is under way.
void Settle(AnalyticsClient& client, double nowSeconds) {
    // Gives up after 5000 tries with 1 ms of sleep between them, so at least 5 s, which is longer
    // than the 2 s request timeout most of these tests use.
    for (int i = 0; i < 5000; ++i) {
        client.Pump(nowSeconds);
        // When one batch is accepted, the same Pump can start the next, so one call to Settle can
        // empty a queue of several batches. A failed batch ends the loop, since its back-off
        // cannot pass while the engine time stands still.
        if (!client.Stats().inFlight) return;
        std::this_thread::sleep_for(1ms);
    }
    // This failure is not fatal, so the calling test carries on and its own checks show the state
    // that was reached.
    ADD_FAILURE() << "the upload did not finish";
}

// Collects log lines for the lifetime of the object.
class LogCapture {
public:
    // The sink can be called as soon as it is added, so the lock and the list must exist by then.
    // They do, because m_id is declared after them and is initialised last.
    LogCapture() : m_id(Log::AddSink([this](std::string_view l) { Add(l); })) {}
    // The sink is removed before the members it writes to are destroyed.
    ~LogCapture() { Log::RemoveSink(m_id); }
    Lines Get() const {
        std::lock_guard lock(m_mutex);
        return m_lines;
    }
    // Counts the lines that contain the text, not its occurrences: a line that holds it twice
    // counts once.
    int Count(std::string_view part) const {
        int n = 0;
        for (const std::string& l : Get()) n += l.find(part) != std::string::npos ? 1 : 0;
        return n;
    }

private:
    void Add(std::string_view line) {
        // The lock allows a line to be added from another thread while a test reads the list.
        std::lock_guard lock(m_mutex);
        m_lines.emplace_back(line);
    }
    mutable std::mutex m_mutex;
    Lines m_lines;
    int m_id;
};

// Every case runs with both upload backends: a thread of its own, and the polled request that
// Pump moves on (runs without threads, the browser build).
class AnalyticsClientTest : public ::testing::TestWithParam<bool> {
protected:
    bool threads() const { return GetParam(); }
    test::TempDir dir;
    // Built from dir, so it must stay declared after it. Tests that open this path twice find the
    // events of the earlier client there.
    std::string path = dir.File("analytics.db");
    Collector collector;

    AnalyticsSettings Settings(const char* route = "/collect") const {
        AnalyticsSettings s;
        s.gameKey = kGameKey;
        s.secretKey = kSecret;
        s.collectorUrl = collector.Url(route);
        // The small batch splits the five events of ReportALevel into several uploads, and the
        // zero interval lets them start without waiting.
        s.batchSize = 2;
        s.flushIntervalSeconds = 0.0;
        // The first failure waits 1 s and later waits double up to 4 s. These are engine seconds,
        // whereas the request timeout below runs in real time.
        s.retryInitialSeconds = 1.0;
        s.retryMaxSeconds = 4.0;
        s.requestTimeoutSeconds = 2.0;
        return s;
    }
    // Has keys but no collector address, so events are stored and no upload is attempted.
    static AnalyticsSettings Offline() {
        AnalyticsSettings s;
        s.gameKey = kGameKey;
        s.secretKey = kSecret;
        return s;
    }
};

// The events of a level completed at level 4, then the next-level button and a pause.
void ReportALevel(AnalyticsClient& c) {
    // The five events here and the lines in kLevelLines describe the same data in the same order,
    // so a change to one needs the same change in the other.
    c.AddDesignEvent("Level Completed:", 4.0f);
    c.AddProgressionEvent(ProgressionStatus::Complete, "4");
    c.AddProgressionEvent(ProgressionStatus::Complete, "Next Button For Level ", "5");
    c.AddDesignEvent("Next Button For Level Pressed");
    c.AddDesignEvent("GamePaused");
}

const Lines kLevelLines = {
    R"(design "Level Completed:" 4)",
    R"(progression complete "4")",
    R"(progression complete "Next Button For Level " "5")",
    R"(design "Next Button For Level Pressed")",
    R"(design "GamePaused")",
};

TEST_P(AnalyticsClientTest, WithoutACollectorEventsStayQueuedExactlyAcrossRuns) {
    {
        AnalyticsClient client{threads()};
        ASSERT_TRUE(client.Open(path));
        client.Initialize(Offline());
        ReportALevel(client);
        // Even a jump to 100 s must not cause an attempt while there is no address to send to.
        for (double t : {0.0, 1.0, 100.0}) client.Pump(t);
        EXPECT_EQ(client.Dump(), kLevelLines);
        EXPECT_EQ(client.Stats().attempts, 0);
        EXPECT_FALSE(client.Stats().uploading);
    }
    // The first client is gone by now, so this one can only know the events from the file. It is
    // not initialised, which shows that reading the queue needs just Open.
    AnalyticsClient nextRun{threads()};
    ASSERT_TRUE(nextRun.Open(path));
    EXPECT_EQ(nextRun.Dump(), kLevelLines);
    EXPECT_EQ(nextRun.QueuedCount(), 5);
}

TEST_P(AnalyticsClientTest, EventsBeforeOpenAreDroppedThoseBeforeInitializeAreSentLater) {
    LogCapture log;
    AnalyticsClient client{threads()};
    EXPECT_FALSE(client.AddDesignEvent("First Loading"));
    EXPECT_FALSE(client.AddDesignEvent("Main Menu"));
    // Two events were refused but one line was written, so a game that reports too early does not
    // fill the log.
    EXPECT_EQ(log.Count("no event queue is open"), 1) << "logged once";
    ASSERT_TRUE(client.Open(path));
    EXPECT_TRUE(client.AddDesignEvent("Second Loading"));
    // The event is stored but the client has no collector yet, so this frame sends nothing.
    client.Pump(0.0);
    EXPECT_TRUE(collector.Uploads().empty());
    client.Initialize(Settings());
    Settle(client, 0.0);
    ASSERT_EQ(collector.Uploads().size(), 1u);
    EXPECT_EQ(collector.Names(0), Lines{"Second Loading"});
}

TEST_P(AnalyticsClientTest, UploadsGoInSignedBatchesAndEmptyTheQueue) {
    AnalyticsClient client{threads()};
    ASSERT_TRUE(client.Open(path));
    client.SetUserAgent("Pranks/2");
    client.Initialize(Settings());
    ReportALevel(client);
    Settle(client, 0.0);

    const std::vector<Collector::Upload> uploads = collector.Uploads();
    // Five events in batches of two make uploads of 2, 2 and 1. One call to Settle at time 0
    // covers all three.
    ASSERT_EQ(uploads.size(), 3u);
    EXPECT_EQ(collector.Names(0), (Lines{"Level Completed:", "4"}));
    EXPECT_EQ(collector.Names(1),
              (Lines{"Next Button For Level ", "Next Button For Level Pressed"}));
    EXPECT_EQ(collector.Names(2), Lines{"GamePaused"});
    for (const Collector::Upload& u : uploads) {
        EXPECT_EQ(u.gameKey, kGameKey);
        // Recomputes the signature from the received bytes with the shared key, as a real
        // collector would. It fails if the client signs one text and sends another.
        EXPECT_EQ(u.signature, HmacSha256Hex(kSecret, u.body));
        EXPECT_EQ(u.body.find(kSecret), std::string::npos);
        EXPECT_EQ(u.userAgent, "Pranks/2") << "the app's name, handed in";
    }
    const nlohmann::json first = nlohmann::json::parse(uploads[0].body);
    EXPECT_EQ(first["events"][0]["category"], "design");
    EXPECT_EQ(first["events"][0]["value"], 4.0);
    EXPECT_EQ(first["events"][1]["status"], "complete");
    EXPECT_EQ(client.QueuedCount(), 0);
    EXPECT_TRUE(client.Dump().empty());
    EXPECT_EQ(client.Stats().eventsSent, 5);
}

TEST_P(AnalyticsClientTest, FailedUploadsAreRetriedWithADoublingCappedBackOff) {
    collector.FailNext(500, 4);
    AnalyticsSettings s = Settings();
    // Larger than the five events, so each attempt carries all of them and one acceptance empties
    // the queue.
    s.batchSize = 10;
    AnalyticsClient client{threads()};
    ASSERT_TRUE(client.Open(path));
    client.Initialize(s);
    ReportALevel(client);

    // Attempt times on the engine clock: 0 (fails, waits 1), 1 (waits 2), 3 (waits 4),
    // 7 (waits 4: the cap), 11 (accepted).
    const struct {
        double at;
        double retryDelay;  // after the attempt at `at`
    } attempts[] = {{0.0, 1.0}, {1.0, 2.0}, {3.0, 4.0}, {7.0, 4.0}};
    int expectedAttempts = 0;
    for (const auto& a : attempts) {
        SCOPED_TRACE(a.at);
        // Time stands still during this call, so each pass of the loop makes exactly one attempt.
        Settle(client, a.at);
        ++expectedAttempts;
        EXPECT_EQ(client.Stats().attempts, expectedAttempts);
        EXPECT_EQ(client.Stats().lastStatus, 500);
        EXPECT_DOUBLE_EQ(client.Stats().retryDelaySeconds, a.retryDelay);
        EXPECT_EQ(client.Dump(), kLevelLines) << "nothing leaves before a 2xx";
        // Pumps a hundredth of a second before the wait is over. For the second row this is 2.99,
        // with the next attempt due at 3.
        client.Pump(a.at + a.retryDelay - 0.01);
        EXPECT_EQ(client.Stats().attempts, expectedAttempts) << "no attempt inside the back-off";
    }
    Settle(client, 11.0);
    EXPECT_EQ(client.Stats().attempts, 5);
    EXPECT_EQ(client.Stats().accepted, 1);
    EXPECT_EQ(client.QueuedCount(), 0);
    // A success clears the back-off, so a later failure starts again from the initial delay.
    EXPECT_DOUBLE_EQ(client.Stats().retryDelaySeconds, 0.0);
    const std::vector<Collector::Upload> uploads = collector.Uploads();
    ASSERT_EQ(uploads.size(), 5u);
    // Only the events are compared, because the rest of the body is not promised to be the same
    // for both attempts.
    EXPECT_EQ(nlohmann::json::parse(uploads[0].body)["events"],
              nlohmann::json::parse(uploads[4].body)["events"])
        << "the same events are sent again";
}

TEST_P(AnalyticsClientTest, UnreachableAndHangingCollectorsKeepTheEvents) {
    AnalyticsSettings closed = Settings();
    closed.collectorUrl = "http://127.0.0.1:" + std::to_string(test::ClosedPort()) + "/collect";
    AnalyticsSettings hanging = Settings("/hang");
    // Kept well under the time Settle is willing to wait, so the client's own timeout ends the
    // upload.
    hanging.requestTimeoutSeconds = 0.3;
    // Each case has its own queue file. With a shared one, the event kept by the first case would
    // turn up in the second.
    const std::pair<const char*, const AnalyticsSettings*> cases[] = {{"closed.db", &closed},
                                                                      {"hanging.db", &hanging}};
    for (const auto& [file, s] : cases) {
        SCOPED_TRACE(file);
        AnalyticsClient client{threads()};
        ASSERT_TRUE(client.Open(dir.File(file)));
        client.Initialize(*s);
        client.AddDesignEvent("Main Menu");
        Settle(client, 0.0);
        EXPECT_EQ(client.Stats().failed, 1);
        // No HTTP answer was received in either case, which the client reports as status 0.
        EXPECT_EQ(client.Stats().lastStatus, 0);
        EXPECT_EQ(client.Dump(), Lines{R"(design "Main Menu")"});
    }
}

TEST_P(AnalyticsClientTest, DestroyingTheClientCancelsAHangingUpload) {
    AnalyticsSettings s = Settings("/hang");
    s.requestTimeoutSeconds = 30.0;
    const auto start = std::chrono::steady_clock::now();
    {
        AnalyticsClient client{threads()};
        ASSERT_TRUE(client.Open(path));
        client.Initialize(s);
        client.AddDesignEvent("Game Play Start");
        client.Pump(0.0);
        // Gives the request time to get under way, so that the client is destroyed in the middle
        // of an upload.
        std::this_thread::sleep_for(50ms);
        EXPECT_TRUE(client.Stats().inFlight);
    }
    // The time includes the destructor at the end of the block above. A client that waited for its
    // request to time out would need about 30 s.
    EXPECT_LT(std::chrono::steady_clock::now() - start, 10s) << "not held for the full timeout";
    AnalyticsClient next{threads()};
    ASSERT_TRUE(next.Open(path));
    // The cancelled upload was not accepted, so its event must still be in the file for the next
    // run.
    EXPECT_EQ(next.Dump(), Lines{R"(design "Game Play Start")"});
}

TEST_P(AnalyticsClientTest, ACollectorAddressThatIsNotHttpIsRefused) {
    AnalyticsSettings s = Settings();
    s.collectorUrl = "ftp://127.0.0.1/collect";
    LogCapture log;
    AnalyticsClient client{threads()};
    ASSERT_TRUE(client.Open(path));
    client.Initialize(s);
    client.AddDesignEvent("Main Menu");
    client.Pump(0.0);
    // A refused address leaves the client as if it had no collector: it makes no attempts, and the
    // event stays queued for a later run.
    EXPECT_FALSE(client.Stats().uploading);
    EXPECT_EQ(client.Stats().attempts, 0);
    EXPECT_EQ(log.Count("not an http or https address"), 1);
    EXPECT_EQ(client.QueuedCount(), 1);
}

TEST_P(AnalyticsClientTest, AFullQueueDropsTheOldestEventsAndSaysSoOnce) {
    AnalyticsSettings s = Offline();
    s.maxQueuedEvents = 10;
    LogCapture log;
    AnalyticsClient client{threads()};
    ASSERT_TRUE(client.Open(path));
    client.Initialize(s);
    // Thirteen events meet a limit of ten, so e0, e1 and e2 are dropped and e3 becomes the oldest.
    // With no collector set, events can leave only by being dropped.
    for (int i = 0; i < 13; ++i) client.AddDesignEvent("e" + std::to_string(i));
    const Lines dump = client.Dump();
    ASSERT_EQ(dump.size(), 10u);
    EXPECT_EQ(dump.front(), R"(design "e3")");
    EXPECT_EQ(dump.back(), R"(design "e12")");
    EXPECT_EQ(client.Stats().eventsDropped, 3);
    // Three events were dropped but the message was written once.
    EXPECT_EQ(log.Count("the oldest are dropped"), 1);
}

TEST_P(AnalyticsClientTest, EventsThatCannotBeSentAreRefusedAndNothingIsQueued) {
    AnalyticsClient client{threads()};
    ASSERT_TRUE(client.Open(path));
    // The client is not initialised, so these refusals come from the checks made when an event is
    // added. The return value tells the caller, and the queue stays empty.
    EXPECT_FALSE(client.AddDesignEvent(""));
    EXPECT_FALSE(client.AddProgressionEvent(ProgressionStatus::Start, ""));
    EXPECT_FALSE(client.AddDesignEvent(std::string(300, 'x')));
    EXPECT_EQ(client.QueuedCount(), 0);
}

TEST_P(AnalyticsClientTest, TheSecretKeyNeverReachesTheLog) {
    LogCapture log;
    // One rejected upload makes the client go through its failure and retry paths as well, so any
    // lines they log are searched too.
    collector.FailNext(500, 1);
    {
        AnalyticsClient client{threads()};
        ASSERT_TRUE(client.Open(path));
        AnalyticsSettings bad = Settings();
        // A batch size of zero makes the settings invalid. The refusal is included because a
        // message about bad settings could easily print them all, and the second call shows that
        // good settings are still accepted afterwards.
        bad.batchSize = 0;
        client.Initialize(bad);  // refused
        client.Initialize(Settings());
        ReportALevel(client);
        Settle(client, 0.0);
        // The first upload fails at 0 and the retry is due after 1 s, so this call lets it succeed
        // and empties the queue.
        Settle(client, 1.0);
    }
    // Without any lines the loop below would pass without checking anything.
    ASSERT_FALSE(log.Get().empty());
    for (const std::string& line : log.Get())
        EXPECT_EQ(line.find(kSecret), std::string::npos) << line;
}

// Runs each test once for true and once for false. The names become part of the test names, where
// the framework accepts only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Uploaders, AnalyticsClientTest, ::testing::Values(true, false),
                         [](const ::testing::TestParamInfo<bool>& info) {
                             return info.param ? "Thread" : "Polled";
                         });

}  // namespace
}  // namespace ph
