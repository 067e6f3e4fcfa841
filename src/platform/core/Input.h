// Input.h -- the player's input for this frame, as components read it.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Math.h"

namespace ph {

// What the front ends (window events, touch controls, gamepad) and the script commands (`key`)
// feed in, and what movement and look components read. Keys are named in lower case ("w",
// "escape", "space", "left shift", "f3"). Held keys stay held until released; "down" and "up"
// are true only in the frame they happened. Axes are -1..1; look deltas are in degrees.
class InputState {
public:
    void SetKey(std::string_view name, bool down);
    bool Key(std::string_view name) const;      // held
    bool KeyDown(std::string_view name) const;  // pressed this frame
    bool KeyUp(std::string_view name) const;    // released this frame
    void ReleaseAll();

    // Movement from sticks and touch controls, added to what keys give (clamped to length 1).
    Vec2 moveAxis{0, 0};     // x: right, y: forward
    Vec2 lookDegrees{0, 0};  // this frame's turn: x yaw (right), y pitch (up)

    // The player's control choices, set by the game's settings and read by the consumers: the
    // look components scale (and may flip) the turn, the touch kit swaps its halves, and
    // vibration pulses are dropped while `vibration` is off.
    float lookSensitivity = 1;  // multiplies every look turn
    bool invertLook = false;    // up on the device turns the view down
    bool stickOnRight = false;  // the touch stick takes the right half, the look drag the left
    float stickScale = 1;       // the touch stick's size (its reach and its drawing)
    bool vibration = true;

    // Movement wish of this frame: WASD / arrows plus moveAxis, length at most 1.
    Vec2 Move() const;
    // Clears what lasts one frame (down/up, look deltas); held keys and moveAxis stay.
    void EndFrame();

private:
    struct KeyState {
        std::string name;
        bool held, down, up;
    };
    KeyState* Find(std::string_view name);
    const KeyState* Find(std::string_view name) const;
    std::vector<KeyState> m_keys;
};

// Static access to the current engine's input, for components.
class Input {
public:
    static bool GetKey(std::string_view name);
    static bool GetKeyDown(std::string_view name);
    static bool GetKeyUp(std::string_view name);
    static Vec2 Move();
    static Vec2 Look();
};

}  // namespace ph
