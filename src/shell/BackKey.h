// BackKey.h -- the phone's back key, Escape and a controller's "b": what they do on each screen.
#pragma once

#include <span>
#include <string_view>

#include "platform/face/Game.h"

// One row: on scene `scene`, when the button at `button` is shown, back presses it. The rows of
// a scene are tried in order (panels before the screen under them); the first shown button
// wins, and with none shown back does nothing (a result panel, a scene change).
struct BackKeyRow {
    std::string_view scene;
    std::string_view button;
};

// Lives on the run-long game manager. On a window Escape first frees a locked pointer (the
// input mapping keeps that key); the next Escape, or the back key, acts here.
class BackKey : public ph::Component {
public:
    void Update(float dt) override;
    // Acts as the key would on the current scene; false when no row applied.
    bool Back();

    static std::span<const BackKeyRow> Rows();
    static void Describe(ph::TypeBuilder<BackKey>& t);
};
