// ScreenAds.h -- the ads the screen draws over the game: banners at screen edges and one
// full-screen ad, with the full-screen ad taking every press and key while it is up.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Math.h"
#include "platform/present/UiDrawList.h"
#include "platform/render/PixelRect.h"

namespace ph {

enum class ScreenPlace { TopLeft, TopCentre, TopRight, BottomLeft, BottomCentre, BottomRight };

struct ScreenBanner {
    ScreenPlace place = ScreenPlace::BottomCentre;
    Vec2 sizeRef{320, 50};  // reference pixels of the 1280x720 screen (a dp is one)
    std::string label;      // what it shows (network and unit)
};

struct ScreenFullScreenAd {
    std::string title;       // the format ("Rewarded video")
    std::string detail;      // network and unit
    std::string countdown;   // "Reward in 12 s"
    std::string closeLabel;  // "Close", "Close in 3 s"
    bool closeAvailable = false;
};

// What the ad networks have on screen this frame (main thread; built by the front end).
struct ScreenAds {
    std::vector<ScreenBanner> banners;
    std::optional<ScreenFullScreenAd> fullScreen;
};

// Rectangles in drawable pixels of a screen of screenPx, scaled as a 1280x720 canvas is (the
// reference screen fitted, so a banner keeps its proportions).
PixelRect BannerRect(const ScreenBanner& banner, Vec2 screenPx);
PixelRect FullScreenAdCloseRect(Vec2 screenPx);

// Puts the ads into the interface's draw list: the banners below the first draw of an element
// that is (or lies inside) an active ModalLayer, on top of everything when no such layer is up;
// the full-screen ad after everything. The items view `ads`' strings: keep `ads` alive while
// the list is used.
void InsertScreenAds(std::vector<UiDrawItem>& items, const ScreenAds& ads, Vec2 screenPx);

// A layer over the whole screen that takes every press and key while it is up (the full-screen
// ad); InputMapper hands it everything instead of the interface, the 3D view and the sticks.
class ScreenCapture {
public:
    virtual ~ScreenCapture() = default;
    virtual bool Capturing() const = 0;
    // A press released at `pointPx` of a screen of `screenPx`; true when it pressed the layer's
    // own control.
    virtual bool Press(Vec2 pointPx, Vec2 screenPx) = 0;
    // A key or controller button went down ("escape", "pad b").
    virtual void Key(std::string_view name) = 0;
};

}  // namespace ph
