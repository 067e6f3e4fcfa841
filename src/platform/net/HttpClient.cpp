// HttpClient.cpp -- libcurl behind HttpClient: address checks, limits, TLS checks, body cap.
#include "platform/net/HttpClient.h"

#include <curl/curl.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <mutex>

namespace ph {
namespace {

constexpr std::size_t kMaxUrlBytes = 8192;
constexpr int kRedirectLimit = 10;
constexpr const char* kUserAgent = "Prankhouse/1";

// curl_global_init is not thread-safe; every client goes through this once. It is never
// cleaned up: clients may live until static destruction.
bool GlobalInit() {
    static std::once_flag once;
    static bool ok = false;
    std::call_once(once, [] { ok = curl_global_init(CURL_GLOBAL_DEFAULT) == CURLE_OK; });
    return ok;
}

bool StartsWithNoCase(std::string_view text, std::string_view prefix) {
    if (text.size() < prefix.size()) return false;
    for (std::size_t i = 0; i < prefix.size(); ++i) {
        if (std::tolower(static_cast<unsigned char>(text[i])) != prefix[i]) return false;
    }
    return true;
}

// Header lines and content types go into the request verbatim, so they must stay one line.
bool IsOneLine(std::string_view text) {
    return std::none_of(text.begin(), text.end(),
                        [](char c) { return c == '\r' || c == '\n' || c == '\0'; });
}

long ToMilliseconds(double seconds) {
    constexpr double kMaxMs = 24.0 * 3600.0 * 1000.0;
    return static_cast<long>(std::clamp(std::ceil(seconds * 1000.0), 1.0, kMaxMs));
}

// Checks the options; returns the reason they cannot be used, or an empty text.
std::string CheckOptions(const HttpOptions& o) {
    auto validTime = [](double s) { return std::isfinite(s) && s > 0.0; };
    if (!validTime(o.connectTimeoutSeconds) || !validTime(o.totalTimeoutSeconds)) {
        return "refused: timeouts must be positive seconds";
    }
    if (o.maxRedirects < 0 || o.maxRedirects > kRedirectLimit) {
        return "refused: redirect limit must be in [0, 10]";
    }
    if (!std::all_of(o.headers.begin(), o.headers.end(), IsOneLine) || !IsOneLine(o.caFile)) {
        return "refused: a header line holds a line break";
    }
    return {};
}

struct Transfer {
    std::string body;
    std::size_t maxBodyBytes = 0;
    bool overflowed = false;
    const std::atomic<bool>* cancel = nullptr;
};

size_t WriteBody(char* data, size_t size, size_t count, void* user) {
    auto* t = static_cast<Transfer*>(user);
    const size_t n = size * count;
    if (t->body.size() + n > t->maxBodyBytes) {
        t->overflowed = true;
        return 0;  // makes curl stop with a write error
    }
    t->body.append(data, n);
    return n;
}

int Progress(void* user, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
    auto* t = static_cast<Transfer*>(user);
    return (t->cancel && t->cancel->load(std::memory_order_relaxed)) ? 1 : 0;
}

struct HeaderList {
    curl_slist* list = nullptr;
    ~HeaderList() { curl_slist_free_all(list); }
    bool Add(const std::string& line) {
        curl_slist* next = curl_slist_append(list, line.c_str());
        if (!next) return false;
        list = next;
        return true;
    }
};

std::string DescribeError(CURLcode code, const char* detail, const Transfer& t,
                          const HttpOptions& o) {
    if (t.overflowed || code == CURLE_FILESIZE_EXCEEDED) {
        return "response body exceeds " + std::to_string(o.maxBodyBytes) + " bytes";
    }
    switch (code) {
    case CURLE_OPERATION_TIMEDOUT:
        return "timed out (connect limit " +
               std::to_string(ToMilliseconds(o.connectTimeoutSeconds)) + " ms, total limit " +
               std::to_string(ToMilliseconds(o.totalTimeoutSeconds)) + " ms)";
    case CURLE_TOO_MANY_REDIRECTS:
        return "too many redirects (limit " + std::to_string(o.maxRedirects) + ")";
    case CURLE_ABORTED_BY_CALLBACK: return "cancelled";
    case CURLE_UNSUPPORTED_PROTOCOL:
        return "refused: a redirect led to an address that is not http or https";
    default: break;
    }
    std::string message = curl_easy_strerror(code);
    if (detail && detail[0] != '\0') {
        message += ": ";
        message += detail;
    }
    return message;
}

}  // namespace

struct HttpClient::Impl {
    CURL* easy = nullptr;

    ~Impl() {
        if (easy) curl_easy_cleanup(easy);
    }

    HttpResult Request(std::string_view url, const std::string_view* postBody,
                       std::string_view contentType, const HttpOptions& options);
};

HttpResult HttpClient::Impl::Request(std::string_view url, const std::string_view* postBody,
                                     std::string_view contentType, const HttpOptions& options) {
    HttpResult result;
    if (!IsAcceptedUrl(url)) {
        result.error = "refused: only http and https addresses are accepted";
        return result;
    }
    if (std::string bad = CheckOptions(options); !bad.empty()) {
        result.error = std::move(bad);
        return result;
    }
    if (postBody && !IsOneLine(contentType)) {
        result.error = "refused: the content type holds a line break";
        return result;
    }
    if (!GlobalInit()) {
        result.error = "HTTP library failed to start";
        return result;
    }
    if (!easy) easy = curl_easy_init();
    if (!easy) {
        result.error = "HTTP library failed to create a transfer";
        return result;
    }
    curl_easy_reset(easy);  // keeps the connection cache

    Transfer transfer;
    transfer.maxBodyBytes = options.maxBodyBytes;
    transfer.cancel = options.cancel;
    char detail[CURL_ERROR_SIZE] = {};
    const std::string urlText(url);

    HeaderList headers;
    bool headersOk = true;
    for (const std::string& h : options.headers) headersOk = headersOk && headers.Add(h);
    if (postBody) {
        headersOk = headersOk && headers.Add("Content-Type: " + std::string(contentType));
        headersOk = headersOk && headers.Add("Expect:");  // no 100-continue round trip
    }
    if (!headersOk) {
        result.error = "out of memory building the request";
        return result;
    }

    curl_easy_setopt(easy, CURLOPT_URL, urlText.c_str());
    curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(easy, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(easy, CURLOPT_CONNECTTIMEOUT_MS,
                     ToMilliseconds(options.connectTimeoutSeconds));
    curl_easy_setopt(easy, CURLOPT_TIMEOUT_MS, ToMilliseconds(options.totalTimeoutSeconds));
    curl_easy_setopt(easy, CURLOPT_FOLLOWLOCATION, options.maxRedirects > 0 ? 1L : 0L);
    curl_easy_setopt(easy, CURLOPT_MAXREDIRS, static_cast<long>(options.maxRedirects));
    curl_easy_setopt(easy, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(easy, CURLOPT_SSL_VERIFYHOST, 2L);
    if (!options.caFile.empty()) curl_easy_setopt(easy, CURLOPT_CAINFO, options.caFile.c_str());
    curl_easy_setopt(easy, CURLOPT_MAXFILESIZE_LARGE,
                     static_cast<curl_off_t>(options.maxBodyBytes));
    curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, &WriteBody);
    curl_easy_setopt(easy, CURLOPT_WRITEDATA, &transfer);
    curl_easy_setopt(easy, CURLOPT_ERRORBUFFER, detail);
    curl_easy_setopt(easy, CURLOPT_USERAGENT, kUserAgent);
    curl_easy_setopt(easy, CURLOPT_HTTPHEADER, headers.list);
    if (options.cancel) {
        curl_easy_setopt(easy, CURLOPT_XFERINFOFUNCTION, &Progress);
        curl_easy_setopt(easy, CURLOPT_XFERINFODATA, &transfer);
        curl_easy_setopt(easy, CURLOPT_NOPROGRESS, 0L);
    }
    if (postBody) {
        curl_easy_setopt(easy, CURLOPT_POST, 1L);
        curl_easy_setopt(easy, CURLOPT_POSTFIELDS, postBody->data());
        curl_easy_setopt(easy, CURLOPT_POSTFIELDSIZE_LARGE,
                         static_cast<curl_off_t>(postBody->size()));
        curl_easy_setopt(easy, CURLOPT_POSTREDIR,
                         static_cast<long>(CURL_REDIR_POST_301 | CURL_REDIR_POST_302));
    }

    const CURLcode code = curl_easy_perform(easy);
    // The buffers above die with this frame; leave nothing pointing at them.
    curl_easy_setopt(easy, CURLOPT_ERRORBUFFER, nullptr);
    curl_easy_setopt(easy, CURLOPT_HTTPHEADER, nullptr);

    long status = 0;
    curl_easy_getinfo(easy, CURLINFO_RESPONSE_CODE, &status);
    if (code != CURLE_OK) {
        result.status = status;
        result.error = DescribeError(code, detail, transfer, options);
        return result;
    }
    result.status = status;
    result.body = std::move(transfer.body);
    return result;
}

HttpClient::HttpClient() : m_impl(std::make_unique<Impl>()) {}
HttpClient::~HttpClient() = default;
HttpClient::HttpClient(HttpClient&&) noexcept = default;
HttpClient& HttpClient::operator=(HttpClient&&) noexcept = default;

HttpResult HttpClient::Get(std::string_view url, const HttpOptions& options) {
    if (!m_impl) m_impl = std::make_unique<Impl>();
    return m_impl->Request(url, nullptr, {}, options);
}

HttpResult HttpClient::Post(std::string_view url, std::string_view body,
                            std::string_view contentType, const HttpOptions& options) {
    if (!m_impl) m_impl = std::make_unique<Impl>();
    return m_impl->Request(url, &body, contentType, options);
}

bool HttpClient::IsAcceptedUrl(std::string_view url) {
    if (url.empty() || url.size() > kMaxUrlBytes) return false;
    if (!StartsWithNoCase(url, "http://") && !StartsWithNoCase(url, "https://")) return false;
    // No blanks or control characters: they would be cut or re-read by the URL parser.
    return std::none_of(url.begin(), url.end(), [](char c) {
        const auto u = static_cast<unsigned char>(c);
        return u <= 0x20 || u == 0x7f;
    });
}

}  // namespace ph
