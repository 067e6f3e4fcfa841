// SystemsPhysics.cpp -- the physics system of a game run.
#include <memory>

#include "HostSystems.h"
#include "platform/physics/PhysicsSystem.h"

namespace app {

void AddPhysicsSystem(ph::Engine& engine, const AppOptions&) {
    engine.AddSystem(std::make_unique<ph::PhysicsSystem>());
}

}  // namespace app
