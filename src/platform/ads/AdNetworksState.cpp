// AdNetworksState.cpp -- queries and the text form of the ad network snapshot.
#include "platform/ads/AdNetworksState.h"

#include <algorithm>
#include <cstdio>

namespace ph {
namespace {

// Answers questions about a snapshot of the ad networks and renders it as text. The queries and
// Describe read only the copied fields, so they need no lock and do not follow later changes.
// Describe writes one line per item in a fixed order: overlay, primary network, secondary network.
std::string Quoted(const std::string& text) {
    return "\"" + text + "\"";
}

// Rounds to two decimals, so 4.256 becomes 4.26; snprintf cuts off anything longer than the buffer
// and still terminates it.
std::string Seconds(double s) {
    char buffer[32];
    std::snprintf(buffer, sizeof(buffer), "%.2f", s);
    return buffer;
}

}  // namespace

bool AdNetworksState::IsLoaded(AdNetworkId network, AdFormat format) const {
    if (network == AdNetworkId::Primary) {
        // Primary banners are kept in a list of their own, so searching primaryAds for them would
        // find nothing.
        if (format == AdFormat::Banner) {
            return std::any_of(primaryBanners.begin(), primaryBanners.end(),
                               [](const PrimaryBannerState& b) { return b.loaded; });
        }
        return std::any_of(primaryAds.begin(), primaryAds.end(), [&](const PrimaryAdState& a) {
            return a.format == format && a.status == AdLoadStatus::Loaded;
        });
    }
    // Secondary placements of all formats share one list, so banners need no separate case here.
    return std::any_of(secondaryPlacements.begin(), secondaryPlacements.end(),
                       [&](const SecondaryPlacementState& p) {
                           return p.format == format && p.status == AdLoadStatus::Loaded;
                       });
}

// Considers the full-screen overlay only; whether a banner is on view is told by its own visible
// flag.
bool AdNetworksState::IsShowing(AdNetworkId network, AdFormat format) const {
    return overlay.showing && overlay.network == network && overlay.format == format;
}

std::string AdNetworksState::Describe() const {
    std::string out;
    // Ends each item with a newline, the last one included.
    auto line = [&out](const std::string& text) { out += text + "\n"; };
    if (overlay.showing) {
        line("overlay " + std::string(ToString(overlay.network)) + " " +
             std::string(ToString(overlay.format)) + " " + Quoted(overlay.adId) + " remaining " +
             Seconds(overlay.remainingSeconds) + " s close " +
             (overlay.closeAvailable ? "available" : "not-yet"));
    } else {
        line("overlay none");
    }
    // The std::string wrapper makes + join text; two plain literals could not be added.
    line(std::string("primary ") + (primaryInitialized ? "initialized" : "not-initialized") +
         (primaryTestMode ? " test-mode" : ""));
    for (const PrimaryAdState& a : primaryAds) {
        line("primary " + std::string(ToString(a.format)) + " " + Quoted(a.unitId) + " " +
             std::string(ToString(a.status)));
    }
    // Banners follow all other primary ads, even those created after them.
    for (const PrimaryBannerState& b : primaryBanners) {
        line("primary banner " + Quoted(b.unitId) + " " + std::to_string(b.widthDp) + "x" +
             std::to_string(b.heightDp) + " " + std::string(ToString(b.position)) + " " +
             (b.loaded ? "loaded" : "not-loaded") + " " + (b.visible ? "visible" : "hidden"));
    }
    line(std::string("secondary ") + (secondaryInitialized ? "initialized" : "not-initialized") +
         " game " + Quoted(secondaryGameId) + (secondaryTestMode ? " test-mode" : ""));
    for (const SecondaryPlacementState& p : secondaryPlacements) {
        line("secondary placement " + Quoted(p.placementId) + " " +
             std::string(ToString(p.format)) + " " + std::string(ToString(p.status)));
    }
    line("secondary banner " + Quoted(secondaryBannerPlacement) + " " +
         std::string(ToString(secondaryBannerPosition)) + " " +
         (secondaryBannerVisible ? "visible" : "hidden"));
    return out;
}

}  // namespace ph
