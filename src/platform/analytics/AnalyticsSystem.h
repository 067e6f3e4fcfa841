// AnalyticsSystem.h -- the engine system that owns the run's analytics client and pumps it.
#pragma once

#include "platform/analytics/AnalyticsClient.h"
#include "platform/core/Engine.h"

#include <string>

namespace ph {

class Prefs;

// Owns the run's AnalyticsClient: opens its queue file when created and drives its uploads on
// the engine's unscaled clock at the end of every frame (EndFrame). The settings are held until
// the game initialises the service (Initialize, from the analytics reporter's start hook);
// events reported before that are queued and sent once a collector is set. Game code reaches it
// through Engine::GetSystem<AnalyticsSystem>().
class AnalyticsSystem : public EngineSystem {
public:
    // queuePath: the queue file (see QueuePathBeside); ":memory:" keeps a queue for this run
    // only; empty opens none, and events are then dropped (logged once).
    // threads: the client's upload backend (see AnalyticsClient), the engine's
    // EngineOptions::threads.
    AnalyticsSystem(const std::string& queuePath, AnalyticsSettings settings,
                    bool threads = kThreadsAvailable);
    AnalyticsSystem(const AnalyticsSystem&) = delete;
    AnalyticsSystem& operator=(const AnalyticsSystem&) = delete;

    // Starts the service with the settings given at construction. May be called again.
    void Initialize();
    AnalyticsClient& client() { return m_client; }
    const AnalyticsClient& client() const { return m_client; }
    const AnalyticsSettings& settings() const { return m_settings; }

    void EndFrame(const Clock& clock) override;

    // The queue file beside a preference store: "<dir>/<name>.analytics.sqlite3" for a store
    // "<dir>/<name>.<ext>"; ":memory:" for a store that keeps nothing on disk.
    static std::string QueuePathBeside(const Prefs& prefs);

private:
    AnalyticsClient m_client;
    AnalyticsSettings m_settings;
};

}  // namespace ph
