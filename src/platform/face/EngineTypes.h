// EngineTypes.h -- the engine's own component and record types, and its own content checks, for
// the host (app, tools, tests) to make known before content is read; the game registers only its
// own types.
#pragma once

namespace ph {

class Content;

// Makes every engine component and record type known by name (user interface, graphics, audio,
// physics, presentation, navigation, animation). Call once at start-up, before any content is
// read; calling it again changes nothing.
void RegisterEngineTypes();
// Adds the engine's own content checks (every model, texture and picture a scene names must
// exist and decode).
void AddEngineContentChecks(Content& content);

}  // namespace ph
