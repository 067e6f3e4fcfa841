// UiNavigation.cpp -- choosing focus candidates from the layout and stepping between them.
#include "platform/ui/UiNavigation.h"

#include <cmath>
#include <limits>

#include "platform/core/GameObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/UiLayout.h"

namespace ph {

// Moves one focus between buttons by direction and presses the focused one. MoveFocus has Collect
// lay out the interface afresh, so candidates reflect the present screen, then scores their
// centres and passes the winner to SetFocus. Submit goes through Focused, which checks the button
// again at the time of the press.
UiNavigation::UiNavigation(Engine& engine, Vec2 screenPx)
    : m_engine(engine), m_screenPx(screenPx) {}

std::vector<UiNavigation::Candidate> UiNavigation::Collect() const {
    std::vector<UiElement> elements = UiLayout::Collect(m_engine, m_screenPx);
    std::vector<Candidate> all;
    std::vector<const Canvas*> canvases;
    for (const UiElement& e : elements) {
        auto* b = e.object->GetComponent<Button>();
        if (!b || !b->interactable || !b->IsActiveAndEnabled()) continue;
        if (e.max.x - e.min.x < 1 || e.max.y - e.min.y < 1) continue;
        Vec2 centre = (e.min + e.max) * 0.5f;
        // The centre must hit this very button, so one without a raycast target on itself or a
        // child there is left out, as is a covered one.
        if (UiLayout::HitTest(elements, centre) != b) continue;
        all.push_back({b, centre});
        canvases.push_back(e.canvas);
    }
    // Only the topmost canvas that has candidates takes part: the last one drawn.
    std::vector<Candidate> out;
    if (all.empty()) return out;
    // Elements come in draw order, so the last candidate belongs to the topmost canvas. `canvases`
    // runs parallel to `all`.
    const Canvas* top = canvases.back();
    for (size_t i = 0; i < all.size(); ++i)
        if (canvases[i] == top) out.push_back(all[i]);
    return out;
}

std::vector<Button*> UiNavigation::Candidates() const {
    std::vector<Button*> out;
    for (const Candidate& c : Collect()) out.push_back(c.button);
    return out;
}

Button* UiNavigation::Focused() const {
    Button* b = m_focus.Get();
    return b && b->interactable && b->IsActiveAndEnabled() ? b : nullptr;
}

void UiNavigation::SetFocus(Button* button) {
    // The old look is cleared before the new one is set, so focusing the same button again leaves
    // it lit.
    if (Button* old = m_focus.Get()) old->focusedLook = false;
    m_focus = button;
    if (button) button->focusedLook = true;
}

void UiNavigation::ClearFocus() {
    SetFocus(nullptr);
}

bool UiNavigation::MoveFocus(NavDirection direction) {
    std::vector<Candidate> candidates = Collect();
    if (candidates.empty()) return false;
    const Candidate* from = nullptr;
    // `from` stays null when the focused button is gone or no longer a candidate; the focus then
    // restarts from the screen centre.
    for (const Candidate& c : candidates)
        if (c.button == m_focus.Get()) from = &c;

    const Candidate* best = nullptr;
    float bestScore = std::numeric_limits<float>::max();
    if (!from) {
        Vec2 centre = m_screenPx * 0.5f;
        for (const Candidate& c : candidates) {
            Vec2 d = c.centre - centre;
            float score = d.x * d.x + d.y * d.y;
            if (score < bestScore) best = &c, bestScore = score;
        }
        SetFocus(best->button);
        return true;
    }
    // Screen y grows downwards.
    static constexpr Vec2 kAxes[] = {{0, -1}, {0, 1}, {-1, 0}, {1, 0}};
    // The axes follow the order of NavDirection; the mask keeps the index within the four.
    Vec2 axis = kAxes[static_cast<int>(direction) & 3];
    for (const Candidate& c : candidates) {
        if (&c == from) continue;
        Vec2 d = c.centre - from->centre;
        float along = d.x * axis.x + d.y * axis.y;
        // Drops buttons behind or level with the current one.
        if (along < 0.5f) continue;
        float sideways = std::fabs(d.x * axis.y - d.y * axis.x);
        // Going right from (100,100), a button at (200,110) scores 100 + 2 * 10 = 120 and beats
        // one at (150,150) with 50 + 2 * 50 = 150.
        float score = along + 2 * sideways;
        if (score < bestScore) best = &c, bestScore = score;
    }
    if (!best) return false;
    SetFocus(best->button);
    return true;
}

bool UiNavigation::Submit() {
    Button* b = Focused();
    return b && b->Press();
}

}  // namespace ph
