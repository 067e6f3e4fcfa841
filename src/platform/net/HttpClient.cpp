// HttpClient.cpp -- libcurl behind HttpClient: limits, TLS checks, body cap; polled requests on
// a multi handle.
#include "platform/net/HttpClient.h"

#include <curl/curl.h>

#include "platform/net/HttpChecks.h"
#include "platform/net/HttpPreloads.h"

#include <mutex>

namespace ph {
namespace {

using detail::IsOneLine;
using detail::ToMilliseconds;

// curl_global_init is not thread-safe; every client goes through this once. It is never
// cleaned up: clients may live until static destruction.
bool GlobalInit() {
    static std::once_flag once;
    // Keeps the outcome of the single attempt: a failed start is not retried, and later callers
    // get false too.
    static bool ok = false;
    std::call_once(once, [] { ok = curl_global_init(CURL_GLOBAL_DEFAULT) == CURLE_OK; });
    return ok;
}

// Sole owner of the curl list. Copying is disabled because two owners would free the same list
// twice.
struct HeaderList {
    curl_slist* list = nullptr;
    HeaderList() = default;
    HeaderList(const HeaderList&) = delete;
    HeaderList& operator=(const HeaderList&) = delete;
    ~HeaderList() { curl_slist_free_all(list); }
    bool Add(const std::string& line) {
        // On failure curl_slist_append returns null and leaves the old list intact, so list is
        // replaced only after the test; assigning directly would leak the lines added so far.
        curl_slist* next = curl_slist_append(list, line.c_str());
        if (!next) return false;
        list = next;
        return true;
    }
};

// Everything one transfer needs while curl works on it; curl keeps pointers into it.
struct Transfer {
    std::string url;
    bool post = false;
    // libcurl does not copy this body, so it must stay unchanged until the transfer has ended.
    std::string postBody;
    std::string contentType;
    // A copy, so the caller's options may go away during a polled request. The cancel member is a
    // pointer, though: the flag it names must outlive the transfer.
    HttpOptions options;
    HeaderList headers;
    std::string body;
    bool overflowed = false;
    char detail[CURL_ERROR_SIZE] = {};
};

// Called by curl for each piece of the body. The total is tested before appending, so body never
// exceeds the cap: with a cap of 10 and 8 bytes held, a piece of 2 fits and a piece of 3 stops the
// transfer.
size_t WriteBody(char* data, size_t size, size_t count, void* user) {
    auto* t = static_cast<Transfer*>(user);
    const size_t n = size * count;
    if (t->body.size() + n > t->options.maxBodyBytes) {
        t->overflowed = true;
        return 0;  // makes curl stop with a write error
    }
    t->body.append(data, n);
    return n;
}

// A non-zero return makes curl abort with CURLE_ABORTED_BY_CALLBACK, which DescribeError reports
// as "cancelled". Relaxed order is enough because only the flag itself is read.
int Progress(void* user, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
    auto* t = static_cast<Transfer*>(user);
    const std::atomic<bool>* cancel = t->options.cancel;
    return (cancel && cancel->load(std::memory_order_relaxed)) ? 1 : 0;
}

std::string DescribeError(CURLcode code, const Transfer& t) {
    const HttpOptions& o = t.options;
    // Tested before the switch because a stop by WriteBody arrives as a general write error.
    // CURLE_FILESIZE_EXCEEDED is the other route, when curl itself finds the size over the limit.
    if (t.overflowed || code == CURLE_FILESIZE_EXCEEDED) return detail::BodyTooLarge(o);
    switch (code) {
        case CURLE_OPERATION_TIMEDOUT: return detail::TimedOut(o);
        case CURLE_TOO_MANY_REDIRECTS:
            return "too many redirects (limit " + std::to_string(o.maxRedirects) + ")";
        case CURLE_ABORTED_BY_CALLBACK: return "cancelled";
        case CURLE_UNSUPPORTED_PROTOCOL:
            return "refused: a redirect led to an address that is not http or https";
        default: break;
    }
    std::string message = curl_easy_strerror(code);
    if (t.detail[0] != '\0') {
        message += ": ";
        message += t.detail;
    }
    return message;
}

// The request's checks, then the transfer set up on easy; an error text when it cannot start.
std::string Prepare(CURL* easy, Transfer& t) {
    // A refused request ends here, before any curl call. The null test on easy below must likewise
    // stay ahead of the reset.
    if (std::string bad = detail::CheckRequest(t.url, t.post, t.contentType, t.options);
        !bad.empty()) {
        return bad;
    }
    if (!GlobalInit()) return "HTTP library failed to start";
    if (!easy) return "HTTP library failed to create a transfer";
    // Clears all options of the previous request, so that a GET after a POST does not inherit its
    // method or body. Anything a transfer needs must therefore be set again below.
    curl_easy_reset(easy);  // keeps the connection cache

    const HttpOptions& options = t.options;
    // Once one append fails, the short circuit skips the rest, and a single test afterwards covers
    // them all.
    bool headersOk = true;
    for (const std::string& h : options.headers) headersOk = headersOk && t.headers.Add(h);
    if (t.post) {
        headersOk = headersOk && t.headers.Add("Content-Type: " + t.contentType);
        headersOk = headersOk && t.headers.Add("Expect:");  // no 100-continue round trip
    }
    if (!headersOk) return "out of memory building the request";

    curl_easy_setopt(easy, CURLOPT_URL, t.url.c_str());
    curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "http,https");
    // The address check saw only the first URL; this limit holds for the places a redirect leads
    // to.
    curl_easy_setopt(easy, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
    // Keeps libcurl from using signals for its timeouts, which would be unsafe in a program with
    // several threads.
    curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(easy, CURLOPT_CONNECTTIMEOUT_MS,
                     ToMilliseconds(options.connectTimeoutSeconds));
    curl_easy_setopt(easy, CURLOPT_TIMEOUT_MS, ToMilliseconds(options.totalTimeoutSeconds));
    // With a limit of 0 a redirect is not an error: the 3xx response itself becomes the result.
    curl_easy_setopt(easy, CURLOPT_FOLLOWLOCATION, options.maxRedirects > 0 ? 1L : 0L);
    curl_easy_setopt(easy, CURLOPT_MAXREDIRS, static_cast<long>(options.maxRedirects));
    // The two checks differ: the first verifies the certificate chain, the second that the
    // certificate matches the host name.
    curl_easy_setopt(easy, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(easy, CURLOPT_SSL_VERIFYHOST, 2L);
    if (!options.caFile.empty()) curl_easy_setopt(easy, CURLOPT_CAINFO, options.caFile.c_str());
    // Lets curl give up early when the server announces a larger size. WriteBody still counts, for
    // responses that announce none.
    curl_easy_setopt(easy, CURLOPT_MAXFILESIZE_LARGE,
                     static_cast<curl_off_t>(options.maxBodyBytes));
    curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, &WriteBody);
    // curl keeps this address, so t must not move or be destroyed while the transfer runs. Both
    // callers hold it on the heap.
    curl_easy_setopt(easy, CURLOPT_WRITEDATA, &t);
    curl_easy_setopt(easy, CURLOPT_ERRORBUFFER, t.detail);
    if (!options.userAgent.empty())
        curl_easy_setopt(easy, CURLOPT_USERAGENT, options.userAgent.c_str());
    curl_easy_setopt(easy, CURLOPT_HTTPHEADER, t.headers.list);
    if (options.cancel) {
        curl_easy_setopt(easy, CURLOPT_XFERINFOFUNCTION, &Progress);
        curl_easy_setopt(easy, CURLOPT_XFERINFODATA, &t);
        // Progress callbacks are off by default in libcurl; without this line Progress would not
        // be called and cancel would have no effect.
        curl_easy_setopt(easy, CURLOPT_NOPROGRESS, 0L);
    }
    if (t.post) {
        curl_easy_setopt(easy, CURLOPT_POST, 1L);
        curl_easy_setopt(easy, CURLOPT_POSTFIELDS, t.postBody.data());
        // The size is given explicitly because the body may hold NUL bytes, where curl would
        // otherwise stop measuring.
        curl_easy_setopt(easy, CURLOPT_POSTFIELDSIZE_LARGE,
                         static_cast<curl_off_t>(t.postBody.size()));
        // Keeps the request a POST after a 301 or 302, which curl would otherwise follow with a
        // GET. A 303 is not included.
        curl_easy_setopt(easy, CURLOPT_POSTREDIR,
                         static_cast<long>(CURL_REDIR_POST_301 | CURL_REDIR_POST_302));
    }
    return {};
}

// The outcome of a finished transfer; leaves nothing of t pointed at by easy.
HttpResult Finish(CURL* easy, CURLcode code, Transfer& t) {
    // The client's easy handle lives on after t is freed, so the error buffer and header list
    // inside t are detached first.
    curl_easy_setopt(easy, CURLOPT_ERRORBUFFER, nullptr);
    curl_easy_setopt(easy, CURLOPT_HTTPHEADER, nullptr);
    HttpResult result;
    long status = 0;
    // Read for failures too: a body over the cap can give both a status of 200 and an error. The
    // status stays 0 when no response arrived.
    curl_easy_getinfo(easy, CURLINFO_RESPONSE_CODE, &status);
    result.status = status;
    if (code != CURLE_OK) {
        result.error = DescribeError(code, t);
        return result;
    }
    // Reached for any completed exchange, so a 404 has its body here and an empty error. A failed
    // transfer returns above without its partial body.
    result.body = std::move(t.body);
    return result;
}

// Copies all text, so the caller's views need to last only for this call. A null postBody means
// GET, while a pointer to an empty view means a POST with no content.
std::unique_ptr<Transfer> NewTransfer(std::string_view url, const std::string_view* postBody,
                                      std::string_view contentType, const HttpOptions& options) {
    auto t = std::make_unique<Transfer>();
    t->url = std::string(url);
    t->post = postBody != nullptr;
    if (postBody) t->postBody = std::string(*postBody);
    t->contentType = std::string(contentType);
    t->options = options;
    return t;
}

}  // namespace

struct HttpClient::Impl {
    // Kept between requests so that connections can be reused. A curl easy handle must not be used
    // by two threads at once, so neither may one client.
    CURL* easy = nullptr;

    ~Impl() {
        if (easy) curl_easy_cleanup(easy);
    }

    HttpResult Request(std::string_view url, const std::string_view* postBody,
                       std::string_view contentType, const HttpOptions& options);
};

HttpResult HttpClient::Impl::Request(std::string_view url, const std::string_view* postBody,
                                     std::string_view contentType, const HttpOptions& options) {
    std::unique_ptr<Transfer> t = NewTransfer(url, postBody, contentType, options);
    if (!postBody) {
        // Checked here as well as in Prepare, so that a request which would be refused is not
        // answered from the preloads.
        if (std::string bad = detail::CheckRequest(url, false, {}, options); !bad.empty()) {
            HttpResult refused;
            refused.error = std::move(bad);
            return refused;
        }
        if (std::optional<HttpResult> preloaded = detail::PreloadedResult(url, options)) {
            return *preloaded;
        }
    }
    // Created on first use. If that fails easy stays null, and Prepare turns it into an error
    // text.
    if (!easy && GlobalInit()) easy = curl_easy_init();
    if (std::string bad = Prepare(easy, *t); !bad.empty()) {
        HttpResult refused;
        refused.error = std::move(bad);
        return refused;
    }
    // Blocks until the transfer ends, fails, times out or is cancelled.
    const CURLcode code = curl_easy_perform(easy);
    return Finish(easy, code, *t);
}

// A transfer of its own on a multi handle, moved on by Poll with curl_multi_perform (which
// never waits for the network).
struct HttpRequest::Impl {
    CURLM* multi = nullptr;
    CURL* easy = nullptr;
    // True only while easy is attached to multi; it tells the destructor whether it still has to
    // detach it.
    bool added = false;
    bool done = false;
    std::unique_ptr<Transfer> transfer;
    HttpResult result;

    // The order is the one libcurl asks for: detach, clean up the easy handle, then the multi
    // handle. The transfer member is destroyed after this body, so curl's pointers into it hold
    // until then.
    ~Impl() {
        if (multi && added) curl_multi_remove_handle(multi, easy);
        if (easy) curl_easy_cleanup(easy);
        if (multi) curl_multi_cleanup(multi);
    }
    // Replaces the result as a whole and sets done, so Poll makes no further step.
    void Fail(std::string why) {
        result = HttpResult{};
        result.error = std::move(why);
        done = true;
    }
    // Either handle may be null here. Prepare reports a missing easy, and the test after it a
    // missing multi. The first step is made at once, so the transfer gets going before the first
    // Poll.
    void Start() {
        if (GlobalInit()) {
            easy = curl_easy_init();
            multi = curl_multi_init();
        }
        if (std::string bad = Prepare(easy, *transfer); !bad.empty()) return Fail(std::move(bad));
        if (!multi || curl_multi_add_handle(multi, easy) != CURLM_OK) {
            return Fail("HTTP library failed to start a transfer");
        }
        added = true;
        Step();
    }
    void Step() {
        int running = 0;
        if (curl_multi_perform(multi, &running) != CURLM_OK) {
            return Fail("HTTP library failed while transferring");
        }
        int left = 0;
        while (CURLMsg* msg = curl_multi_info_read(multi, &left)) {
            if (msg->msg != CURLMSG_DONE || msg->easy_handle != easy) continue;
            // Copied out first, because removing the handle invalidates msg.
            const CURLcode code = msg->data.result;
            curl_multi_remove_handle(multi, easy);
            added = false;
            result = Finish(easy, code, *transfer);
            done = true;
        }
    }
};

HttpRequest::HttpRequest(std::unique_ptr<Impl> impl) : m_impl(std::move(impl)) {}
HttpRequest::~HttpRequest() = default;

// Each call moves the transfer one step. After completion it only repeats true, since by then the
// handle has left multi.
bool HttpRequest::Poll() {
    if (!m_impl->done) m_impl->Step();
    return m_impl->done;
}

bool HttpRequest::Done() const {
    return m_impl->done;
}

// Until the request is done this refers to a shared empty result. Afterwards it refers into the
// request and is valid only as long as that lives.
const HttpResult& HttpRequest::Result() const {
    static const HttpResult kNone;
    return m_impl->done ? m_impl->result : kNone;
}

namespace {

// Does not return null for a refused request: the failure is stored in the result and done is
// already true.
std::unique_ptr<HttpRequest::Impl> StartRequest(std::string_view url,
                                                const std::string_view* postBody,
                                                std::string_view contentType,
                                                const HttpOptions& options) {
    auto impl = std::make_unique<HttpRequest::Impl>();
    impl->transfer = NewTransfer(url, postBody, contentType, options);
    impl->Start();
    return impl;
}

}  // namespace

HttpClient::HttpClient() : m_impl(std::make_unique<Impl>()) {}
HttpClient::~HttpClient() = default;
HttpClient::HttpClient(HttpClient&&) noexcept = default;
HttpClient& HttpClient::operator=(HttpClient&&) noexcept = default;

HttpResult HttpClient::Get(std::string_view url, const HttpOptions& options) {
    // A moved-from client has no Impl; making a new one here lets it be used again.
    if (!m_impl) m_impl = std::make_unique<Impl>();
    return m_impl->Request(url, nullptr, {}, options);
}

HttpResult HttpClient::Post(std::string_view url, std::string_view body,
                            std::string_view contentType, const HttpOptions& options) {
    if (!m_impl) m_impl = std::make_unique<Impl>();
    return m_impl->Request(url, &body, contentType, options);
}

// Uses nothing of the client's own state, so the request has its own handles and may outlive the
// client.
std::unique_ptr<HttpRequest> HttpClient::Begin(std::string_view url, const std::string_view* body,
                                               std::string_view contentType,
                                               const HttpOptions& options) {
    return std::unique_ptr<HttpRequest>(
        new HttpRequest(StartRequest(url, body, contentType, options)));
}

}  // namespace ph
