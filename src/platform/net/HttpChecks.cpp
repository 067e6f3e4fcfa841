// HttpChecks.cpp -- address and option checks shared by the desktop and browser HTTP backends.
#include "platform/net/HttpChecks.h"

#include <algorithm>
#include <cctype>
#include <cmath>

namespace ph {
namespace {

// The limit is inclusive: an address of exactly 8192 bytes still passes, one of 8193 is refused.
constexpr std::size_t kMaxUrlBytes = 8192;

bool StartsWithNoCase(std::string_view text, std::string_view prefix) {
    if (text.size() < prefix.size()) return false;
    for (std::size_t i = 0; i < prefix.size(); ++i) {
        if (std::tolower(static_cast<unsigned char>(text[i])) != prefix[i]) return false;
    }
    return true;
}

}  // namespace

// NUL counts as a break because header lines are later passed on as C strings and would end there.
// An empty text passes.
bool detail::IsOneLine(std::string_view text) {
    return std::none_of(text.begin(), text.end(),
                        [](char c) { return c == '\r' || c == '\n' || c == '\0'; });
}

// Rounds up and clamps: 0.0001 s gives 1 ms, 1.5 s gives 1500 ms. A result of 0 would switch
// libcurl's total limit off. The cap of one day, 86,400,000 ms, fits a 32-bit long.
long detail::ToMilliseconds(double seconds) {
    constexpr double kMaxMs = 24.0 * 3600.0 * 1000.0;
    return static_cast<long>(std::clamp(std::ceil(seconds * 1000.0), 1.0, kMaxMs));
}

std::string detail::CheckOptions(const HttpOptions& o) {
    // The finite test is needed as well as the sign test, since infinity is greater than zero.
    auto validTime = [](double s) { return std::isfinite(s) && s > 0.0; };
    if (!validTime(o.connectTimeoutSeconds) || !validTime(o.totalTimeoutSeconds)) {
        return "refused: timeouts must be positive seconds";
    }
    // Zero is valid and turns redirects off. The text below spells out the limit, so change it
    // together with kHttpRedirectLimit.
    if (o.maxRedirects < 0 || o.maxRedirects > kHttpRedirectLimit) {
        return "refused: redirect limit must be in [0, 10]";
    }
    if (!std::all_of(o.headers.begin(), o.headers.end(), IsOneLine) || !IsOneLine(o.caFile) ||
        !IsOneLine(o.userAgent)) {
        return "refused: a header line holds a line break";
    }
    return {};
}

// Reports the first problem found, address before options. The content type is looked at only for
// a POST, the one case that sends it.
std::string detail::CheckRequest(std::string_view url, bool post, std::string_view contentType,
                                 const HttpOptions& options) {
    if (!HttpClient::IsAcceptedUrl(url))
        return "refused: only http and https addresses are accepted";
    if (std::string bad = CheckOptions(options); !bad.empty()) return bad;
    if (post && !IsOneLine(contentType)) return "refused: the content type holds a line break";
    return {};
}

std::string detail::BodyTooLarge(const HttpOptions& o) {
    return "response body exceeds " + std::to_string(o.maxBodyBytes) + " bytes";
}

// Prints the limits as converted for the transfer, so 2.5 s shows as 2500 ms.
std::string detail::TimedOut(const HttpOptions& o) {
    return "timed out (connect limit " + std::to_string(ToMilliseconds(o.connectTimeoutSeconds)) +
           " ms, total limit " + std::to_string(ToMilliseconds(o.totalTimeoutSeconds)) + " ms)";
}

bool HttpClient::IsAcceptedUrl(std::string_view url) {
    if (url.empty() || url.size() > kMaxUrlBytes) return false;
    if (!StartsWithNoCase(url, "http://") && !StartsWithNoCase(url, "https://")) return false;
    // No blanks or control characters: they would be cut or re-read by the URL parser.
    return std::none_of(url.begin(), url.end(), [](char c) {
        // Without the cast, bytes from 0x80 up would be negative where char is signed and would be
        // refused as control characters.
        const auto u = static_cast<unsigned char>(c);
        return u <= 0x20 || u == 0x7f;
    });
}

}  // namespace ph
