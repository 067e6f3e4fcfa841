// SystemsPresentation.cpp -- window, renderer and input of a game run, and the screen commands.
#include "HostSystems.h"

namespace app {

void AddPresentationSystems(ph::Engine&, const AppOptions&) {}
void AddScreenCommands(ScriptRunner&, GameHost&) {}

}  // namespace app
