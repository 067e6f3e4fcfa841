// SystemsAds.cpp -- the ad networks and the analytics client of a game run, and their commands.
#include "HostSystems.h"

namespace app {

void AddAdSystems(ph::Engine&, const AppOptions&) {}
void AddAdCommands(ScriptRunner&, GameHost&) {}

}  // namespace app
