// ModeSelection.h -- mode selection: one mode shown at a time, stepping, choosing, back.
#pragma once

#include <vector>

#include "platform/face/Game.h"

// Controller of the scene "ModeSelection". The chosen mode lives in GameManager.Mode; the start
// hook leaves it and the scene's shown mode control alone.
class ModeSelection : public ph::Component {
public:
    std::vector<ph::Ref<ph::Button>> ModeBtns;  // one per mode, by mode number

    void Start() override;

    // Chooses `mode` and opens level selection (no click sound).
    void SelectMode(int32_t mode);
    // Steps to the next mode (at most 2), shows only its control, reports the screen.
    void NextMode();
    // Steps to the previous mode (at least 0) and shows only its control; reports nothing.
    void PreviousMode();
    void BackBtn();

    static constexpr int32_t kLastMode = 2;
    static void Describe(ph::TypeBuilder<ModeSelection>& t);

private:
    void ShowOnly(int32_t mode);
};
