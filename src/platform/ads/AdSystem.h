// AdSystem.h -- the engine system that owns both ad networks of a run and pumps them every frame.
#pragma once

#include "platform/ads/AdNetworks.h"
#include "platform/core/Engine.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace ph {

// Owns the run's AdNetworks and advances them on the engine's unscaled clock at the start of
// every frame (BeginFrame), before any start hook or tick: work that an ad network handler put
// on the primary network's main-thread queue, and secondary show results, therefore run at the
// beginning of the frame after the event, on the main thread. Game code reaches it through
// Engine::GetSystem<AdSystem>(). Also carries the run's override of the remote ad configuration
// address (the --config-url option), read by the component that downloads the configuration.
class AdSystem : public EngineSystem {
public:
    // seed: the run's seed, so the same seed and settings give the same ads. threads: the
    // primary network's event backend (see AdNetworks), the engine's EngineOptions::threads.
    AdSystem(const AdSettings& settings, std::uint64_t seed, bool threads = kThreadsAvailable);
    AdSystem(const AdSystem&) = delete;
    AdSystem& operator=(const AdSystem&) = delete;

    AdNetworks& networks() { return m_networks; }
    const AdNetworks& networks() const { return m_networks; }

    // An address that replaces the one set in the scene; empty optional when none was given.
    void SetConfigUrlOverride(std::string url) { m_configUrl = std::move(url); }
    const std::optional<std::string>& ConfigUrlOverride() const { return m_configUrl; }

    // Pumps the networks to clock.unscaledTime. Idle cost: one lock and a few comparisons.
    void BeginFrame(const Clock& clock) override;

    // Reads content/ads/networks.json under contentDir (defaults when missing or bad, logged)
    // and applies each "key=value" override in order. A bad override is logged, skipped and
    // counted in badOverrides.
    static AdSettings LoadSettings(const std::string& contentDir,
                                   const std::vector<std::string>& overrides, int& badOverrides);

private:
    AdNetworks m_networks;
    std::optional<std::string> m_configUrl;
};

}  // namespace ph
