// HttpPreloads.h -- lookup of results handed over before the game started (HttpClient::Preload).
#pragma once

#include "platform/net/HttpClient.h"

#include <optional>
#include <string_view>

namespace ph::detail {

// The result preloaded for exactly this address, with options' body cap applied (a longer body
// becomes the size error a download would give); nullopt when none was preloaded.
std::optional<HttpResult> PreloadedResult(std::string_view url, const HttpOptions& options);

}  // namespace ph::detail
