// UiRenderer.cpp -- draw items to renderer rectangles and text.
#include "platform/present/UiRenderer.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Log.h"
#include "platform/present/MediaLibrary.h"

namespace ph {
namespace {

// A white disc with a one-texel soft rim, for the stick's base and knob.
PixelImage Disc(int size) {
    // All texels start as opaque white and only alpha is rewritten, so filtering at the rim blends
    // white with white at lower alpha and no dark fringe appears.
    PixelImage image;
    image.width = image.height = size;
    image.rgba.assign(size_t(size) * size_t(size) * 4, 255);
    const float r = float(size) * 0.5f;
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            // Distance is taken from the texel's centre, hence the half. With size 64 the radius
            // is 32: texel (0, 32) lies about 31.5 from the centre and gets alpha of about 0.5,
            // stored as 126, while the corner texel lies beyond the radius and clamps to 0.
            float d = std::hypot(float(x) + 0.5f - r, float(y) + 0.5f - r);
            float alpha = std::clamp(r - d, 0.0f, 1.0f);
            image.rgba[(size_t(y) * size_t(size) + size_t(x)) * 4 + 3] = uint8_t(alpha * 255);
        }
    }
    return image;
}

constexpr TextureOptions kUiTexture{true, false, false};  // mipmapped, clamped, smooth

}  // namespace

UiRenderer::UiRenderer(Renderer& renderer, std::string contentDir)
    : m_renderer(renderer), m_contentDir(std::move(contentDir)) {}

UiRenderer::~UiRenderer() {
    m_renderer.DestroyFont(m_regular);
    m_renderer.DestroyFont(m_bold);
    m_renderer.DestroyTexture(m_disc);
    for (auto& [name, texture] : m_sprites) m_renderer.DestroyTexture(texture);
}

RenderResult<std::unique_ptr<UiRenderer>> UiRenderer::Create(Renderer& renderer,
                                                             std::string contentDir) {
    // Plain new is used because the constructor is private and std::make_unique could not reach
    // it. Each early return below destroys this object, so its destructor handles whatever was
    // loaded up to then.
    std::unique_ptr<UiRenderer> ui(new UiRenderer(renderer, std::move(contentDir)));
    auto regular = renderer.LoadFont(kDefaultFontPath);
    if (!regular) return regular.Status();
    ui->m_regular = regular.Value();
    auto bold = renderer.LoadFont(kDefaultBoldFontPath);
    if (!bold) return bold.Status();
    ui->m_bold = bold.Value();
    auto disc = renderer.CreateTexture(Disc(64), kUiTexture);
    if (!disc) return disc.Status();
    ui->m_disc = disc.Value();
    return ui;
}

// Looks the name up in the cache first. A miss resolves the file, decodes it and uploads it, with
// each step leaving its message in `error` for the single log line.
TextureHandle UiRenderer::Sprite(std::string_view name) {
    if (auto it = m_sprites.find(name); it != m_sprites.end()) return it->second;
    TextureHandle handle;
    std::string error;
    auto path = ResolveContentFile(m_contentDir, name, error);
    auto image = path ? MediaLibrary::Shared().Picture(*path, error) : nullptr;
    if (image) {
        if (auto t = m_renderer.CreateTexture(*image, kUiTexture))
            handle = t.Value();
        else
            error = t.Status().message;
    }
    if (!handle) Log::Error("render: picture '" + std::string(name) + "': " + error);
    // Failures are stored too, as an empty handle, so a bad picture is not resolved and logged
    // again every frame. The key is an owned string because the item's view lasts only for its
    // frame.
    m_sprites.emplace(std::string(name), handle);
    return handle;
}

void UiRenderer::DrawRect(const UiDrawItem& item) {
    PixelRect rect = item.rect;
    RectStyle style;
    style.fill = item.fill;
    style.fillAmount = item.fillAmount;
    if (item.kind == UiDrawItem::Kind::Disc) {
        style.texture = m_disc;
    } else if (!item.sprite.empty()) {
        style.texture = Sprite(item.sprite);
        glm::ivec2 size = m_renderer.TextureSize(style.texture);
        // The size check keeps the divisions below from dividing by zero when the picture has no
        // usable texture.
        if (item.preserveAspect && size.x > 0 && size.y > 0 && !rect.Empty()) {
            // The smaller ratio makes the whole picture fit, and the spare space is split evenly.
            // A 200x100 picture in a 100x100 rectangle gets k = 0.5, so it is drawn 100x50 and
            // moved down by 25.
            float k = std::min(rect.width / float(size.x), rect.height / float(size.y));
            float w = float(size.x) * k, h = float(size.y) * k;
            rect = {rect.x + (rect.width - w) * 0.5f, rect.y + (rect.height - h) * 0.5f, w, h};
        }
    }
    m_renderer.DrawRect(rect, item.colour, style);
}

void UiRenderer::DrawCaret(const UiDrawItem& item) {
    auto font = m_renderer.Font(item.bold ? m_bold : m_regular);
    if (!font) return;
    const TextLayoutOptions& o = item.textOptions;
    // The caret has no stored position: the text is laid out again with the item's own box and
    // options, so wrapping and alignment must match those of the text item for the caret to meet
    // its end.
    TextLayout layout = LayoutText(*font, item.text, {item.rect.width, item.rect.height}, o);
    glm::vec2 pen = layout.CaretPosition(uint32_t(item.text.size()));
    // The width follows the text size but stays at least one pixel: 28 px text gives 2, 10 px text
    // gives 1.
    float width = std::max(o.pixelSize / 14.0f, 1.0f);
    // The pen lies on the baseline, so the top is one ascent above it. Descent is negative, so
    // subtracting it adds the part below the baseline to the height.
    m_renderer.DrawRect({item.rect.x + pen.x, item.rect.y + pen.y - font->AscentPx(o.pixelSize),
                         width, font->AscentPx(o.pixelSize) - font->DescentPx(o.pixelSize)},
                        item.colour);
}

void UiRenderer::RecordOverlay(std::string_view lines) {
    auto font = m_renderer.Font(m_regular);
    if (!font || lines.empty()) return;
    TextLayoutOptions o;
    o.pixelSize = 16.0f;
    o.wrap = false;
    // The box is far larger than any screen and wrapping is off, so only the text's own line
    // breaks split it and the measured size can shape the panel.
    TextLayout layout = LayoutText(*font, lines, {1e6f, 1e6f}, o);
    const float pad = 8;
    m_renderer.DrawRect({pad, pad, layout.sizePx.x + 2 * pad, layout.sizePx.y + 2 * pad},
                        {0, 0, 0, 0.7f});
    m_renderer.DrawTextLayout(m_regular, layout, {2 * pad, 2 * pad}, {1, 1, 0.6f, 1});
}

void UiRenderer::Record(const std::vector<UiDrawItem>& items) {
    for (const UiDrawItem& item : items) {
        switch (item.kind) {
            case UiDrawItem::Kind::Rect:
            case UiDrawItem::Kind::Disc: DrawRect(item); break;
            case UiDrawItem::Kind::Text:
                m_renderer.DrawText(item.bold ? m_bold : m_regular, item.text, item.rect,
                                    item.textOptions, item.colour);
                break;
            case UiDrawItem::Kind::Caret: DrawCaret(item); break;
        }
    }
}

}  // namespace ph
