// ControlSettings.h -- the settings panel's control rows: look sensitivity, invert vertical look,
// stick side and size, vibration, subtitles, language, text size and graphics quality, one table
// of choices kept in the preference store.
#pragma once

#include <span>
#include <string>
#include <string_view>

#include "platform/face/Game.h"

namespace ph {
class InputState;
}

// The graphics quality's key ("low", "medium", "high"). With nothing stored the screen measures
// the first seconds of 3D frames and stores the quality they afford (see ScreenSystem).
inline constexpr std::string_view kGraphicsQualityKey = "graphics_quality";

// One row of the table: the stored texts it accepts (in order), the one it starts with, the
// texts shown on the panel and how a choice reaches the input. Stepping past either end of a
// row that wraps starts over; the sensitivity row stops at its ends.
struct ControlSettingRow {
    std::string_view key;  // preference key, and the name the panel's buttons pass
    std::string_view row;  // the row object under the component's object (its "Value" text shows)
    std::span<const std::string_view> stored;
    std::span<const std::string_view> shown;
    int defaultIndex;
    bool wraps;
    void (*apply)(ph::InputState& input, int index);  // null: read where it is used
    int (*systemDefault)() = nullptr;  // when set, the default is the device's (its language)
};

// Put on the panel's "Controls" object (rows are children showing the choice in "Value" or
// "ToggleBtn/Label"), and on a run-long object so the stored choices reach the input before the
// first level. Every step is stored and applied at once; a stored text the row does not know
// reads as the default, with one log line a run.
class ControlSettings : public ph::Component {
public:
    void Start() override;
    void OnEnable() override { Show(); }
    // The buttons: step the row named by `key` one choice down or up.
    void Step(std::string key, int direction);

    static void Describe(ph::TypeBuilder<ControlSettings>& t);

    static std::span<const ControlSettingRow> Rows();
    // The stored choice of `key` (its index in the row), the default when absent or unknown.
    static int StoredIndex(std::string_view key);
    // Copies every stored choice into the engine's input.
    static void ApplyStored();

private:
    void Show();
};
