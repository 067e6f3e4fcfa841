// SystemsPhysics.cpp -- the physics system of a game run.
#include "HostSystems.h"

namespace app {

void AddPhysicsSystem(ph::Engine&, const AppOptions&) {}

}  // namespace app
