// SystemsNavigation.cpp -- the navigation system of a game run.
#include "HostSystems.h"

namespace app {

void AddNavigationSystem(ph::Engine&, const AppOptions&) {}

}  // namespace app
