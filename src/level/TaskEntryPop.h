// TaskEntryPop.h -- the moment a task-list entry is ticked off: the entry pops (a short swell of
// its scale), its label flashes gold, and a tick mark springs in at its right end.
#pragma once

#include "platform/face/Game.h"

// Sits on a task-list entry. The level controller greys the entry as the task is done and calls
// Play; the pop runs on game time and leaves the entry at its own scale with the label in its own
// colour and the tick shown.
class TaskEntryPop : public ph::Component {
public:
    ph::Ref<ph::Text> Label;       // the entry's text; flashes gold during the pop
    ph::Ref<ph::GameObject> Tick;  // the tick mark, inactive until the task is done
    // Optional: the state mark at the left, told apart by shape as well as colour: an arrow on
    // the current task, an open circle on a later one, none once done (the tick shows then).
    ph::Ref<ph::Text> Mark;
    float Seconds = 0.45f;  // length of the pop
    float Swell = 0.08f;    // how far the entry grows at the height of the pop

    void Start() override;
    void Update(float dt) override;
    void Play();
    // The mark of this entry (its place among its siblings) for the level's current task.
    void ShowState(int currentTask);

    bool playing() const { return m_playing; }

    static void Describe(ph::TypeBuilder<TaskEntryPop>& t);

private:
    void Apply(float k);  // k: 0 (start) .. 1 (end) of the pop
    bool m_playing = false;
    float m_elapsed = 0;
    ph::Vec3 m_scale{1};
    ph::Color m_labelColor = ph::Color::White();
    int m_shownState = -1;
};
