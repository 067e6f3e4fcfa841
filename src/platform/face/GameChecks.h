// GameChecks.h -- the engine's face to the game's content checks (run by --check-content and
// the tests, never by a run loading a scene): the content store and its validators, scenes as
// loaded data, and the navigation meshes a route check walks. Game code may include this and
// Game.h, nothing else of the platform (scripts/check-layers).
#pragma once

#include "platform/content/Content.h"
#include "platform/core/Scene.h"
#include "platform/face/Game.h"
#include "platform/nav/NavigationSystem.h"
