// UiLayout.cpp -- rectangles from anchors, pivots and scales; hit testing.
#include "platform/ui/UiLayout.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

namespace ph {
namespace {

// screen = offset + factor * canvasPoint (per axis).
struct Mapping {
    Vec2 offset{0};
    Vec2 factor{1};
    Vec2 Map(Vec2 p) const { return offset + factor * p; }
};

void LayOut(GameObject& go, Canvas& canvas, Vec2 parentMin, Vec2 parentMax,
            const Mapping& parentMap, std::vector<UiElement>& out) {
    if (!go.activeInHierarchy()) return;
    // A disabled canvas nested in this one hides its subtree (neither drawn nor hit).
    if (auto* nested = go.GetComponent<Canvas>(); nested && nested != &canvas && !nested->enabled())
        return;
    Vec2 size = parentMax - parentMin;
    Vec2 rmin = parentMin, rmax = parentMax, pivot = parentMin + size * 0.5f;
    if (auto* rt = go.GetComponent<RectTransform>()) {
        Vec2 amin = parentMin + size * rt->anchorMin;
        Vec2 amax = parentMin + size * rt->anchorMax;
        Vec2 s = (amax - amin) + rt->sizeDelta;
        pivot = amin + (amax - amin) * rt->pivot + rt->anchoredPosition;
        rmin = pivot - s * rt->pivot;
        rmax = rmin + s;
    }
    Vec2 scale(go.localScale().x, go.localScale().y);
    Mapping map;
    map.factor = parentMap.factor * scale;
    map.offset = parentMap.offset + parentMap.factor * pivot * (Vec2(1) - scale);
    UiElement e;
    e.object = &go;
    e.canvas = &canvas;
    Vec2 a = map.Map(rmin), b = map.Map(rmax);
    e.min = glm::min(a, b);
    e.max = glm::max(a, b);
    e.scale = std::fabs(map.factor.y);
    out.push_back(e);
    for (GameObject* child : go.Children()) LayOut(*child, canvas, rmin, rmax, map, out);
}

}  // namespace

float UiLayout::CanvasScale(const Canvas& canvas, Vec2 screenPx) {
    float sx = screenPx.x / std::max(canvas.referenceWidth, 1.0f);
    float sy = screenPx.y / std::max(canvas.referenceHeight, 1.0f);
    if (sx <= 0 || sy <= 0) return 1;
    // The whole reference area fits: on a wider screen (phones up to 21:9) the reference height
    // fills it and the rest is room at the sides; on a taller one the width fills it.
    return std::min(sx, sy);
}

std::vector<UiElement> UiLayout::Collect(Engine& engine, Vec2 screenPx) {
    auto canvases = engine.FindComponents(RecordOf<Canvas>(), false);
    std::stable_sort(canvases.begin(), canvases.end(), [](Component* a, Component* b) {
        return static_cast<Canvas*>(a)->sortOrder < static_cast<Canvas*>(b)->sortOrder;
    });
    std::vector<UiElement> out;
    for (Component* c : canvases) {
        auto* canvas = static_cast<Canvas*>(c);
        GameObject* root = canvas->gameObject();
        // A canvas nested in another canvas is laid out with its parent.
        bool nested = false;
        for (GameObject* p = root->Parent(); p; p = p->Parent())
            if (p->GetComponent<Canvas>()) nested = true;
        if (nested) continue;
        float k = CanvasScale(*canvas, screenPx);
        Mapping map;
        map.factor = Vec2(k);
        LayOut(*root, *canvas, Vec2(0), screenPx / k, map, out);
    }
    return out;
}

Button* UiLayout::HitTest(const std::vector<UiElement>& elements, Vec2 point) {
    for (auto it = elements.rbegin(); it != elements.rend(); ++it) {
        GameObject* go = it->object;
        if (!it->Contains(point)) continue;
        // A nested disabled canvas hides its subtree from input.
        bool takesInput = false;
        if (auto* img = go->GetComponent<Image>(); img && img->enabled() && img->raycastTarget)
            takesInput = true;
        if (auto* txt = go->GetComponent<Text>(); txt && txt->enabled() && txt->raycastTarget)
            takesInput = true;
        if (!takesInput) continue;
        for (GameObject* g = go; g; g = g->Parent()) {
            if (auto* b = g->GetComponent<Button>()) {
                return b->interactable && b->IsActiveAndEnabled() ? b : nullptr;
            }
            if (g->GetComponent<Canvas>()) break;
        }
        return nullptr;
    }
    return nullptr;
}

const UiElement* UiLayout::Find(const std::vector<UiElement>& elements, const GameObject* object) {
    for (const auto& e : elements)
        if (e.object == object) return &e;
    return nullptr;
}

}  // namespace ph
