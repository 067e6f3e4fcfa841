// HttpClient.h -- bounded, synchronous HTTP GET and POST over http and https.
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

// A synchronous HTTP client. Only http:// and https:// addresses are accepted (anything else is
// refused before any connection is made); TLS certificate and host name checks are always on.
// Nothing throws. One client serves one thread at a time and keeps its connections alive between
// requests; separate clients may be used on separate threads at once. Logs nothing itself: the
// caller decides what of an address or error may be shown.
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

    // Whether url names an http or https address this client would try.
    static bool IsAcceptedUrl(std::string_view url);

private:
    struct Impl;
    std::unique_ptr<Impl> m_impl;
};

}  // namespace ph
