// AdScreen.cpp -- banners and the full-screen ad from the ad networks' state, and its close.
#include "AdScreen.h"

#include <cmath>
#include <string>

#include "platform/ads/AdSystem.h"
#include "platform/core/Engine.h"

namespace app {
namespace {

// Maps each primary banner position to its screen place. The default covers the one position not
// listed and any unexpected value, so a banner still gets a place, at the bottom centre.
ph::ScreenPlace PlaceOf(ph::PrimaryBannerPosition p) {
    using P = ph::PrimaryBannerPosition;
    switch (p) {
        case P::Top: return ph::ScreenPlace::TopCentre;
        case P::TopLeft: return ph::ScreenPlace::TopLeft;
        case P::TopRight: return ph::ScreenPlace::TopRight;
        case P::BottomLeft: return ph::ScreenPlace::BottomLeft;
        case P::BottomRight: return ph::ScreenPlace::BottomRight;
        default: return ph::ScreenPlace::BottomCentre;
    }
}

// The secondary network's six positions are the screen places in the same order.
ph::ScreenPlace PlaceOf(ph::SecondaryBannerPosition p) {
    // The cast compares no names, so reordering either enum would move banners with no compile
    // error.
    return ph::ScreenPlace(int(p));
}

// In the same units as the widthDp and heightDp of a primary banner; the secondary banner gets
// this fixed size instead of one read from the state.
constexpr ph::Vec2 kSecondaryBannerSize{320, 50};

// Rounds up, so a countdown reads "1 s" until it has really run out: 4.2 gives "5 s", 0.3 gives "1
// s".
std::string WholeSeconds(double s) {
    return std::to_string(int(std::ceil(s))) + " s";
}

}  // namespace

// Null when the engine runs without an ad system, so callers test the result before using it.
ph::AdNetworks* AdScreen::Networks() const {
    auto* ads = m_engine.GetSystem<ph::AdSystem>();
    return ads ? &ads->networks() : nullptr;
}

ph::ScreenAds AdScreen::Build() const {
    ph::ScreenAds out;
    ph::AdNetworks* n = Networks();
    if (!n) return out;
    // One copy serves the whole build, so the banners and the full-screen ad describe the same
    // moment.
    const ph::AdNetworksState s = n->State();
    for (const ph::PrimaryBannerState& b : s.primaryBanners) {
        if (!b.visible) continue;
        out.banners.push_back({PlaceOf(b.position), ph::Vec2(b.widthDp, b.heightDp), b.unitId});
    }
    if (s.secondaryBannerVisible)
        out.banners.push_back(
            {PlaceOf(s.secondaryBannerPosition), kSecondaryBannerSize, s.secondaryBannerPlacement});
    if (const ph::AdOverlayState& o = s.overlay; o.showing) {
        const bool rewarded = o.format == ph::AdFormat::Rewarded;
        ph::ScreenFullScreenAd ad;
        ad.title = rewarded ? "Rewarded video" : "Advertisement";
        ad.detail = std::string(ph::ToString(o.network)) + " network \u00b7 " + o.adId;
        // A rewarded ad with 4.2 s left and closing allowed shows "Reward in 5 s" and "Close, no
        // reward"; at 0 s these become "Reward earned" and plain "Close".
        if (o.remainingSeconds > 0)
            ad.countdown =
                (rewarded ? "Reward in " : "Ends in ") + WholeSeconds(o.remainingSeconds);
        else
            ad.countdown = rewarded ? "Reward earned" : "";
        ad.closeAvailable = o.closeAvailable;
        if (!o.closeAvailable)
            ad.closeLabel = "Close in " + WholeSeconds(o.closeInSeconds);
        else if (rewarded && o.remainingSeconds > 0)
            ad.closeLabel = "\u2715 Close, no reward";
        else
            ad.closeLabel = "\u2715 Close";
        out.fullScreen = std::move(ad);
    }
    return out;
}

bool AdScreen::Capturing() const {
    ph::AdNetworks* n = Networks();
    return n && n->Overlay().showing;
}

bool AdScreen::Press(ph::Vec2 point, ph::Vec2 screen) {
    ph::AdNetworks* n = Networks();
    // Only the position is tested here. Whether the ad may close yet is left to Close, whose
    // answer is returned.
    if (!n || !ph::FullScreenAdCloseRect(screen).Contains(point)) return false;
    return n->Close();
}

void AdScreen::Key(std::string_view name) {
    if (name != "escape" && name != "back" && name != "pad b") return;
    if (ph::AdNetworks* n = Networks()) n->Close();
}

}  // namespace app
