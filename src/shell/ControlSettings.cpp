// ControlSettings.cpp -- the control choices, their storage and their effect on the input.
#include "shell/ControlSettings.h"

#include <algorithm>
#include <array>
#include <map>

#include "platform/core/Engine.h"
#include "platform/core/Input.h"
#include "platform/core/Log.h"
#include "platform/graphics/GraphicsQuality.h"
#include "platform/ui/Text.h"
#include "services/AudioClipsSource.h"
#include "services/SoundManager.h"

namespace {

constexpr std::array<std::string_view, 9> kSensitivity = {"0.5",  "0.75", "1",   "1.25", "1.5",
                                                          "1.75", "2",    "2.5", "3"};
constexpr std::array<float, 9> kSensitivityValue = {0.5f, 0.75f, 1, 1.25f, 1.5f, 1.75f, 2, 2.5f, 3};
constexpr std::array<std::string_view, 9> kSensitivityShown = {
    "0.5x", "0.75x", "1x", "1.25x", "1.5x", "1.75x", "2x", "2.5x", "3x"};
constexpr std::array<std::string_view, 2> kOffOn = {"Off", "On"};
constexpr std::array<std::string_view, 2> kSides = {"Right", "Left"};
constexpr std::array<std::string_view, 2> kSidesShown = {"Right-handed", "Left-handed"};
// In the order of ph::GraphicsQuality.
constexpr std::array<std::string_view, 3> kQuality = {"low", "medium", "high"};
constexpr std::array<std::string_view, 3> kQualityShown = {"Low", "Medium", "High"};

const std::array<ControlSettingRow, 5> kControlRows = {{
    {"look_sensitivity", "Sensitivity", kSensitivity, kSensitivityShown, 2, false,
     [](ph::InputState& in, int i) { in.lookSensitivity = kSensitivityValue[size_t(i)]; }},
    {"invert_look", "Invert", kOffOn, kOffOn, 0, true,
     [](ph::InputState& in, int i) { in.invertLook = i == 1; }},
    {"stick_side", "Stick", kSides, kSidesShown, 0, true,
     [](ph::InputState& in, int i) { in.stickOnRight = i == 1; }},
    {"vibration", "Vibration", kOffOn, kOffOn, 1, true,
     [](ph::InputState& in, int i) { in.vibration = i == 1; }},
    {kGraphicsQualityKey, "Quality", kQuality, kQualityShown, int(ph::kDefaultGraphicsQuality),
     true, [](ph::InputState&, int i) { ph::SetGraphicsQuality(ph::GraphicsQuality(i)); }},
}};

const ControlSettingRow* ControlRowOf(std::string_view key) {
    auto it = std::find_if(kControlRows.begin(), kControlRows.end(),
                           [&](auto& r) { return r.key == key; });
    return it == kControlRows.end() ? nullptr : &*it;
}

void ControlClick() {
    AudioClipsSource* clips = AudioClipsSource::Instance.Get();
    if (SoundManager* s = clips ? Sounds() : nullptr) s->PlayEffect(clips->GenericButtonClick);
}

}  // namespace

void ControlSettings::Describe(ph::TypeBuilder<ControlSettings>& t) {
    t.Operation("Step", &ControlSettings::Step);
}

std::span<const ControlSettingRow> ControlSettings::Rows() {
    return kControlRows;
}

int ControlSettings::StoredIndex(std::string_view key) {
    const ControlSettingRow* row = ControlRowOf(key);
    ph::Engine* engine = ph::Engine::Current();
    if (!row) return 0;
    if (!engine) return row->defaultIndex;
    const auto stored = engine->prefs().GetString(key);
    if (!stored) return row->defaultIndex;
    auto it = std::find(row->stored.begin(), row->stored.end(), *stored);
    if (it != row->stored.end()) return int(it - row->stored.begin());
    // Read at every start of the panel and of the run; one line a run for each setting.
    static std::map<std::string, uint64_t, std::less<>> warnedRun;
    auto& warned = warnedRun[std::string(key)];
    if (warned != engine->Serial()) {
        warned = engine->Serial();
        ph::Log::Warning("Setting " + std::string(key) + " \"" + *stored +
                         "\" is not known; using " +
                         std::string(row->stored[size_t(row->defaultIndex)]));
    }
    return row->defaultIndex;
}

void ControlSettings::ApplyStored() {
    ph::Engine* engine = ph::Engine::Current();
    if (!engine) return;
    for (const ControlSettingRow& row : kControlRows)
        row.apply(engine->input(), StoredIndex(row.key));
}

void ControlSettings::Start() {
    ApplyStored();
    Show();
}

void ControlSettings::Step(std::string key, int direction) {
    const ControlSettingRow* row = ControlRowOf(key);
    if (!row) {
        ph::Log::Warning("ControlSettings.Step: no setting \"" + key + "\"");
        return;
    }
    ControlClick();
    const int n = int(row->stored.size());
    int index = StoredIndex(key) + (direction < 0 ? -1 : 1);
    index = row->wraps ? (index + n) % n : std::clamp(index, 0, n - 1);
    if (ph::Engine* engine = ph::Engine::Current()) {
        engine->prefs().SetString(key, row->stored[size_t(index)]);
        row->apply(engine->input(), index);
    }
    ph::Log::Info("Setting " + key + ": " + std::string(row->stored[size_t(index)]));
    Show();
}

void ControlSettings::Show() {
    for (const ControlSettingRow& row : kControlRows) {
        // A stepped row shows its value between its buttons, a toggle on itself.
        ph::GameObject* value = gameObject()->Find(std::string(row.row) + "/Value");
        if (!value) value = gameObject()->Find(std::string(row.row) + "/ToggleBtn/Label");
        if (auto* text = value ? value->GetComponent<ph::Text>() : nullptr)
            text->text = std::string(row.shown[size_t(StoredIndex(row.key))]);
    }
}
