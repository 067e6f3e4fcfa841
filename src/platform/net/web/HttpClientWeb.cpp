// HttpClientWeb.cpp -- the browser build's HttpClient: the page's fetch, polled from the frame,
// and the results the page fetched before the game started for the start-up download.
//
// The page's main thread must never wait, so nothing here blocks:
// - StartGet / StartPost run a fetch() with an AbortController; Poll only reads its state.
// - Get (synchronous) cannot download in the browser: it answers what the page fetched before
//   the game started (web/config-prefetch.js fills globalThis.phHttpPreloaded, keyed by the
//   exact address) or what HttpClient::Preload was given; any other address fails at once.
// - Post (synchronous) always fails the same way; uploads use StartPost.
//
// Limits as on desktop where the browser allows it:
// - total time limit: the AbortController fires after totalTimeoutSeconds. The browser has no
//   separate connect limit, so connectTimeoutSeconds only shows in the error text.
// - body cap: the body is read as a stream and the transfer aborted once it passes
//   maxBodyBytes (a declared Content-Length over the cap stops it before any body is read).
// - redirects: maxRedirects 0 does not follow a redirect ("manual"), but a page cannot read a
//   redirect's status, so the result is an error instead of the 3xx itself. Above 0 the browser
//   follows redirects itself, up to its own limit of 20: the count cannot be capped at 3.
//   Redirects to anything but http(s) are refused by the browser, as by the desktop client.
// - TLS: the browser's own checks; HttpOptions::caFile cannot be honoured and is ignored.
// - headers: sent as given; a cross-origin collector must allow them (CORS), and the browser
//   refuses to send some (User-Agent among them), so no user agent of ours is sent.
#include "platform/net/HttpClient.h"

#include "platform/net/HttpChecks.h"
#include "platform/net/HttpPreloads.h"

#include <emscripten/em_js.h>
#include <emscripten/em_macros.h>

#include <algorithm>
#include <optional>
#include <string>
#include <utility>

namespace {

// Error kinds reported by the JavaScript side (see ph_http_start).
enum ErrorKind { kNoError = 0, kTimedOut = 1, kTooLarge = 2, kNetwork = 3, kRedirect = 4 };

// Starts a fetch and returns its id. headers: "Name: value" lines joined by "\n". The request
// state lives in globalThis.phHttpRequests until ph_http_release.
EM_JS(int, ph_http_start,
      (const char* method, const char* url, const char* body, int bodyLength, const char* headers,
       int timeoutMs, int maxBytes, int maxRedirects),
      {
          var table = globalThis.phHttpRequests || (globalThis.phHttpRequests = {next : 1});
          var id = table.next++;
          var state = {done : false, status : 0, body : null, kind : 0, text : ""};
          table[id] = state;
          var controller = new AbortController();
          state.controller = controller;
          var timedOut = false;
          var tooLarge = false;
          var timer = setTimeout(
              function() {
                  timedOut = true;
                  controller.abort();
              },
              timeoutMs);
          var finish = function(status, bytes, kind, text) {
              clearTimeout(timer);
              state.status = status;
              state.body = bytes;
              state.kind = kind;
              state.text = text;
              state.done = true;
          };
          var init = {
              method : UTF8ToString(method),
              signal : controller.signal,
              redirect : maxRedirects > 0 ? "follow" : "manual",
              credentials : "omit",
              cache : "no-store",
              headers : {}
          };
          var lines = UTF8ToString(headers).split("\n");
          for (var i = 0; i < lines.length; i++) {
              var colon = lines[i].indexOf(":");
              if (colon > 0)
                  init.headers[lines[i].slice(0, colon).trim()] = lines[i].slice(colon + 1).trim();
          }
          if (bodyLength >= 0) init.body = HEAPU8.slice(body, body + bodyLength);
          fetch(UTF8ToString(url), init)
              .then(function(response) {
                  if (response.type == "opaqueredirect") {
                      finish(0, null, 4, "");
                      return;
                  }
                  var declared = Number(response.headers.get("Content-Length"));
                  if (declared > maxBytes) {
                      controller.abort();
                      finish(response.status, null, 2, "");
                      return;
                  }
                  var parts = [];
                  var total = 0;
                  var reader = response.body ? response.body.getReader() : null;
                  var pump = function() {
                      if (!reader) {
                          finish(response.status, new Uint8Array(0), 0, "");
                          return;
                      }
                      return reader.read().then(function(chunk) {
                          if (chunk.done) {
                              var bytes = new Uint8Array(total);
                              var at = 0;
                              for (var k = 0; k < parts.length; k++) {
                                  bytes.set(parts[k], at);
                                  at += parts[k].length;
                              }
                              finish(response.status, bytes, 0, "");
                              return;
                          }
                          total += chunk.value.length;
                          if (total > maxBytes) {
                              tooLarge = true;
                              controller.abort();
                              finish(response.status, null, 2, "");
                              return;
                          }
                          parts.push(chunk.value);
                          return pump();
                      });
                  };
                  return pump();
              })
              .catch(function(error) {
                  if (state.done) return;
                  if (timedOut)
                      finish(0, null, 1, "");
                  else if (tooLarge)
                      finish(0, null, 2, "");
                  else
                      finish(0, null, 3, String(error && error.message ? error.message : error));
              });
          return id;
      });

EM_JS(int, ph_http_done, (int id), {
    var s = globalThis.phHttpRequests && globalThis.phHttpRequests[id];
    return s && s.done ? 1 : 0;
});

// Status, error kind, body length; the error text is written by ph_http_copy.
EM_JS(int, ph_http_status, (int id), { return globalThis.phHttpRequests[id].status; });
EM_JS(int, ph_http_kind, (int id), { return globalThis.phHttpRequests[id].kind; });
EM_JS(int, ph_http_body_length, (int id), {
    var b = globalThis.phHttpRequests[id].body;
    return b ? b.length : 0;
});
EM_JS(int, ph_http_text_length, (int id),
      { return lengthBytesUTF8(globalThis.phHttpRequests[id].text); });
EM_JS(void, ph_http_copy, (int id, char* body, char* text, int textCapacity), {
    var s = globalThis.phHttpRequests[id];
    if (s.body && s.body.length) HEAPU8.set(s.body, body);
    stringToUTF8(s.text, text, textCapacity);
});

// Drops a request; one still under way is aborted.
EM_JS(void, ph_http_release, (int id), {
    var table = globalThis.phHttpRequests;
    if (!table || !table[id]) return;
    if (!table[id].done) table[id].controller.abort();
    delete table[id];
});

// The page's pre-fetched result for exactly this address, moved into globalThis.phHttpRequests
// as a finished request; 0 when the page fetched nothing for it.
EM_JS(int, ph_http_take_preloaded, (const char* url), {
    var preloaded = globalThis.phHttpPreloaded;
    var key = UTF8ToString(url);
    if (!preloaded || !preloaded.has(key)) return 0;
    var p = preloaded.get(key);
    var table = globalThis.phHttpRequests || (globalThis.phHttpRequests = {next : 1});
    var id = table.next++;
    table[id] = {
        done : true,
        status : p.status | 0,
        body : p.body || null,
        kind : p.kind | 0,
        text : p.text || ""
    };
    return id;
});

// The finished request's outcome as the desktop client words it.
ph::HttpResult Collect(int id, const ph::HttpOptions& options) {
    ph::HttpResult r;
    r.status = ph_http_status(id);
    const int kind = ph_http_kind(id);
    std::string body(static_cast<std::size_t>(ph_http_body_length(id)), '\0');
    std::string text(static_cast<std::size_t>(ph_http_text_length(id)) + 1, '\0');
    ph_http_copy(id, body.data(), text.data(), static_cast<int>(text.size()));
    text.resize(text.size() - 1);
    switch (kind) {
        case kNoError: r.body = std::move(body); break;
        case kTimedOut: r.error = ph::detail::TimedOut(options); break;
        case kTooLarge: r.error = ph::detail::BodyTooLarge(options); break;
        case kRedirect:
            r.error = "redirect not followed (a browser page cannot read the redirect itself)";
            break;
        default: r.error = text.empty() ? std::string("network error") : text; break;
    }
    if (!r.error.empty() && kind != kTooLarge) r.status = 0;
    return r;
}

std::string HeaderLines(const ph::HttpOptions& options, bool post, std::string_view contentType) {
    std::string lines;
    for (const std::string& h : options.headers) lines += h + "\n";
    if (post) lines += "Content-Type: " + std::string(contentType) + "\n";
    return lines;
}

int ToIntMs(double seconds) {
    return static_cast<int>(ph::detail::ToMilliseconds(seconds));
}

}  // namespace

namespace ph {

struct HttpRequest::Impl {
    int id = 0;
    bool done = false;
    HttpOptions options;
    HttpResult result;

    ~Impl() {
        if (id) ph_http_release(id);
    }
    void Fail(std::string why) {
        result = HttpResult{};
        result.error = std::move(why);
        done = true;
    }
};

HttpRequest::HttpRequest(std::unique_ptr<Impl> impl) : m_impl(std::move(impl)) {}
HttpRequest::~HttpRequest() = default;

bool HttpRequest::Poll() {
    Impl& m = *m_impl;
    if (m.done) return true;
    if (m.options.cancel && m.options.cancel->load(std::memory_order_relaxed)) {
        ph_http_release(m.id);
        m.id = 0;
        m.Fail("cancelled");
        return true;
    }
    if (!ph_http_done(m.id)) return false;
    m.result = Collect(m.id, m.options);
    ph_http_release(m.id);
    m.id = 0;
    m.done = true;
    return true;
}

bool HttpRequest::Done() const {
    return m_impl->done;
}

const HttpResult& HttpRequest::Result() const {
    static const HttpResult kNone;
    return m_impl->done ? m_impl->result : kNone;
}

struct HttpClient::Impl {};

HttpClient::HttpClient() : m_impl(std::make_unique<Impl>()) {}
HttpClient::~HttpClient() = default;
HttpClient::HttpClient(HttpClient&&) noexcept = default;
HttpClient& HttpClient::operator=(HttpClient&&) noexcept = default;

HttpResult HttpClient::Get(std::string_view url, const HttpOptions& options) {
    HttpResult r;
    if (std::string bad = detail::CheckRequest(url, false, {}, options); !bad.empty()) {
        r.error = std::move(bad);
        return r;
    }
    if (std::optional<HttpResult> preloaded = detail::PreloadedResult(url, options)) {
        return *preloaded;
    }
    const std::string address(url);
    if (const int id = ph_http_take_preloaded(address.c_str())) {
        HttpResult fetched = Collect(id, options);
        ph_http_release(id);
        Preload(address, std::move(fetched));  // the cap of this Get applies, as for a download
        if (std::optional<HttpResult> handed = detail::PreloadedResult(url, options))
            return *handed;
    }
    r.error =
        "refused: the browser cannot download while the game waits, and the page did not fetch "
        "this address before the game started";
    return r;
}

HttpResult HttpClient::Post(std::string_view url, std::string_view, std::string_view contentType,
                            const HttpOptions& options) {
    HttpResult r;
    r.error = detail::CheckRequest(url, true, contentType, options);
    if (r.error.empty()) r.error = "refused: the browser cannot send while the game waits";
    return r;
}

namespace {

std::unique_ptr<HttpRequest::Impl> StartFetch(std::string_view url, const std::string_view* body,
                                              std::string_view contentType,
                                              const HttpOptions& options) {
    auto impl = std::make_unique<HttpRequest::Impl>();
    impl->options = options;
    if (std::string bad = detail::CheckRequest(url, body != nullptr, contentType, options);
        !bad.empty()) {
        impl->Fail(std::move(bad));
        return impl;
    }
    const std::string address(url);
    const std::string headers = HeaderLines(options, body != nullptr, contentType);
    impl->id =
        ph_http_start(body ? "POST" : "GET", address.c_str(), body ? body->data() : nullptr,
                      body ? static_cast<int>(body->size()) : -1, headers.c_str(),
                      ToIntMs(options.totalTimeoutSeconds),
                      static_cast<int>(std::min<std::size_t>(options.maxBodyBytes, 0x7fffffff)),
                      options.maxRedirects);
    return impl;
}

}  // namespace

std::unique_ptr<HttpRequest> HttpClient::Begin(std::string_view url, const std::string_view* body,
                                               std::string_view contentType,
                                               const HttpOptions& options) {
    return std::unique_ptr<HttpRequest>(
        new HttpRequest(StartFetch(url, body, contentType, options)));
}

}  // namespace ph
