// Time.cpp -- static clock access for components.
#include "platform/core/Time.h"

#include "platform/core/Engine.h"

namespace ph {

// Forwards each call to the engine that Engine::Get returns and keeps no state, so reads see that
// engine's clock as it stands, and a new time scale goes through the engine.
float Time::deltaTime() {
    return Engine::Get().clock().deltaTime;
}
float Time::unscaledDeltaTime() {
    return Engine::Get().clock().unscaledDeltaTime;
}
double Time::time() {
    return Engine::Get().clock().time;
}
double Time::unscaledTime() {
    return Engine::Get().clock().unscaledTime;
}
float Time::timeScale() {
    return Engine::Get().clock().timeScale;
}
void Time::SetTimeScale(float scale) {
    Engine::Get().SetTimeScale(scale);
}
uint64_t Time::frameCount() {
    return Engine::Get().clock().frameCount;
}

}  // namespace ph
