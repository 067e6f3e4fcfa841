// FirstHints.cpp -- the hint table, when a hint shows, and what it leaves in the store.
#include "level/FirstHints.h"

#include <algorithm>
#include <array>

#include "level/GamePlayHandler.h"
#include "level/UIManager.h"
#include "platform/face/Game.h"
#include "services/SoundManager.h"
#include "shell/GameManager.h"

namespace {

constexpr const char* kSeen = "Seen";
constexpr float kReferenceWidth = 1280;

// In the order they are taught. The tool hint waits until a tool is on offer; its spot is the
// context button's place (ToolDock).
constexpr std::array<FirstHint, FirstHints::kCount> kHints = {{
    {"hint_walk", "Drag here to walk", {330, 420}, {180, 560}, 220, true, false},
    {"hint_look", "Drag here to look around", {900, 270}, {900, 440}, 240, true, false},
    {"hint_aim", "Aim at a prop that glints", {640, 250}, {640, 360}, 110, false, false},
    {"hint_tool", "Tap the tool to use it", {830, 560}, {1155, 620}, 180, false, true},
}};

// Whether this run reads the store for hints (a real run) or plays as one who has seen them.
struct HintRun {
    bool useStore = true;
};

void Place(ph::GameObject* go, ph::Vec2 at, float size = 0) {
    auto* rect = go ? go->GetComponent<ph::RectTransform>() : nullptr;
    if (!rect) return;
    rect->anchorMin = rect->anchorMax = ph::Vec2(0);
    rect->anchoredPosition = at;
    if (size > 0) rect->sizeDelta = ph::Vec2(size);
}

void SetShown(const ph::Ref<ph::GameObject>& ref, bool on) {
    if (ph::GameObject* go = ref.Get(); go && go->activeSelf() != on) go->SetActive(on);
}

// A tool button of the HUD is on offer (shown, and not shrunk away: the songs button waits at
// scale 0 until its prank grows it in).
bool ToolOnOffer() {
    UIManager* ui = UIManager::instance.Get();
    if (!ui) return false;
    for (auto field : {&UIManager::HandBtn, &UIManager::PlierBtn, &UIManager::CallBtn,
                       &UIManager::BirdNoiseBtn, &UIManager::PlaySongsBtn})
        if (ph::Button* b = (ui->*field).Get();
            b && b->gameObject()->activeInHierarchy() && b->gameObject()->localScale().x > 0.01f)
            return true;
    return false;
}

}  // namespace

void FirstHints::Describe(ph::TypeBuilder<FirstHints>& t) {
    t.Field("Catcher", &FirstHints::Catcher);
    t.Field("Spot", &FirstHints::Spot);
    t.Field("Bubble", &FirstHints::Bubble);
    t.Field("Text", &FirstHints::Text);
    t.Field("SkipControl", &FirstHints::SkipControl);
    t.Operation("NextBtn", &FirstHints::NextBtn);
    t.Operation("SkipBtn", &FirstHints::SkipBtn);
    t.Property<std::string>("showing", [](FirstHints& h) { return std::string(h.showing()); });
    t.Property<bool>("holding", [](FirstHints&) { return Holding(); });
}

std::span<const FirstHint> FirstHints::Hints() {
    return kHints;
}

void FirstHints::UseStore(bool on) {
    ph::game::RunState<HintRun>().useStore = on;
}

bool FirstHints::Seen(std::string_view key) {
    if (!ph::game::Running() || !ph::game::RunState<HintRun>().useStore) return true;
    return ph::game::Preferences().GetString(key).value_or("") == kSeen;
}

bool FirstHints::Holding() {
    FirstHints* hints = instance.Get();
    return hints && hints->m_showing;
}

void FirstHints::Awake() {
    instance = this;
}

void FirstHints::Start() {
    for (size_t i = 0; i < kHints.size(); ++i) m_seen[i] = Seen(kHints[i].key);
    Show(nullptr);
}

bool FirstHints::Teaches() const {
    GameManager* gm = GameManager::instance.Get();
    GamePlayHandler* g = GamePlayHandler::instance.Get();
    UIManager* ui = UIManager::instance.Get();
    if (!gm || !g || !ui || gm->LevelSelected != 0 || std::string_view(ui->result()) != "open")
        return false;
    // In play: the player's HUD is up (not the opening shot, a panel or the pause).
    for (ph::GameObject* p = gameObject(); p; p = p->Parent())
        if (auto* canvas = p->GetComponent<ph::Canvas>()) return canvas->enabled();
    return false;
}

void FirstHints::Update(float) {
    UIManager* ui = UIManager::instance.Get();
    if (m_showing && ui && std::string_view(ui->result()) != "open") {
        Show(nullptr);  // the run ended under the hint: it counts as not seen
        return;
    }
    if (m_showing) {
        // The tool hint goes once its tool has been used (or is no longer offered).
        if (m_showing->needsTool && !ToolOnOffer()) Done(*m_showing);
        return;
    }
    if (!Teaches()) return;
    const bool tool = ToolOnOffer();
    for (size_t i = 0; i < kHints.size(); ++i) {
        const FirstHint& hint = kHints[i];
        if (m_seen[i]) continue;
        if (hint.needsTool && !tool) return;  // taught in order: wait for a tool
        Show(&hint);
        return;
    }
}

void FirstHints::Show(const FirstHint* hint) {
    m_showing = hint;
    SetShown(Catcher, hint != nullptr);
    SetShown(Spot, hint != nullptr);
    SetShown(Bubble, hint != nullptr);
    SetShown(SkipControl, hint != nullptr);
    if (!hint) return;
    ph::Log::Info(std::string("Hint shown: ") + std::string(hint->key));
    // Left-handed play has the stick on the right: the walk and look hints change sides.
    const bool mirror =
        hint->mirrors && ph::game::Running() && ph::game::PlayerInput().stickOnRight;
    auto side = [mirror](ph::Vec2 at) {
        return mirror ? ph::Vec2(kReferenceWidth - at.x, at.y) : at;
    };
    Place(Spot.Get(), side(hint->spot), hint->spotSize);
    // The bubble stays whole on the reference screen, however wide its text made it.
    ph::Vec2 bubble = side(hint->bubble);
    if (auto* rect = Bubble.Get() ? Bubble.Get()->GetComponent<ph::RectTransform>() : nullptr) {
        const float half = rect->sizeDelta.x / 2 + 12;
        bubble.x = std::clamp(bubble.x, half, kReferenceWidth - half);
    }
    Place(Bubble.Get(), bubble);
    if (ph::Text* text = Text.Get()) text->text = std::string(hint->text);
}

void FirstHints::Done(const FirstHint& hint) {
    m_seen[size_t(&hint - kHints.data())] = true;
    if (ph::game::Running() && ph::game::RunState<HintRun>().useStore)
        ph::game::Preferences().SetString(hint.key, kSeen);
    ph::Log::Info(std::string("Hint done: ") + std::string(hint.key));
    Show(nullptr);
}

void FirstHints::NextBtn() {
    if (!m_showing) return;
    PlayClick();
    Done(*m_showing);
}

void FirstHints::SkipBtn() {
    PlayClick();
    if (ph::game::Running() && ph::game::RunState<HintRun>().useStore)
        for (const FirstHint& hint : kHints) ph::game::Preferences().SetString(hint.key, kSeen);
    m_seen.fill(true);
    ph::Log::Info("Hints skipped");
    Show(nullptr);
}
