// ScreenAds.cpp -- where banners and the full-screen ad sit and how they are drawn.
#include "platform/present/ScreenAds.h"

#include <algorithm>

#include "platform/core/GameObject.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/ModalLayer.h"
#include "platform/ui/UiLayout.h"

namespace ph {
namespace {

// Sizes and positions marked as reference are in units of this 1280 x 720 screen and are
// multiplied by Scale to get drawable pixels.
constexpr Vec2 kReference{1280, 720};
constexpr Vec2 kCloseSizeRef{300, 64};
constexpr float kCloseMarginRef = 20;

float Scale(Vec2 screen) {
    // A canvas with default settings, built once, so ads scale as an interface on such a canvas
    // does.
    static const Canvas reference;
    return UiLayout::CanvasScale(reference, screen);
}

// The reference screen fitted into the drawable one, centred: its origin in drawable pixels.
Vec2 Origin(Vec2 screen) {
    // Halves what the scaled reference leaves over on each axis. At a scale of 1.5 on a 2400 x
    // 1080 screen it covers 1920 x 1080, so the origin is (240, 0).
    return (screen - kReference * Scale(screen)) * 0.5f;
}

struct PlaceRow {
    float x;  // 0 left, 0.5 centre, 1 right
    float y;  // 0 top, 1 bottom
};
// Indexed by the number of the banner's place, so the rows must stay in the order of that enum.
constexpr PlaceRow kPlaces[] = {{0, 0}, {0.5f, 0}, {1, 0}, {0, 1}, {0.5f, 1}, {1, 1}};

UiDrawItem RectItem(PixelRect r, glm::vec4 colour) {
    UiDrawItem item;
    item.rect = r;
    item.colour = colour;
    return item;
}

UiDrawItem TextItem(PixelRect r, std::string_view text, float pixelSize, glm::vec4 colour,
                    bool bold) {
    UiDrawItem item;
    item.kind = UiDrawItem::Kind::Text;
    item.rect = r;
    item.text = text;
    item.colour = colour;
    item.bold = bold;
    item.textOptions.pixelSize = std::max(pixelSize, 1.0f);
    item.textOptions.align = TextAlign::Centre;
    item.textOptions.verticalAlign = TextVerticalAlign::Middle;
    return item;
}

// Looks at the object itself and then up through its parents. A disabled modal layer does not
// count, and an item without an object is in none.
bool InModalLayer(const GameObject* object) {
    for (const GameObject* g = object; g; g = g->Parent())
        if (const ModalLayer* m = g->GetComponent<ModalLayer>(); m && m->enabled()) return true;
    return false;
}

void AppendBanners(const ScreenAds& ads, Vec2 screen, std::vector<UiDrawItem>& out) {
    const float k = Scale(screen);
    for (const ScreenBanner& b : ads.banners) {
        const PixelRect r = BannerRect(b, screen);
        out.push_back(RectItem(r, {0.96f, 0.96f, 0.93f, 1}));
        const PixelRect badge{r.x, r.y, 34 * k, 20 * k};
        out.push_back(RectItem(badge, {0.96f, 0.64f, 0.38f, 1}));
        out.push_back(TextItem(badge, "Ad", 14 * k, {0.1f, 0.1f, 0.1f, 1}, true));
        // The text is 0.36 of the banner's height but at most 18 reference units: a height of 50
        // gives 18, a height of 32 gives 11.52.
        out.push_back(TextItem(r, b.label, std::min(18.0f, b.sizeRef.y * 0.36f) * k,
                               {0.15f, 0.2f, 0.25f, 1}, false));
    }
}

void AppendFullScreen(const ScreenFullScreenAd& ad, Vec2 screen, std::vector<UiDrawItem>& out) {
    const float k = Scale(screen);
    const Vec2 o = Origin(screen);
    auto ref = [&](float x, float y, float w, float h) {
        return PixelRect{o.x + x * k, o.y + y * k, w * k, h * k};
    };
    // The backdrop takes the real screen size, not the fitted reference area, so no strip of the
    // game shows at the sides.
    out.push_back(RectItem({0, 0, screen.x, screen.y}, {0.05f, 0.07f, 0.1f, 1}));
    out.push_back(RectItem(ref(190, 150, 900, 420), {0.11f, 0.15f, 0.23f, 1}));
    const glm::vec4 light{0.95f, 0.98f, 0.93f, 1};
    out.push_back(TextItem(ref(190, 200, 900, 90), ad.title, 64 * k, light, true));
    out.push_back(
        TextItem(ref(190, 300, 900, 50), ad.detail, 26 * k, {0.66f, 0.85f, 0.86f, 1}, false));
    out.push_back(
        TextItem(ref(190, 400, 900, 70), ad.countdown, 40 * k, {0.96f, 0.64f, 0.38f, 1}, true));
    // Taken from the same function other code can call, so the drawn control and the rectangle
    // they get agree.
    const PixelRect close = FullScreenAdCloseRect(screen);
    out.push_back(RectItem(close, ad.closeAvailable ? glm::vec4(0.9f, 0.22f, 0.27f, 1)
                                                    : glm::vec4(0.36f, 0.42f, 0.45f, 1)));
    out.push_back(TextItem(close, ad.closeLabel, 24 * k, light, true));
}

}  // namespace

// Banners and the close control keep to the screen's own edges and corners, as the interface's
// anchored elements do; only their size follows the reference scale.
PixelRect BannerRect(const ScreenBanner& banner, Vec2 screen) {
    const float k = Scale(screen);
    // A place outside the table is clamped to the nearest row. The row's fractions then share out
    // the free space: at scale 1 on 1280 x 720, a 320 x 50 banner at bottom centre sits at x 480,
    // y 670.
    const PlaceRow& p = kPlaces[std::clamp(int(banner.place), 0, int(std::size(kPlaces)) - 1)];
    const Vec2 size = banner.sizeRef * k;
    return {(screen.x - size.x) * p.x, (screen.y - size.y) * p.y, size.x, size.y};
}

PixelRect FullScreenAdCloseRect(Vec2 screen) {
    const float k = Scale(screen);
    // Measured from the right edge: at scale 1 on a screen 1280 wide, x is 1280 - 320 = 960 and y
    // is 20.
    return {screen.x - (kCloseSizeRef.x + kCloseMarginRef) * k, kCloseMarginRef * k,
            kCloseSizeRef.x * k, kCloseSizeRef.y * k};
}

void InsertScreenAds(std::vector<UiDrawItem>& items, const ScreenAds& ads, Vec2 screen) {
    if (!ads.banners.empty()) {
        // Banners go in just before the first item of an enabled modal layer, so dialogs are drawn
        // over them; with no such item they go at the end. They are built in a separate list
        // because adding to the items directly could invalidate this position.
        auto at = std::find_if(items.begin(), items.end(),
                               [](const UiDrawItem& i) { return InModalLayer(i.object); });
        std::vector<UiDrawItem> banners;
        AppendBanners(ads, screen, banners);
        items.insert(at, banners.begin(), banners.end());
    }
    // Appended last, after the banners, so that it covers the interface, dialogs and banners
    // alike.
    if (ads.fullScreen) AppendFullScreen(*ads.fullScreen, screen, items);
}

}  // namespace ph
