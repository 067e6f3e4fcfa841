// HttpRequests.cpp -- the polled GET and POST entry points, shared by the desktop and browser
// HTTP backends (each backend supplies HttpClient::Begin).
#include "platform/net/HttpClient.h"

namespace ph {

std::unique_ptr<HttpRequest> HttpClient::StartGet(std::string_view url,
                                                  const HttpOptions& options) {
    return Begin(url, nullptr, {}, options);
}

std::unique_ptr<HttpRequest> HttpClient::StartPost(std::string_view url, std::string_view body,
                                                   std::string_view contentType,
                                                   const HttpOptions& options) {
    return Begin(url, &body, contentType, options);
}

}  // namespace ph
