// AdOverlay.cpp -- countdown and close rules of the full-screen ad slot.
#include "platform/ads/AdOverlay.h"

#include <algorithm>
#include <utility>

namespace ph {

// Runs the one full-screen slot as a small state machine over times the caller passes in. Begin
// claims a free slot and fixes the ad's end time; Advance, Complete and Close each finish through
// End, which frees the slot for the next Begin. State works out its snapshot from the same fields
// and changes nothing.
bool AdOverlay::Begin(AdNetworkId network, AdFormat format, std::string adId, double nowSeconds,
                      const AdFormatSettings& settings) {
    if (m_showing) return false;
    m_showing = true;
    m_network = network;
    m_format = format;
    m_adId = std::move(adId);
    m_startSeconds = nowSeconds;
    m_endSeconds = nowSeconds + settings.durationSeconds;
    m_closeDelaySeconds = format == AdFormat::Interstitial ? settings.closeDelaySeconds : 0.0;
    m_completesAtEnd = settings.completesAtEnd;
    return true;
}

std::optional<AdOverlayEnd> AdOverlay::Advance(double nowSeconds) {
    if (!m_showing || !m_completesAtEnd || nowSeconds < m_endSeconds) return std::nullopt;
    // Reports the planned end, not the time of the call: an ad begun at 10.0 for 5 s and advanced
    // at 15.4 ends at 15.0.
    return End(m_endSeconds, true);
}

std::optional<AdOverlayEnd> AdOverlay::Complete(double nowSeconds) {
    if (!m_showing) return std::nullopt;
    return End(nowSeconds, true);
}

std::optional<AdOverlayEnd> AdOverlay::Close(double nowSeconds) {
    if (!m_showing || !CloseAvailable(nowSeconds)) return std::nullopt;
    // Closing 3 s into a 5 s ad gives watchedToEnd false; at 5 s or later it is true.
    return End(nowSeconds, nowSeconds >= m_endSeconds);
}

AdOverlayState AdOverlay::State(double nowSeconds) const {
    AdOverlayState s;
    if (!m_showing) return s;
    s.showing = true;
    s.network = m_network;
    s.format = m_format;
    s.adId = m_adId;
    s.remainingSeconds = std::max(0.0, m_endSeconds - nowSeconds);
    s.closeAvailable = CloseAvailable(nowSeconds);
    if (!s.closeAvailable)
        s.closeInSeconds = std::max(0.0, m_startSeconds + m_closeDelaySeconds - nowSeconds);
    return s;
}

std::optional<AdOverlayEnd> AdOverlay::End(double atSeconds, bool watchedToEnd) {
    m_showing = false;
    m_adId.clear();
    return AdOverlayEnd{atSeconds, watchedToEnd};
}

bool AdOverlay::CloseAvailable(double nowSeconds) const {
    return m_format == AdFormat::Rewarded || nowSeconds - m_startSeconds >= m_closeDelaySeconds;
}

}  // namespace ph
