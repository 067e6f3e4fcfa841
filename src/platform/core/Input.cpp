// Input.cpp -- key states and the movement wish.
#include "platform/core/Input.h"

#include <algorithm>

#include "platform/core/Engine.h"

namespace ph {

// Keeps a list of named keys, each with held, down and up flags, and adds an entry when a key is
// first reported. SetKey records the changes, and components read them through the Input
// functions, which forward to the current engine's state. EndFrame clears the one-frame flags, so
// it must come after the frame's readers.
InputState::KeyState* InputState::Find(std::string_view name) {
    for (auto& k : m_keys)
        if (k.name == name) return &k;
    return nullptr;
}

const InputState::KeyState* InputState::Find(std::string_view name) const {
    for (const auto& k : m_keys)
        if (k.name == name) return &k;
    return nullptr;
}

void InputState::SetKey(std::string_view name, bool down) {
    KeyState* k = Find(name);
    if (!k) {
        m_keys.push_back(KeyState{std::string(name), false, false, false});
        k = &m_keys.back();
    }
    // Only a change of state sets a flag, so repeated key-down reports give one press. A press and
    // release within one frame leaves both down and up set, with held false.
    if (down && !k->held) k->down = true;
    if (!down && k->held) k->up = true;
    k->held = down;
}

bool InputState::Key(std::string_view name) const {
    const KeyState* k = Find(name);
    return k && k->held;
}

bool InputState::KeyDown(std::string_view name) const {
    const KeyState* k = Find(name);
    return k && k->down;
}

bool InputState::KeyUp(std::string_view name) const {
    const KeyState* k = Find(name);
    return k && k->up;
}

void InputState::ReleaseAll() {
    // Each name is already in the list, so SetKey adds nothing to m_keys while this loop walks it.
    for (auto& k : m_keys) SetKey(k.name, false);
    moveAxis = Vec2(0);
}

Vec2 InputState::Move() const {
    Vec2 m = moveAxis;
    if (Key("w") || Key("up")) m.y += 1;
    if (Key("s") || Key("down")) m.y -= 1;
    if (Key("d") || Key("right")) m.x += 1;
    if (Key("a") || Key("left")) m.x -= 1;
    float len = glm::length(m);
    // W and D together give (1, 1), about 1.41 long, which becomes about (0.71, 0.71). A
    // half-tilted stick keeps its 0.5, and a zero wish is not divided.
    return len > 1 ? m / len : m;
}

void InputState::EndFrame() {
    for (auto& k : m_keys) k.down = k.up = false;
    lookDegrees = Vec2(0);
}

bool Input::GetKey(std::string_view name) {
    return Engine::Get().input().Key(name);
}
bool Input::GetKeyDown(std::string_view name) {
    return Engine::Get().input().KeyDown(name);
}
bool Input::GetKeyUp(std::string_view name) {
    return Engine::Get().input().KeyUp(name);
}
Vec2 Input::Move() {
    return Engine::Get().input().Move();
}
Vec2 Input::Look() {
    return Engine::Get().input().lookDegrees;
}

}  // namespace ph
