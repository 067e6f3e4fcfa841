// Arrows.cpp -- the highlight motion table.
#include "level/Arrows.h"

#include "platform/face/Game.h"

namespace {

// Looks for the object's own name in a table as it starts and gives it an endless back-and-forth
// tween, a turn or a vertical move. An object whose name is not in the table, letter for letter,
// stays still.
struct Motion {
    const char* name;
    bool turn;  // true: turn by `amount` degrees; false: move local y to amount.y
    ph::Vec3 amount;
    float seconds;  // one pass
};

constexpr Motion kMotions[] = {
    {"Salt", true, {-90, 0, 360}, 10},       {"usb", true, {360, 90, -30}, 10},
    {"plier", true, {-30, 0, 360}, 10},      {"phone", true, {0, 360, 0}, 8},
    {"glass", true, {0, 360, 0}, 10},        {"matchbox", true, {90, 0, 360}, 10},
    {"M0L0-arrow", false, {0, 4.01f, 0}, 1},
};

}  // namespace

void Arrows::Describe(ph::TypeBuilder<Arrows>&) {}

void Arrows::Start() {
    ph::GameObject* go = gameObject();
    for (const Motion& m : kMotions) {
        if (go->name != m.name) continue;
        // Yoyo plays each pass backwards after the forward one, so "phone" is back at its first
        // angle after 2 * 8 = 16 seconds.
        if (m.turn)
            ph::Tween::RotateLocalAdd(*go, m.amount, m.seconds).SetLoops(-1, ph::LoopMode::Yoyo);
        else
            ph::Tween::MoveLocalAxis(*go, 1, m.amount.y, m.seconds)
                .SetLoops(-1, ph::LoopMode::Yoyo);
        return;
    }
}
