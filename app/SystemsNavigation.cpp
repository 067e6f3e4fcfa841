// SystemsNavigation.cpp -- the navigation and animation systems of a game run.
#include <memory>

#include "HostSystems.h"
#include "characters/CharacterNavigation.h"
#include "platform/anim/AnimationSystem.h"
#include "platform/nav/NavigationSystem.h"

namespace app {

// Navigation first: the animators pose characters where the agents left them this frame.
void AddNavigationSystem(ph::Engine& engine, const AppOptions&) {
    engine.AddSystem(std::make_unique<ph::NavigationSystem>(GameNavigationSettings()));
    engine.AddSystem(std::make_unique<ph::AnimationSystem>());
}

}  // namespace app
