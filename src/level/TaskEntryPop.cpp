// TaskEntryPop.cpp -- the tick-off pop of a task-list entry.
#include "level/TaskEntryPop.h"

#include <algorithm>
#include <cmath>

namespace {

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
    t.Property<bool>("playing", [](TaskEntryPop& p) { return p.m_playing; });
}

void TaskEntryPop::Start() {
    m_scale = gameObject()->localScale();
    if (ph::Text* label = Label.Get()) m_labelColor = label->color;
}

void TaskEntryPop::Play() {
    if (m_playing) return;
    if (ph::Text* label = Label.Get()) m_labelColor = label->color;
    if (ph::GameObject* tick = Tick.Get()) tick->SetActive(true);
    m_playing = true;
    m_elapsed = 0;
    Apply(0);
}

void TaskEntryPop::Update(float dt) {
    if (!m_playing) return;
    m_elapsed += dt;
    float k = Seconds > 0 ? std::min(1.0f, m_elapsed / Seconds) : 1.0f;
    Apply(k);
    if (k >= 1) m_playing = false;
}

void TaskEntryPop::Apply(float k) {
    const float bump = k >= 1 ? 0.0f : std::sin(kPi * k);  // 0 -> 1 -> 0 over the pop
    gameObject()->SetLocalScale(m_scale * (1.0f + Swell * bump));
    if (ph::Text* label = Label.Get())
        label->color = k >= 1 ? m_labelColor : Mix(m_labelColor, kFlash, bump);
    // The tick springs past its size and settles at 1.
    if (ph::GameObject* tick = Tick.Get())
        tick->SetLocalScale(ph::Vec3(k >= 1 ? 1.0f : k + 0.4f * std::sin(kPi * k)));
}
