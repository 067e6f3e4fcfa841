// AdSystem.cpp -- frame pump of the ad networks and the settings of a run.
#include "platform/ads/AdSystem.h"

#include "platform/core/Log.h"

namespace ph {

// Passes each frame's unscaled time to the networks in BeginFrame, while the static LoadSettings
// builds an AdSettings of the kind the constructor takes, before any AdSystem exists.
AdSystem::AdSystem(const AdSettings& settings, std::uint64_t seed, bool threads)
    : m_networks(settings, seed, threads) {}

void AdSystem::BeginFrame(const Clock& clock) {
    m_networks.Pump(clock.unscaledTime);
}

AdSettings AdSystem::LoadSettings(const std::string& contentDir,
                                  const std::vector<std::string>& overrides, int& badOverrides) {
    badOverrides = 0;
    AdSettings settings = AdSettings::LoadOrDefaults(contentDir + "/ads/networks.json");
    // For a repeated key the last good override wins. A refused one leaves settings as it was, so
    // the loop can go on.
    for (const std::string& keyValue : overrides) {
        std::string error;
        if (!settings.ApplyOverride(keyValue, error)) {
            Log::Error("ads: setting override refused (" + error + "); the others apply");
            ++badOverrides;
        }
    }
    return settings;
}

}  // namespace ph
