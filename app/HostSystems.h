// HostSystems.h -- the platform systems a game run adds to its engine, and the script commands
// they bring. Each area defines its pair in its own file.
#pragma once

#include "AppOptions.h"

namespace ph {
class Engine;
}

namespace app {

class GameHost;
class ScriptRunner;

void AddAudioSystem(ph::Engine& engine, const AppOptions& options);
void AddPhysicsSystem(ph::Engine& engine, const AppOptions& options);
void AddNavigationSystem(ph::Engine& engine, const AppOptions& options);
void AddAdSystems(ph::Engine& engine, const AppOptions& options);
// Window, renderer and input (windowed runs); headless runs get the input mapping only.
void AddPresentationSystems(ph::Engine& engine, const AppOptions& options);

void AddPlayerCommands(ScriptRunner& runner, GameHost& host);  // move-to, look-at, key
void AddScreenCommands(ScriptRunner& runner, GameHost& host);  // tap, screenshot
void AddAdCommands(ScriptRunner& runner, GameHost& host);      // ad, analytics

}  // namespace app
