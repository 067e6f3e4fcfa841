// GameTypes.cpp -- every reflected type of the game and every content check, gathered by area.
#include "shell/GameTypes.h"

#include "platform/face/GameChecks.h"

// Each area lists its own types and checks in its own file.
void RegisterShellTypes();
void RegisterLevelTypes();
void RegisterCharacterTypes();
void RegisterServiceTypes();
void AddShellContentChecks(ph::Content& content);
void AddLevelContentChecks(ph::Content& content);
void AddCharacterContentChecks(ph::Content& content);

void RegisterGameTypes() {
    RegisterShellTypes();
    RegisterLevelTypes();
    RegisterCharacterTypes();
    RegisterServiceTypes();
}

void AddGameContentChecks(ph::Content& content) {
    AddShellContentChecks(content);
    AddLevelContentChecks(content);
    AddCharacterContentChecks(content);
}
