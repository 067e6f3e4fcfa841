// Haptics.cpp -- the installed motor and the pulse count.
#include "platform/core/Haptics.h"

#include "platform/core/Input.h"

namespace ph {

namespace {
// Holds one motor and one pulse counter for the whole program. Pulse counts before it calls the
// motor, and neither happens when vibration is off or the duration is not positive.
Haptics::Motor& InstalledMotor() {
    static Haptics::Motor motor;
    return motor;
}
int g_sent = 0;
}  // namespace

void Haptics::SetMotor(Motor motor) {
    InstalledMotor() = std::move(motor);
}

bool Haptics::Pulse(const InputState& input, int milliseconds) {
    if (!input.vibration || milliseconds <= 0) return false;
    ++g_sent;
    if (const Motor& motor = InstalledMotor()) motor(milliseconds);
    return true;
}

int Haptics::Sent() {
    return g_sent;
}

}  // namespace ph
