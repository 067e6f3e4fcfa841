// CommandsPlayer.cpp -- script commands that move and turn the player.
#include "HostSystems.h"

namespace app {

void AddPlayerCommands(ScriptRunner&, GameHost&) {}

}  // namespace app
