// HttpClient.h -- bounded HTTP GET and POST over http and https, synchronous or polled.
#pragma once

#include <atomic>
#include <cstddef>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace ph {

// Limits of one request. The defaults keep a hung or slow server from holding the caller for
// more than a few seconds and a huge document from filling memory.
struct HttpOptions {
    double connectTimeoutSeconds = 3.0;  // TCP and TLS connect, seconds [Limit: > 0]
    double totalTimeoutSeconds = 5.0;    // whole transfer including redirects, seconds [Limit: > 0]
    std::size_t maxBodyBytes = 64 * 1024;  // a longer response body is an error, not a truncation
    int maxRedirects = 3;                  // redirects followed; 0 returns the 3xx itself [0, 10]
    std::vector<std::string> headers;      // extra "Name: value" lines [Limit: no CR or LF]
    std::string caFile;                    // [opt] PEM bundle to trust instead of the system's
    // [opt] the User-Agent header (the app's, EngineOptions::userAgent); empty sends none. The
    // browser build sends the browser's own whatever this says.
    std::string userAgent;
    const std::atomic<bool>* cancel = nullptr;  // [opt] set to true to abort the transfer
};

// Outcome of one request. error is empty when a response was received, whatever its status.
struct HttpResult {
    long status = 0;    // HTTP status of the last response; 0 when none arrived
    std::string body;   // response body; empty on error
    std::string error;  // why no complete response was received; empty on success

    bool Received() const { return error.empty(); }
    // True when a complete response arrived with a 2xx status.
    bool Ok() const { return error.empty() && status >= 200 && status < 300; }
};

// One request under way without a thread (HttpClient::StartGet, StartPost): the transfer moves
// on only inside Poll, which never waits, so a frame can drive it. The limits, checks and error
// texts are those of the synchronous calls. Dropping it cancels the transfer.
class HttpRequest {
public:
    ~HttpRequest();
    HttpRequest(const HttpRequest&) = delete;
    HttpRequest& operator=(const HttpRequest&) = delete;

    // Moves the transfer on as far as it can go without waiting; true once it is over.
    bool Poll();
    bool Done() const;
    // The outcome once Done; until then an empty result.
    const HttpResult& Result() const;

    struct Impl;

private:
    friend class HttpClient;
    explicit HttpRequest(std::unique_ptr<Impl> impl);
    std::unique_ptr<Impl> m_impl;
};

// An HTTP client. Only http:// and https:// addresses are accepted (anything else is refused
// before any connection is made); TLS certificate and host name checks are always on. Nothing
// throws. One client serves one thread at a time and keeps its connections alive between
// requests; separate clients may be used on separate threads at once. Logs nothing itself: the
// caller decides what of an address or error may be shown.
//
// Backends: libcurl on desktop; the browser's fetch in the browser build (web/), where a
// synchronous download cannot be made: there Get answers only what the page fetched before the
// game started and handed over (see Preload and web/config-prefetch.js), and fails otherwise.
class HttpClient {
public:
    HttpClient();
    ~HttpClient();
    HttpClient(const HttpClient&) = delete;
    HttpClient& operator=(const HttpClient&) = delete;
    HttpClient(HttpClient&&) noexcept;
    HttpClient& operator=(HttpClient&&) noexcept;

    // Downloads the document at url. Blocks up to options.totalTimeoutSeconds.
    HttpResult Get(std::string_view url, const HttpOptions& options = {});
    // Sends body with the given Content-Type and returns the response. Blocks like Get. A 301 or
    // 302 redirect repeats the POST at the new address.
    HttpResult Post(std::string_view url, std::string_view body, std::string_view contentType,
                    const HttpOptions& options = {});

    // The same requests without blocking: the transfer runs while the caller polls it. A request
    // refused by the checks is done at once with the reason as its error.
    std::unique_ptr<HttpRequest> StartGet(std::string_view url, const HttpOptions& options = {});
    std::unique_ptr<HttpRequest> StartPost(std::string_view url, std::string_view body,
                                           std::string_view contentType,
                                           const HttpOptions& options = {});

    // Whether url names an http or https address this client would try.
    static bool IsAcceptedUrl(std::string_view url);

    // A result fetched for url by someone else before the game started (the browser page's
    // fetch): every later Get of exactly that address answers it instead of downloading, with
    // the body cap of that Get applied. Thread-safe. Used by the browser build's start-up;
    // desktop runs preload nothing, so their Get always downloads.
    static void Preload(std::string url, HttpResult result);
    static void ClearPreloads();

private:
    // The backend's polled request (GET when body is null): StartGet and StartPost call it.
    static std::unique_ptr<HttpRequest> Begin(std::string_view url, const std::string_view* body,
                                              std::string_view contentType,
                                              const HttpOptions& options);

    struct Impl;
    std::unique_ptr<Impl> m_impl;
};

}  // namespace ph
