// UiNavigation.h -- keyboard and gamepad focus: moving between buttons by direction, pressing.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/core/Math.h"
#include "platform/core/Ref.h"

namespace ph {

class Button;

enum class NavDirection : int32_t { Up, Down, Left, Right };

// One focus for the whole user interface. The focus moves between the candidates: the pressable,
// active buttons of the topmost canvas that has any, each counted only where a press at the
// centre of its rectangle would reach it (so a button covered by another element, or shrunk to
// nothing by a closed panel, is skipped). The focused button carries Button::focusedLook.
// Works headless: rectangles come from UiLayout at the screen size given (the reference 1280x720
// by default; the front end passes its drawable size). Main thread only. Each call lays the
// interface out once (cost: one UiLayout::Collect, a few microseconds for a menu).
//
// The front ends map their input onto it: arrow keys, the d-pad or a stick to MoveFocus, the
// confirm key or button to Submit.
class UiNavigation : public EngineSystem {
public:
    explicit UiNavigation(Engine& engine, Vec2 screenPx = {1280, 720});

    // Screen size in pixels used to lay the interface out (only the proportions matter).
    void SetScreenSize(Vec2 screenPx) { m_screenPx = screenPx; }

    // Moves the focus to the nearest candidate in `direction` (distance along it, plus twice the
    // sideways offset). With no valid focus, focuses the candidate nearest to the screen centre,
    // whatever the direction. Returns false, leaving the focus as it was, when there is no
    // candidate that way (or none at all).
    bool MoveFocus(NavDirection direction);
    // Presses the focused button (as a click does). False when nothing valid is focused or the
    // button did not take the press.
    bool Submit();
    // The focused button while it is live, active and pressable; nullptr otherwise.
    Button* Focused() const;
    // Drops the focus (and its look).
    void ClearFocus();
    // The buttons the focus may move between now, in draw order.
    std::vector<Button*> Candidates() const;

    void SceneUnloading(Scene&) override { ClearFocus(); }

private:
    struct Candidate {
        Button* button;
        Vec2 centre;
    };
    std::vector<Candidate> Collect() const;
    void SetFocus(Button* button);

    Engine& m_engine;
    Vec2 m_screenPx;
    Ref<Button> m_focus;
};

}  // namespace ph
