// TaskEntryPop.cpp -- the tick-off pop of a task-list entry.
#include "level/TaskEntryPop.h"

#include <algorithm>
#include <cmath>

#include "level/GamePlayHandler.h"

namespace {

// Plays the tick-off pop of one task-list entry and keeps its state mark current. Play records the
// label's colour, shows the tick and starts the clock; Update advances it and hands Apply a
// progress from 0 to 1, from which Apply works out scale, colour and tick size afresh. Separately,
// Update passes the level's task number to ShowState each frame, whether or not a pop is running.
constexpr float kPi = 3.14159265f;
constexpr ph::Color kFlash{1.0f, 0.82f, 0.4f, 1.0f};

ph::Color Mix(const ph::Color& a, const ph::Color& b, float t) {
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t,
            a.a + (b.a - a.a) * t};
}

}  // namespace

void TaskEntryPop::Describe(ph::TypeBuilder<TaskEntryPop>& t) {
    t.Field("Label", &TaskEntryPop::Label);
    t.Field("Tick", &TaskEntryPop::Tick);
    t.Field("Seconds", &TaskEntryPop::Seconds);
    t.Field("Swell", &TaskEntryPop::Swell);
    t.Field("Mark", &TaskEntryPop::Mark);
    t.Property<bool>("playing", [](TaskEntryPop& p) { return p.m_playing; });
}

void TaskEntryPop::Start() {
    m_scale = gameObject()->localScale();
    if (ph::Text* label = Label.Get()) m_labelColor = label->color;
}

void TaskEntryPop::Play() {
    // A repeat during a pop is ignored; otherwise the half-flashed colour would be recorded as the
    // label's own.
    if (m_playing) return;
    // Read again here, so the pop ends on the colour the label has now, not the one Start saw.
    if (ph::Text* label = Label.Get()) m_labelColor = label->color;
    if (ph::GameObject* tick = Tick.Get()) tick->SetActive(true);
    m_playing = true;
    m_elapsed = 0;
    Apply(0);
}

void TaskEntryPop::ShowState(int currentTask) {
    ph::Text* mark = Mark.Get();
    ph::GameObject* list = gameObject()->Parent();
    if (!mark || !list) return;
    int index = 0;  // this entry's place in the list
    while (size_t(index) < list->ChildCount() && list->GetChild(size_t(index)) != gameObject())
        ++index;
    // With currentTask 2, entries 0 and 1 are done, 2 is current and 3 onward are later.
    const int state = index < currentTask ? 0 : index == currentTask ? 1 : 2;
    // m_shownState begins at -1, so the first call writes the mark and later ones only on a
    // change.
    if (state == m_shownState) return;
    m_shownState = state;
    struct Look {
        const char* glyph;
        ph::Color colour;
    };
    static const Look kLooks[] = {
        {"", ph::Color::White()},                        // done: the tick at the right
        {"\u25b6", ph::Color{1.0f, 0.82f, 0.4f, 1.0f}},  // current: an arrow
        {"\u25cb", ph::Color{1, 1, 1, 0.8f}},            // later: an open circle
    };
    mark->text = kLooks[state].glyph;
    mark->color = kLooks[state].colour;
}

void TaskEntryPop::Update(float dt) {
    if (GamePlayHandler* g = GamePlayHandler::instance.Get()) ShowState(g->TaskNO);
    if (!m_playing) return;
    m_elapsed += dt;
    // A length of zero or less ends the pop on this update and avoids the division.
    float k = Seconds > 0 ? std::min(1.0f, m_elapsed / Seconds) : 1.0f;
    Apply(k);
    if (k >= 1) m_playing = false;
}

void TaskEntryPop::Apply(float k) {
    const float bump = k >= 1 ? 0.0f : std::sin(kPi * k);  // 0 -> 1 -> 0 over the pop
    // Always scaled from m_scale, so nothing accumulates: at k 0.5 with Swell 0.08 the entry is at
    // 1.08 times its size.
    gameObject()->SetLocalScale(m_scale * (1.0f + Swell * bump));
    if (ph::Text* label = Label.Get())
        label->color = k >= 1 ? m_labelColor : Mix(m_labelColor, kFlash, bump);
    // The tick springs past its size and settles at 1.
    if (ph::GameObject* tick = Tick.Get())
        tick->SetLocalScale(ph::Vec3(k >= 1 ? 1.0f : k + 0.4f * std::sin(kPi * k)));
}
