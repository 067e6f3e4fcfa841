// HttpUnavailable.cpp -- TEMPORARY stand-in for the HTTP client in the browser build, until its
// fetch backend is merged: every request fails at once with one reason, so the remote ad
// configuration counts as unreachable (every placement off) and analytics stay queued.
#include "platform/net/HttpClient.h"

namespace ph {

struct HttpClient::Impl {};

namespace {
HttpResult Unavailable() {
    HttpResult r;
    r.error = "HTTP is not in this browser build yet";
    return r;
}
}  // namespace

HttpClient::HttpClient() = default;
HttpClient::~HttpClient() = default;
HttpClient::HttpClient(HttpClient&&) noexcept = default;
HttpClient& HttpClient::operator=(HttpClient&&) noexcept = default;
HttpResult HttpClient::Get(std::string_view, const HttpOptions&) {
    return Unavailable();
}
HttpResult HttpClient::Post(std::string_view, std::string_view, std::string_view,
                            const HttpOptions&) {
    return Unavailable();
}
bool HttpClient::IsAcceptedUrl(std::string_view url) {
    return url.substr(0, 7) == "http://" || url.substr(0, 8) == "https://";
}

}  // namespace ph
