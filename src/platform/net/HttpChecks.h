// HttpChecks.h -- the address and option checks every HTTP backend makes before a request.
#pragma once

#include "platform/net/HttpClient.h"

#include <string>
#include <string_view>

namespace ph::detail {

inline constexpr int kHttpRedirectLimit = 10;

// Header lines and content types go into the request verbatim, so they must stay one line.
bool IsOneLine(std::string_view text);
// Whole milliseconds of a time limit, at least 1.
long ToMilliseconds(double seconds);
// Why options cannot be used, or an empty text.
std::string CheckOptions(const HttpOptions& options);
// Why a request cannot be made at all (address, options, content type), or an empty text.
std::string CheckRequest(std::string_view url, bool post, std::string_view contentType,
                         const HttpOptions& options);
// The error texts both backends give for a body over the cap and a transfer over its time.
std::string BodyTooLarge(const HttpOptions& options);
std::string TimedOut(const HttpOptions& options);

}  // namespace ph::detail
