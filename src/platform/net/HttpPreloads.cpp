// HttpPreloads.cpp -- results fetched before the game started, answered by HttpClient::Get.
#include "platform/net/HttpPreloads.h"

#include "platform/net/HttpChecks.h"

#include <map>
#include <mutex>
#include <utility>

namespace ph {
namespace {

// Keeps results by exact address behind one mutex; std::less<> lets a string_view be looked up
// without building a string.
struct Preloads {
    std::mutex mutex;
    std::map<std::string, HttpResult, std::less<>> results;
};

Preloads& Table() {
    static Preloads table;
    return table;
}

}  // namespace

void HttpClient::Preload(std::string url, HttpResult result) {
    Preloads& t = Table();
    std::lock_guard lock(t.mutex);
    // A second result for the same address replaces the first.
    t.results[std::move(url)] = std::move(result);
}

void HttpClient::ClearPreloads() {
    Preloads& t = Table();
    std::lock_guard lock(t.mutex);
    t.results.clear();
}

std::optional<HttpResult> detail::PreloadedResult(std::string_view url,
                                                  const HttpOptions& options) {
    Preloads& t = Table();
    std::unique_lock lock(t.mutex);
    auto it = t.results.find(url);
    if (it == t.results.end()) return std::nullopt;
    // Copied under the lock, so the entry stays for later calls and a concurrent ClearPreloads
    // cannot invalidate it.
    HttpResult r = it->second;
    lock.unlock();
    // Only the copy is capped: a 70000-byte body fails at the default 65536, yet a later call
    // allowing 80000 still gets it.
    if (r.Received() && r.body.size() > options.maxBodyBytes) {
        r.body.clear();
        r.error = BodyTooLarge(options);
    }
    if (!r.Received()) r.body.clear();
    return r;
}

}  // namespace ph
