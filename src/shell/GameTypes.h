// GameTypes.h -- registers every component and record type of the game, and its content checks.
#pragma once

namespace ph {
class Content;
}

// Makes every game type known by name (content files, scripts). Call once at start-up, before
// any content is read, after the host's ph::RegisterEngineTypes (the engine's own types).
void RegisterGameTypes();
// Adds the game's own content checks (references a scene must give, catalogue invariants).
// They belong to --check-content and the tests: a run of the game loads its scenes without them.
void AddGameContentChecks(ph::Content& content);
