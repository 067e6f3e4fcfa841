// Haptics.h -- short vibration pulses (a catch, a finished prank) on devices that can vibrate.
#pragma once

#include <functional>

namespace ph {

class InputState;

// The window installs the motor it has (controller rumble on desktop, the browser's vibration
// call in the browser build); without one a pulse is only counted. Pulses are dropped while the
// player turned vibration off (`InputState::vibration`).
class Haptics {
public:
    using Motor = std::function<void(int milliseconds)>;
    static void SetMotor(Motor motor);
    // Sends one pulse; false when vibration is off.
    static bool Pulse(const InputState& input, int milliseconds);
    // Pulses sent (with or without a motor) since the start of the run, for tests.
    static int Sent();
};

}  // namespace ph
