// AnalyticsSystem.cpp -- the analytics client of a run: its queue file, start and frame pump.
#include "platform/analytics/AnalyticsSystem.h"

#include "platform/prefs/Prefs.h"

#include <filesystem>
#include <utility>

namespace ph {

// Opens the queue as soon as the object is built, so the client can take events before Initialize
// passes it the settings, while EndFrame pumps it with unscaled time.
AnalyticsSystem::AnalyticsSystem(const std::string& queuePath, AnalyticsSettings settings,
                                 bool threads)
    : m_client(threads), m_settings(std::move(settings)) {
    if (!queuePath.empty()) m_client.Open(queuePath);
}

void AnalyticsSystem::Initialize() {
    m_client.Initialize(m_settings);
}

void AnalyticsSystem::EndFrame(const Clock& clock) {
    m_client.Pump(clock.unscaledTime);
}

std::string AnalyticsSystem::QueuePathBeside(const Prefs& prefs) {
    const std::string& store = prefs.path();
    if (prefs.inMemory() || store.empty() || store == ":memory:") return ":memory:";
    std::filesystem::path path(store);
    // stem() drops only the last extension: "save/user.main.db" gives
    // "save/user.main.analytics.sqlite3", in the same directory as the store.
    std::filesystem::path queue =
        path.parent_path() / (path.stem().string() + ".analytics.sqlite3");
    return queue.string();
}

}  // namespace ph
