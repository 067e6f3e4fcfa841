// FirstHints.h -- the first level of each mode teaches the controls: drag here to walk, drag
// there to look, aim at the glint, tap the tool. Each hint shows once, and is kept as seen in the
// preference store; a tap goes on to the next, Skip (or the back key) ends them all.
#pragma once

#include <array>
#include <span>
#include <string_view>

#include "platform/face/Game.h"

// One hint: its preference key (written "Seen" once the player has gone past it), its words,
// where its bubble stands and the spot it rings (reference pixels, origin top left), and
// whether it waits for a tool to be on offer.
struct FirstHint {
    std::string_view key;
    std::string_view text;
    ph::Vec2 bubble;
    ph::Vec2 spot;
    float spotSize;
    bool mirrors;    // follows the stick to the other side for left-handed play
    bool needsTool;  // shown once a tool button is on offer
};

// Sits on the HUD's "Hints" object (children: "Catcher", a full-screen dim button that goes on;
// "Spot", the ring; "Bubble" with its text; "SkipBtn"). While a hint waits for the player the
// level countdown holds (TimeHandler asks Holding()).
class FirstHints : public ph::Component {
public:
    static inline ph::Ref<FirstHints> instance;

    ph::Ref<ph::GameObject> Catcher;
    ph::Ref<ph::GameObject> Spot;
    ph::Ref<ph::GameObject> Bubble;
    ph::Ref<ph::Text> Text;
    ph::Ref<ph::GameObject> SkipControl;

    void Awake() override;
    void Start() override;
    void Update(float dt) override;

    // The controls: the current hint is done; or every hint is.
    void NextBtn();
    void SkipBtn();

    static constexpr size_t kCount = 4;
    static std::span<const FirstHint> Hints();
    // Whether a hint is on screen waiting for the player (the countdown holds meanwhile).
    static bool Holding();
    // Whether the hint of `key` counts as seen in this run (stored, or the run plays as one
    // who has seen them all).
    static bool Seen(std::string_view key);
    // Scripted and test runs play as a player who has seen every hint unless they ask for them:
    // true makes Seen read the store as a real run does.
    static void UseStore(bool on);

    // The key of the hint on screen, or "" when none is.
    std::string_view showing() const { return m_showing ? m_showing->key : std::string_view(); }
    static void Describe(ph::TypeBuilder<FirstHints>& t);

private:
    bool Teaches() const;  // the first level of a mode, in play, nothing else on screen
    void Show(const FirstHint* hint);
    void Done(const FirstHint& hint);
    const FirstHint* m_showing = nullptr;
    std::array<bool, kCount> m_seen{};  // read from the store as the level starts, kept as they go
};
