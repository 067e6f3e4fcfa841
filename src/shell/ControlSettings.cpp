// ControlSettings.cpp -- the control choices, their storage and their effect on the input.
#include "shell/ControlSettings.h"

#include <algorithm>
#include <array>
#include <set>

#include "platform/face/Game.h"
#include "services/AudioClipsSource.h"
#include "services/SoundManager.h"

namespace {

// Holds one table of settings rows and turns each stored text into an index that selects both the
// text shown and the value applied. StoredIndex is the one reader of the preference store:
// ApplyStored sends its result through each row's apply function, Show puts it on the panel, and
// Step moves on from it. Step writes the new text before calling Show, because Show reads the
// store again rather than being handed the index. Choices are stored as texts and not as numbers,
// so reordering a row's choices keeps what players have saved.
constexpr std::array<std::string_view, 9> kSensitivity = {"0.5",  "0.75", "1",   "1.25", "1.5",
                                                          "1.75", "2",    "2.5", "3"};
// Parallel to the stored and shown texts, so the three lists must change together. Index 2, the
// default, is "1" in the store, 1 for the input and "1x" on the panel.
constexpr std::array<float, 9> kSensitivityValue = {0.5f, 0.75f, 1, 1.25f, 1.5f, 1.75f, 2, 2.5f, 3};
constexpr std::array<std::string_view, 9> kSensitivityShown = {
    "0.5x", "0.75x", "1x", "1.25x", "1.5x", "1.75x", "2x", "2.5x", "3x"};
constexpr std::array<std::string_view, 2> kOffOn = {"Off", "On"};
constexpr std::array<std::string_view, 2> kSides = {"Right", "Left"};
// The choice names the player's hand, not the stick's side: index 1, "Left-handed", sets
// stickOnRight to true.
constexpr std::array<std::string_view, 2> kSidesShown = {"Right-handed", "Left-handed"};
constexpr std::array<std::string_view, 3> kSizes = {"Small", "Medium", "Large"};
constexpr std::array<float, 3> kSizeScale = {0.75f, 1.0f, 1.35f};

// The interface's language and text size: shown at once, on every panel.
constexpr std::array<std::string_view, 3> kLanguageCodes = {"en", "de", "es"};
constexpr std::array<std::string_view, 3> kLanguageNames = {"English", "Deutsch", "Espa\u00f1ol"};
constexpr std::array<std::string_view, 2> kTextSizes = {"Normal", "Large"};

void ApplyLanguage(int index) {
    const std::string_view code = kLanguageCodes[size_t(index)];
    // ApplyStored runs at each panel start, so a language that is already current is not set
    // again.
    if (ph::game::Running() && ph::TextLocale::Current().language() != code)
        ph::game::SetLanguage(code);
}

int SystemLanguageIndex() {
    const std::string code = ph::TextLocale::SystemLanguage();
    auto it = std::find(kLanguageCodes.begin(), kLanguageCodes.end(), code);
    // The code must match exactly; a device language outside the list gives index 0, English.
    return it == kLanguageCodes.end() ? 0 : int(it - kLanguageCodes.begin());
}

// In the order of ph::GraphicsQuality.
constexpr std::array<std::string_view, 3> kQuality = {"low", "medium", "high"};
constexpr std::array<std::string_view, 3> kQualityShown = {"Low", "Medium", "High"};

// Within a row, stored and shown need the same length, since an index found in one is used in the
// other. The rows only view the arrays above, which therefore have to be static.
const std::array<ControlSettingRow, 9> kControlRows = {{
    {"look_sensitivity", "Sensitivity", kSensitivity, kSensitivityShown, 2, false,
     [](ph::InputState& in, int i) { in.lookSensitivity = kSensitivityValue[size_t(i)]; }},
    {"invert_look", "Invert", kOffOn, kOffOn, 0, true,
     [](ph::InputState& in, int i) { in.invertLook = i == 1; }},
    {"stick_side", "Stick", kSides, kSidesShown, 0, true,
     [](ph::InputState& in, int i) { in.stickOnRight = i == 1; }},
    {"stick_size", "StickSize", kSizes, kSizes, 1, true,
     [](ph::InputState& in, int i) { in.stickScale = kSizeScale[size_t(i)]; }},
    {"vibration", "Vibration", kOffOn, kOffOn, 1, true,
     [](ph::InputState& in, int i) { in.vibration = i == 1; }},
    {"language", "Language", kLanguageCodes, kLanguageNames, 0, true,
     [](ph::InputState&, int i) { ApplyLanguage(i); }, SystemLanguageIndex},
    {"text_size", "TextSize", kTextSizes, kTextSizes, 0, true,
     [](ph::InputState&, int i) {
         ph::TextLocale::Current().SetTextScale(i == 1 ? ph::kLargeTextScale : 1.0f);
     }},
    // The caption band reads this row's choice as each cue plays (Subtitles); nothing to apply.
    {"subtitles", "Subtitles", kOffOn, kOffOn, 1, true, nullptr},
    {kGraphicsQualityKey, "Quality", kQuality, kQualityShown, int(ph::kDefaultGraphicsQuality),
     true, [](ph::InputState&, int i) { ph::SetGraphicsQuality(ph::GraphicsQuality(i)); }},
}};

// The result points into the constant table, so it stays valid for the whole run; an unknown key
// gives null.
const ControlSettingRow* ControlRowOf(std::string_view key) {
    auto it = std::find_if(kControlRows.begin(), kControlRows.end(),
                           [&](auto& r) { return r.key == key; });
    return it == kControlRows.end() ? nullptr : &*it;
}

// Without a clip source the click is skipped and Sounds() is not called, as the clip is read from
// that source.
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
    if (!row) return 0;
    // A device default replaces defaultIndex, so the 0 in the language row is not used while
    // SystemLanguageIndex is set.
    const int fallback = row->systemDefault ? row->systemDefault() : row->defaultIndex;
    if (!ph::game::Running()) return fallback;
    const auto stored = ph::game::Preferences().GetString(key);
    // A missing choice is not written back, so the store still shows that the player has chosen
    // nothing; the graphics quality measurement depends on that.
    if (!stored) return fallback;
    auto it = std::find(row->stored.begin(), row->stored.end(), *stored);
    if (it != row->stored.end()) return int(it - row->stored.begin());
    // Read at every start of the panel and of the run; one line a run for each setting.
    struct Warned {
        std::set<std::string, std::less<>> keys;
    };
    // insert reports true just the first time a key goes in, which limits the warning to one for
    // each key in a run.
    if (ph::game::RunState<Warned>().keys.insert(std::string(key)).second) {
        ph::Log::Warning("Setting " + std::string(key) + " \"" + *stored +
                         "\" is not known; using " + std::string(row->stored[size_t(fallback)]));
    }
    // The unknown text stays in the store until a Step on this row overwrites it.
    return fallback;
}

void ControlSettings::ApplyStored() {
    if (!ph::game::Running()) return;
    // Every row is read, also those with nothing to apply, so a damaged value is reported at
    // the start of the run.
    for (const ControlSettingRow& row : kControlRows) {
        const int index = StoredIndex(row.key);
        if (row.apply) row.apply(ph::game::PlayerInput(), index);
    }
}

void ControlSettings::Start() {
    ApplyStored();
    Show();
}

// Steps from the stored choice, not from the text on the panel. An unknown key is logged and makes
// no click.
void ControlSettings::Step(std::string key, int direction) {
    const ControlSettingRow* row = ControlRowOf(key);
    if (!row) {
        ph::Log::Warning("ControlSettings.Step: no setting \"" + key + "\"");
        return;
    }
    ControlClick();
    const int n = int(row->stored.size());
    // A direction of 0 counts as a step up.
    int index = StoredIndex(key) + (direction < 0 ? -1 : 1);
    // Adding n keeps the left side of % from going negative: stepping down from language 0 gives
    // (-1 + 3) % 3 = 2. Sensitivity is clamped instead, so a step up from 8 stays at 8.
    index = row->wraps ? (index + n) % n : std::clamp(index, 0, n - 1);
    if (ph::game::Running()) {
        // Must come before Show, which would otherwise display the previous choice.
        ph::game::Preferences().SetString(key, row->stored[size_t(index)]);
        if (row->apply) row->apply(ph::game::PlayerInput(), index);
    }
    ph::Log::Info("Setting " + key + ": " + std::string(row->stored[size_t(index)]));
    Show();
}

// Rows that are not found under this object are passed over, so the run-long copy of the component
// can call this without having a panel.
void ControlSettings::Show() {
    for (const ControlSettingRow& row : kControlRows) {
        // A stepped row shows its value between its buttons, a toggle on itself.
        ph::GameObject* value = gameObject()->Find(std::string(row.row) + "/Value");
        if (!value) value = gameObject()->Find(std::string(row.row) + "/ToggleBtn/Label");
        if (auto* text = value ? value->GetComponent<ph::Text>() : nullptr)
            text->text = std::string(row.shown[size_t(StoredIndex(row.key))]);
    }
}
