// ToolDock.cpp -- where the shown tool buttons stand.
#include "level/ToolDock.h"

#include <array>

#include "level/LevelTools.h"
#include "level/UIManager.h"
#include "platform/face/Game.h"

namespace {

// Lays out the visible tool buttons each frame, one in the main place and the rest in a column of
// spare places. Arrange first collects the active buttons and picks the main one, then positions
// them in a second pass. It reads visibility from the buttons and never changes it. The order of
// kDocked settles both ties for the main place and the order of the spares.
struct DockedTool {
    ph::Ref<ph::Button> UIManager::*button;
    Tool tool;
};
// The buttons' order: the spare places fill in this order.
constexpr std::array<DockedTool, 5> kDocked = {{
    {&UIManager::HandBtn, Tool::Hand},
    {&UIManager::PlierBtn, Tool::Pliers},
    {&UIManager::CallBtn, Tool::Call},
    {&UIManager::BirdNoiseBtn, Tool::BirdNoise},
    {&UIManager::PlaySongsBtn, Tool::Songs},
}};

void Put(ph::GameObject& go, ph::Vec2 at, ph::Vec2 size) {
    auto* rect = go.GetComponent<ph::RectTransform>();
    if (!rect) return;
    rect->anchorMin = rect->anchorMax = ph::Vec2(1, 1);
    // Arrange runs every frame, so values are written only when they differ.
    if (rect->anchoredPosition != at) rect->anchoredPosition = at;
    if (rect->sizeDelta != size) rect->sizeDelta = size;
}

}  // namespace

void ToolDock::Describe(ph::TypeBuilder<ToolDock>& t) {
    t.Field("MainPlace", &ToolDock::MainPlace);
    t.Field("MainSize", &ToolDock::MainSize);
    t.Field("SparePlace", &ToolDock::SparePlace);
    t.Field("SpareSize", &ToolDock::SpareSize);
    t.Field("SpareStep", &ToolDock::SpareStep);
    t.Operation("Arrange", &ToolDock::Arrange);
}

void ToolDock::Update(float) {
    Arrange();
}

void ToolDock::Arrange() {
    UIManager* ui = UIManager::instance.Get();
    if (!ui) return;
    // Indices match kDocked; a hidden or unset button leaves a null.
    std::array<ph::GameObject*, kDocked.size()> shown{};
    int main = -1;
    for (size_t i = 0; i < kDocked.size(); ++i) {
        ph::Button* b = (ui->*kDocked[i].button).Get();
        if (!b || !b->gameObject()->activeSelf()) continue;
        shown[i] = b->gameObject();
        // The first shown button whose tool is due wins; later due ones become spares.
        if (main < 0 && LevelTools::Due(kDocked[i].tool)) main = int(i);
    }
    // With no due tool the first shown button takes the main place; with none shown main stays -1
    // and nothing is moved.
    if (main < 0)
        for (size_t i = 0; i < shown.size() && main < 0; ++i)
            if (shown[i]) main = int(i);
    int spare = 0;
    for (size_t i = 0; i < shown.size(); ++i) {
        if (!shown[i]) continue;
        if (int(i) == main) {
            Put(*shown[i], MainPlace, MainSize);
        } else {
            // With the default values the first spare stands at y -220, the second at -308.
            Put(*shown[i], SparePlace + ph::Vec2(0, -SpareStep * float(spare)), SpareSize);
            ++spare;
        }
    }
}
