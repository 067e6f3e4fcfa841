// SystemsAudio.cpp -- the audio system of a game run.
#include <cstdlib>
#include <memory>

#include "HostSystems.h"
#include "platform/audio/AudioSystem.h"

namespace app {

void AddAudioSystem(ph::Engine& engine, const AppOptions& options) {
    // Headless runs mix on SDL's dummy driver: sound behaves the same, nothing is heard.
    if (options.headless) ::setenv("SDL_AUDIODRIVER", "dummy", 0);
    engine.AddSystem(std::make_unique<ph::AudioSystem>());
}

}  // namespace app
