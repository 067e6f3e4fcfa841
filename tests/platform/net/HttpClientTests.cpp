// HttpClientTests.cpp -- HttpClient against a real local server: bodies, limits, redirects, TLS.
#include "platform/net/HttpClient.h"

#include "LocalHttpServer.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <poll.h>

#include <atomic>
#include <chrono>
#include <mutex>
#include <thread>

namespace ph {
namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

// This has to equal the default body cap in HttpOptions. Quick() leaves maxBodyBytes alone and the
// shape cases expect the text "exceeds 65536", which is 64 * 1024. Changing one without the other
// breaks the cases at the edge.
constexpr std::size_t kCap = 64 * 1024;

// Measured on the steady clock, so an adjustment of the system time during a run cannot shorten or
// stretch a measured timeout.
double SecondsSince(Clock::time_point start) {
    return std::chrono::duration<double>(Clock::now() - start).count();
}

// Serves every document shape the client must handle.
void DocumentRoutes(httplib::Server& s, test::LocalHttpServer& server) {
    s.Get("/small", [](const httplib::Request&, httplib::Response& r) {
        r.set_content("{\"isTesting\":\"false\"}", "application/json");
    });
    s.Get("/exact-cap", [](const httplib::Request&, httplib::Response& r) {
        r.set_content(std::string(kCap, 'x'), "text/plain");
    });
    // One byte past the cap, 65537 in all, and set_content announces the length in a header.
    // Together with /exact-cap this pins the comparison: 65536 passes and 65537 fails.
    s.Get("/oversized", [](const httplib::Request&, httplib::Response& r) {
        r.set_content(std::string(kCap + 1, 'x'), "text/plain");
    });
    s.Get("/oversized-chunked", [](const httplib::Request&, httplib::Response& r) {
        // A chunked response carries no Content-Length, so the client can discover the excess only
        // by counting what arrives. Eight pieces of 16 KiB make 131072 bytes, twice the cap.
        r.set_chunked_content_provider("text/plain", [](size_t, httplib::DataSink& sink) {
            const std::string piece(16 * 1024, 'y');
            for (int i = 0; i < 8; ++i) {
                // A failed write means the client has gone, which is expected here once it gives
                // up over the cap. Returning false ends the response instead of producing the
                // remaining pieces.
                if (!sink.write(piece.data(), piece.size())) return false;
            }
            sink.done();
            return true;
        });
    });
    s.Get("/slow", [&server](const httplib::Request&, httplib::Response& r) {
        r.set_chunked_content_provider("text/plain", [&server](size_t, httplib::DataSink& sink) {
            for (const char* part : {"one,", "two,", "three"}) {
                // Three pauses of 60 ms add up to about 180 ms, inside the 0.5 s of Quick(). Pause
                // returns false when the server is being torn down, and the handler then stops at
                // once so that the destructor can join.
                if (!server.Pause(60ms)) return false;
                sink.write(part, std::strlen(part));
            }
            sink.done();
            return true;
        });
    });
    s.Get("/stalls-midway", [&server](const httplib::Request&, httplib::Response& r) {
        r.set_chunked_content_provider("text/plain", [&server](size_t, httplib::DataSink& sink) {
            // These seven bytes reach the client before the stall, so the client holds a partial
            // body when its time runs out. The matching case demands an empty body in the result.
            sink.write("partial", 7);
            server.Hang();
            return false;
        });
    });
    s.Get("/hang", [&server](const httplib::Request&, httplib::Response& r) {
        // Nothing has been sent at this point, not even a status line. Hang returns at teardown,
        // or after a minute, so the content set below comes long after the client's timeout.
        server.Hang();
        r.set_content("too late", "text/plain");
    });
    s.Get("/status/404", [](const httplib::Request&, httplib::Response& r) {
        r.status = 404;
        r.set_content("missing", "text/plain");
    });
    s.Get(R"(/redirect/(\d+))", [](const httplib::Request& q, httplib::Response& r) {
        // The number in the path is how many redirects are still to come. /redirect/3 goes through
        // 2 and 1 to 0, which is three hops, and /redirect/4 needs one more than the default limit
        // allows.
        const int left = std::stoi(q.matches[1]);
        if (left == 0) {
            r.set_content("arrived", "text/plain");
        } else {
            r.set_redirect("/redirect/" + std::to_string(left - 1));
        }
    });
    s.Get("/redirect-to-file", [](const httplib::Request&, httplib::Response& r) {
        // The first address is plain http and passes the check on the caller's URL, so this route
        // shows that the target of a redirect is checked as well.
        r.set_redirect("file:///etc/passwd");
    });
    s.Get("/headers", [](const httplib::Request& q, httplib::Response& r) {
        r.set_content(q.get_header_value("X-Probe"), "text/plain");
    });
    s.Get("/agent", [](const httplib::Request& q, httplib::Response& r) {
        // The "(none)" marker keeps a missing header apart from one sent with an empty value; both
        // would otherwise come back as an empty body.
        r.set_content(q.has_header("User-Agent") ? q.get_header_value("User-Agent") : "(none)",
                      "text/plain");
    });
    s.Post("/echo", [](const httplib::Request& q, httplib::Response& r) {
        // Content type and body come back joined by a bar, so one comparison in the test covers
        // both.
        r.set_content(q.get_header_value("Content-Type") + "|" + q.body, "text/plain");
    });
    // set_redirect answers 302 by default, a status after which many clients switch from POST to
    // GET. /echo is registered for POST alone, so a client that switched would get a 404 here.
    s.Post("/echo-moved",
           [](const httplib::Request&, httplib::Response& r) { r.set_redirect("/echo"); });
}

class HttpClientTest : public ::testing::Test {
protected:
    // googletest builds a new fixture for every test, so each one has its own server and port. The
    // client is declared after the server and is therefore destroyed first, before the server's
    // destructor releases the hanging handlers.
    test::LocalHttpServer server{DocumentRoutes};
    HttpClient client;

    // Short limits keep the hanging cases quick. Options not set here keep their defaults, and the
    // tests rely on that for the body cap and for the limit of three redirects.
    static HttpOptions Quick() {
        HttpOptions o;
        o.connectTimeoutSeconds = 0.5;
        o.totalTimeoutSeconds = 0.5;  // the slow document needs about 0.2 s
        return o;
    }
};

// A null body marks a row that expects an error, in which case errorPart must be set. A row with a
// body leaves errorPart null, because the test never reads it there.
struct GetCase {
    const char* behaviour;
    const char* path;
    long status;            // expected status when a response is received
    const char* body;       // expected body, or nullptr when an error is expected
    const char* errorPart;  // text the error must contain, when one is expected
};

// A polled GET driven the way a frame loop drives one: Poll, then a short pause, until done.
// The longest single Poll is reported in longestPoll.
HttpResult PolledGet(HttpClient& client, const std::string& url, const HttpOptions& o,
                     double* longestPoll = nullptr) {
    std::unique_ptr<HttpRequest> request = client.StartGet(url, o);
    const auto start = Clock::now();
    double longest = 0;
    // The ten second bound turns a request that never finishes into a failed Done() check below,
    // rather than a test run that hangs.
    while (SecondsSince(start) < 10.0) {
        const auto before = Clock::now();
        const bool done = request->Poll();
        // Only the time inside Poll is counted. The sleep between polls comes after the
        // measurement, so a slow wake-up of this thread is not blamed on the client.
        longest = std::max(longest, SecondsSince(before));
        if (done) break;
        std::this_thread::sleep_for(2ms);
    }
    if (longestPoll) *longestPoll = longest;
    EXPECT_TRUE(request->Done());
    // The result is returned by value, so it is copied out before the request that owns it is
    // destroyed at the end of this function.
    return request->Result();
}

using GetCall = HttpResult (*)(HttpClient&, const std::string&, const HttpOptions&);
// A plain function pointer is enough because the lambdas in the table capture nothing. PolledGet
// needs a wrapper there, since its extra defaulted parameter makes its type differ from GetCall.
struct GetPath {
    const char* name;
    GetCall get;
};
// Both ways of making a request: the synchronous call and the polled one give the same results.
const GetPath kGetPaths[] = {
    {"synchronous",
     [](HttpClient& c, const std::string& url, const HttpOptions& o) { return c.Get(url, o); }},
    {"polled", [](HttpClient& c, const std::string& url,
                  const HttpOptions& o) { return PolledGet(c, url, o); }},
};

TEST_F(HttpClientTest, DocumentsAreReceivedOrRefusedByTheirShape) {
    ASSERT_TRUE(server.Running());
    // The table below keeps a bare pointer into this string, so it has to be declared first and
    // stay unchanged while the cases run.
    const std::string exact(kCap, 'x');
    const GetCase cases[] = {
        {"a small document arrives whole", "/small", 200, "{\"isTesting\":\"false\"}", nullptr},
        {"a body of exactly the cap is accepted", "/exact-cap", 200, exact.c_str(), nullptr},
        {"a body one byte over the cap is an error", "/oversized", 0, nullptr, "exceeds 65536"},
        {"an oversized body without a length is an error", "/oversized-chunked", 0, nullptr,
         "exceeds 65536"},
        {"a slow body inside the timeout arrives whole", "/slow", 200, "one,two,three", nullptr},
        {"a body that stalls midway is a timeout, not a partial success", "/stalls-midway", 0,
         nullptr, "timed out"},
        {"a server that never answers is a timeout", "/hang", 0, nullptr, "timed out"},
        {"an error status is received and reported", "/status/404", 404, "missing", nullptr},
        {"three redirects are followed", "/redirect/3", 200, "arrived", nullptr},
        {"a fourth redirect is refused", "/redirect/4", 0, nullptr, "too many redirects"},
        {"a redirect to a file address is refused", "/redirect-to-file", 0, nullptr, "refused"},
    };
    // Eleven cases over two ways of calling make 22 requests against one server. Four of them (the
    // stalled body and the silent server, each done twice) wait out the full 0.5 s, so the test
    // takes at least two seconds.
    for (const GetPath& path : kGetPaths)
        for (const GetCase& c : cases) {
            SCOPED_TRACE(std::string(path.name) + ": " + c.behaviour);
            const HttpResult r = path.get(client, server.Url(c.path), Quick());
            if (c.body) {
                // Received() says that an answer came, whatever its status, which is why the 404
                // row takes this branch with its body intact.
                EXPECT_TRUE(r.Received()) << r.error;
                EXPECT_EQ(r.status, c.status);
                EXPECT_EQ(r.body, c.body);
            } else {
                EXPECT_FALSE(r.Received());
                EXPECT_FALSE(r.Ok());
                EXPECT_NE(r.error.find(c.errorPart), std::string::npos) << r.error;
                // No part of a body may leak out with an error. For /stalls-midway the client had
                // already read "partial" and must still report nothing.
                EXPECT_TRUE(r.body.empty());
            }
        }
}

TEST_F(HttpClientTest, HangingServerHoldsTheCallerOnlyUntilTheTimeout) {
    HttpOptions o = Quick();
    o.totalTimeoutSeconds = 0.3;
    const auto start = Clock::now();
    const HttpResult r = client.Get(server.Url("/hang"), o);
    EXPECT_FALSE(r.Received());
    // The lower bound shows that the call really waited instead of failing early for another
    // reason. It sits a little under the 0.3 s limit to leave room for timer inaccuracy.
    EXPECT_GE(SecondsSince(start), 0.25);
    EXPECT_LT(SecondsSince(start), 2.0);  // bounded by the timeout, not by the server
}

TEST_F(HttpClientTest, NoRedirectLimitReturnsTheRedirectItself) {
    HttpOptions o = Quick();
    // Zero means "do not follow", which differs from running past a positive limit: the 302 comes
    // back as a received response that is not Ok, not as a "too many redirects" error.
    o.maxRedirects = 0;
    const HttpResult r = client.Get(server.Url("/redirect/1"), o);
    EXPECT_TRUE(r.Received()) << r.error;
    EXPECT_EQ(r.status, 302);
    EXPECT_FALSE(r.Ok());
}

TEST_F(HttpClientTest, HeadersAndPostBodiesReachTheServerExactly) {
    HttpOptions o = Quick();
    o.headers = {"X-Probe: seen"};
    EXPECT_EQ(client.Get(server.Url("/headers"), o).body, "seen");

    // The app names itself; the client sends no name of its own.
    o.userAgent = "Pranks/2";
    EXPECT_EQ(client.Get(server.Url("/agent"), o).body, "Pranks/2");
    // Same client, fresh options: the name given for the previous request must not carry over to
    // this one.
    EXPECT_EQ(client.Get(server.Url("/agent"), Quick()).body, "(none)");

    const std::string body = "{\"events\":[\"Next Button For Level \"]}";
    HttpResult posted = client.Post(server.Url("/echo"), body, "application/json", Quick());
    EXPECT_TRUE(posted.Ok()) << posted.error;
    EXPECT_EQ(posted.body, "application/json|" + body);

    // A moved collector keeps receiving the POST, not an empty GET.
    HttpResult moved = client.Post(server.Url("/echo-moved"), body, "application/json", Quick());
    EXPECT_TRUE(moved.Ok()) << moved.error;
    EXPECT_EQ(moved.body, "application/json|" + body);
}

TEST_F(HttpClientTest, APolledRequestNeverHoldsTheCallerAndEndsAtItsTimeout) {
    HttpOptions o = Quick();
    o.totalTimeoutSeconds = 0.3;
    const auto start = Clock::now();
    double longestPoll = 0;
    const HttpResult r = PolledGet(client, server.Url("/hang"), o, &longestPoll);
    EXPECT_NE(r.error.find("timed out"), std::string::npos) << r.error;
    EXPECT_GE(SecondsSince(start), 0.25);
    // The server stays silent for the whole 0.3 s, so a Poll that waited for the network until the
    // timeout would show up far above 0.1 s.
    EXPECT_LT(longestPoll, 0.1) << "one Poll waited for the network";

    std::unique_ptr<HttpRequest> pending = client.StartGet(server.Url("/hang"), o);
    // Before any Poll, a request under way has status 0 and an empty error. A caller therefore has
    // to ask Done() first, as the result alone does not say whether the request has ended.
    EXPECT_FALSE(pending->Done());
    EXPECT_TRUE(pending->Result().error.empty() && pending->Result().status == 0);
    pending.reset();  // dropped under way: cancelled, nothing left running
}

TEST_F(HttpClientTest, APolledPostReachesTheServerAndFollowsAMovedCollector) {
    const std::string body = "{\"events\":[]}";
    for (const char* route : {"/echo", "/echo-moved"}) {
        SCOPED_TRACE(route);
        std::unique_ptr<HttpRequest> request =
            client.StartPost(server.Url(route), body, "application/json", Quick());
        // Poll is evaluated first in the loop below, so the request advances at least once, and
        // the five second bound keeps a stuck request from blocking the run.
        const auto start = Clock::now();
        while (!request->Poll() && SecondsSince(start) < 5.0) std::this_thread::sleep_for(1ms);
        EXPECT_TRUE(request->Result().Ok()) << request->Result().error;
        EXPECT_EQ(request->Result().body, "application/json|" + body);
    }
}

TEST_F(HttpClientTest, CancelFlagEndsAHangingTransferEarly) {
    std::atomic<bool> cancel{false};
    HttpOptions o = Quick();
    // The timeout is raised well above the 2 s bound checked at the end, so finishing sooner can
    // only come from the flag and not from the time limit.
    o.totalTimeoutSeconds = 5.0;
    // The options hold just a pointer, so the flag must outlive the transfer. It is atomic because
    // the canceller thread writes it while the transfer is reading it.
    o.cancel = &cancel;
    std::thread canceller([&] {
        std::this_thread::sleep_for(50ms);
        cancel = true;
    });
    const auto start = Clock::now();
    const HttpResult r = client.Get(server.Url("/hang"), o);
    // The join comes before the checks and before the end of the scope: destroying a joinable
    // std::thread terminates the program, and the thread still refers to the flag.
    canceller.join();
    EXPECT_EQ(r.error, "cancelled");
    EXPECT_LT(SecondsSince(start), 2.0);
}

TEST(HttpClientClosedPort, ConnectionRefusedIsAnErrorWithoutStatus) {
    HttpClient client;
    const int port = test::ClosedPort();
    ASSERT_GT(port, 0);
    const HttpResult r = client.Get("http://127.0.0.1:" + std::to_string(port) + "/");
    EXPECT_FALSE(r.Received());
    // Status 0 with a non-empty error is how a failure to connect is told apart from an HTTP
    // error, which carries the server's status.
    EXPECT_EQ(r.status, 0);
    EXPECT_FALSE(r.error.empty());
}

// A bare listening socket: lets a test prove that no connection was even attempted.
class RawListener {
public:
    // addr starts zeroed, so bind asks for port 0 and the system picks a free one; getsockname
    // then reads back which. If any step fails, the port stays -1, which the tests catch with
    // ASSERT_GT.
    RawListener() {
        m_fd = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in addr{};
        addr.sin_family = AF_INET;
        addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t len = sizeof(addr);
        if (::bind(m_fd, reinterpret_cast<sockaddr*>(&addr), sizeof(addr)) == 0 &&
            ::listen(m_fd, 4) == 0 &&
            ::getsockname(m_fd, reinterpret_cast<sockaddr*>(&addr), &len) == 0) {
            m_port = ntohs(addr.sin_port);
        }
    }
    ~RawListener() { ::close(m_fd); }
    int Port() const { return m_port; }
    // The system completes connections to a listening socket without accept and queues them, which
    // makes the socket readable. Nothing here accepts, so a connection stays visible after the
    // client has given up. The 20 ms wait allows for one that is just arriving.
    bool HasPendingConnection() const {
        pollfd p{m_fd, POLLIN, 0};
        return ::poll(&p, 1, 20) > 0;
    }

private:
    int m_fd = -1;
    int m_port = -1;
};

TEST(HttpClientRefusal, AddressesOtherThanHttpAreRefusedBeforeConnecting) {
    RawListener listener;
    ASSERT_GT(listener.Port(), 0);
    const std::string hostPort = "127.0.0.1:" + std::to_string(listener.Port());
    // The last entry is built with an explicit length, since a construction from a plain literal
    // would stop at the zero byte: "/nul" is 4, the zero 1 and "tail" 4, which makes 9.
    const std::string cases[] = {
        "ftp://" + hostPort + "/config.json",
        "gopher://" + hostPort + "/",
        "file:///etc/passwd",
        "dict://" + hostPort + "/",
        hostPort + "/no-scheme",
        "",
        "http://" + hostPort + "/with space",
        "http://" + hostPort + "/\r\nX-Injected: 1",
        std::string("http://") + hostPort + std::string("/nul\0tail", 9),
    };
    HttpClient client;
    for (const std::string& url : cases) {
        SCOPED_TRACE(url);
        EXPECT_FALSE(HttpClient::IsAcceptedUrl(url));
        const HttpResult get = client.Get(url);
        const HttpResult post = client.Post(url, "x", "text/plain");
        // rfind with start position 0 can match only at the beginning, so this tests that the
        // error starts with "refused" and not merely that it contains the word.
        EXPECT_EQ(get.error.rfind("refused", 0), 0u) << get.error;
        EXPECT_EQ(post.error.rfind("refused", 0), 0u) << post.error;
    }
    // One look at the end covers all 18 calls, because a connection made by any of them would
    // still be queued.
    EXPECT_FALSE(listener.HasPendingConnection());
    // The scheme is compared without regard to case. Only the address check is called here, so no
    // request goes out.
    EXPECT_TRUE(HttpClient::IsAcceptedUrl("HTTPS://example.org/a?b=c"));
}

TEST(HttpClientRefusal, PolledRequestsAreRefusedLikeSynchronousOnes) {
    RawListener listener;
    const std::string hostPort = "127.0.0.1:" + std::to_string(listener.Port());
    HttpClient client;
    HttpOptions injected;
    // The line break would end the first header and start a second one in the request, so the
    // value must be refused and not sent.
    injected.headers = {"X-Game: a\r\nX-Other: b"};
    HttpOptions injectedAgent;
    injectedAgent.userAgent = "Pranks/2\r\nX-Other: b";
    const std::pair<std::string, HttpOptions> cases[] = {
        {"file:///etc/passwd", HttpOptions{}},
        {"http://" + hostPort + "/", injected},
        {"http://" + hostPort + "/", injectedAgent}};
    for (const auto& [url, options] : cases) {
        SCOPED_TRACE(url);
        std::unique_ptr<HttpRequest> requests[] = {
            client.StartGet(url, options), client.StartPost(url, "x", "text/plain", options)};
        for (const auto& request : requests) {
            // No Poll has been made yet. A refused request is finished as soon as it is returned,
            // so a caller's loop needs no special path for it.
            EXPECT_TRUE(request->Done()) << "refused at once";
            EXPECT_EQ(request->Result().error.rfind("refused", 0), 0u) << request->Result().error;
        }
    }
    EXPECT_FALSE(listener.HasPendingConnection());
}

// What the browser page fetched before the game started is handed over as a preload; Get of
// that exact address answers it without any connection, under the Get's own body cap.
TEST(HttpClientPreload, APreloadedAddressIsAnsweredWithoutConnecting) {
    RawListener listener;
    const std::string base = "http://127.0.0.1:" + std::to_string(listener.Port());
    HttpResult document;
    document.status = 200;
    document.body = "{\"isTesting\":\"true\"}";
    HttpResult failure;
    failure.error = "timed out (the page's 3 s limit)";
    // Preloads are set through static functions before any client exists, and the client created
    // afterwards sees them. They are shared state of the process, not of one client.
    HttpClient::Preload(base + "/config.json", document);
    HttpClient::Preload(base + "/failed.json", failure);
    // Even a preload for this address must not make it acceptable: the matching case still expects
    // "refused", so the address check wins over the stored document.
    HttpClient::Preload("file:///etc/passwd", document);

    HttpClient client;
    HttpOptions small;
    // The preloaded document is 20 bytes long, so a cap of 8 cuts in. The result keeps the status
    // 200 but has an empty body and an error.
    small.maxBodyBytes = 8;
    struct Case {
        const char* behaviour;
        std::string url;
        HttpOptions options;
        long status;
        std::string body;
        std::string errorPart;
    };
    const Case cases[] = {
        {"the preloaded document arrives whole", base + "/config.json", {}, 200, document.body, ""},
        {"the Get's body cap still holds", base + "/config.json", small, 200, "",
         "exceeds 8 bytes"},
        {"a preloaded failure is the Get's failure", base + "/failed.json", {}, 0, "", "3 s limit"},
        {"an address that is not http stays refused", "file:///etc/passwd", {}, 0, "", "refused"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.behaviour);
        const HttpResult r = client.Get(c.url, c.options);
        EXPECT_EQ(r.status, c.status);
        EXPECT_EQ(r.body, c.body);
        if (c.errorPart.empty())
            EXPECT_TRUE(r.Ok()) << r.error;
        else
            EXPECT_NE(r.error.find(c.errorPart), std::string::npos) << r.error;
    }
    EXPECT_FALSE(listener.HasPendingConnection());
    // Any other address still downloads (here: a connection is made to the listener).
    HttpOptions quick;
    // The listener completes the connection but never answers, so this Get is bound to time out.
    // Its result is ignored, as the queued connection is the proof that is wanted.
    quick.totalTimeoutSeconds = 0.2;
    client.Get(base + "/other.json", quick);
    EXPECT_TRUE(listener.HasPendingConnection());
    // Without this the stored answers would remain for later tests in the same process.
    HttpClient::ClearPreloads();
}

TEST(HttpClientRefusal, OptionsThatWouldBreakTheRequestAreRefused) {
    RawListener listener;
    const std::string url = "http://127.0.0.1:" + std::to_string(listener.Port()) + "/";
    HttpOptions injected;
    injected.headers = {"X-Game: a\r\nX-Other: b"};
    HttpOptions noTime;
    // A limit of zero is refused, so it cannot be used to mean "no time limit".
    noTime.totalTimeoutSeconds = 0.0;
    HttpOptions manyRedirects;
    manyRedirects.maxRedirects = 50;
    HttpClient client;
    for (const HttpOptions* o : {&injected, &noTime, &manyRedirects}) {
        EXPECT_EQ(client.Get(url, *o).error.rfind("refused", 0), 0u);
    }
    // The content type also ends up in a header line, so it falls under the same rule as the
    // caller's own headers.
    EXPECT_EQ(client.Post(url, "x", "text/plain\r\nX-Other: b").error.rfind("refused", 0), 0u);
    EXPECT_FALSE(listener.HasPendingConnection());
}

// TLS: the server's certificate is self-signed and names only "localhost".
class HttpClientTlsTest : public ::testing::Test {
protected:
    // The one certificate file serves both sides: the server presents it, and the client is given
    // it as its CA file. Being self-signed, it is its own issuer.
    static constexpr const char* kCert = PH_NET_TEST_DATA_DIR "/TestServerCert.pem";
    static constexpr const char* kKey = PH_NET_TEST_DATA_DIR "/TestServerKey.pem";
    test::LocalHttpServer server{[](httplib::Server& s, test::LocalHttpServer&) {
                                     s.Get("/small",
                                           [](const httplib::Request&, httplib::Response& r) {
                                               r.set_content("secure", "text/plain");
                                           });
                                 },
                                 std::make_unique<httplib::SSLServer>(kCert, kKey)};
    HttpClient client;
};

TEST_F(HttpClientTlsTest, CertificateAndHostNameAreChecked) {
    ASSERT_TRUE(server.Running());
    // Three requests separate the two checks: default trust with the right name, this trust with
    // the wrong name, then both right. The last one also shows that the first two did not fail
    // because of a broken server.
    HttpOptions trusted;
    trusted.caFile = kCert;

    const HttpResult untrusted = client.Get(server.Url("/small", "https", "localhost"));
    EXPECT_FALSE(untrusted.Received()) << "a self-signed certificate must not be trusted";
    EXPECT_NE(untrusted.error.find("self-signed"), std::string::npos) << untrusted.error;

    const HttpResult wrongHost = client.Get(server.Url("/small", "https", "127.0.0.1"), trusted);
    EXPECT_FALSE(wrongHost.Received()) << "the certificate does not name 127.0.0.1";
    EXPECT_NE(wrongHost.error.find("host name"), std::string::npos) << wrongHost.error;

    const HttpResult ok = client.Get(server.Url("/small", "https", "localhost"), trusted);
    EXPECT_TRUE(ok.Ok()) << ok.error;
    EXPECT_EQ(ok.body, "secure");
}

}  // namespace
}  // namespace ph
