// GameTypes.cpp -- every reflected type of the game and every content check, gathered by area.
#include "shell/GameTypes.h"

#include "platform/audio/AudioSystem.h"
#include "platform/graphics/MeshRenderer.h"
#include "platform/physics/PhysicsSystem.h"
#include "platform/content/Content.h"
#include "platform/present/PresentTypes.h"
#include "platform/ui/UiTypes.h"

// Each area lists its own types and checks in its own file.
void RegisterShellTypes();
void RegisterLevelTypes();
void RegisterCharacterTypes();
void RegisterServiceTypes();
void AddShellContentChecks(ph::Content& content);
void AddLevelContentChecks(ph::Content& content);
void AddCharacterContentChecks(ph::Content& content);

void RegisterGameTypes() {
    ph::RegisterUiTypes();
    ph::AudioSystem::RegisterTypes();
    ph::RegisterGraphicsTypes();
    ph::PhysicsSystem::RegisterTypes();
    ph::RegisterPresentTypes();
    RegisterShellTypes();
    RegisterLevelTypes();
    RegisterCharacterTypes();
    RegisterServiceTypes();
}

void AddGameContentChecks(ph::Content& content) {
    ph::AddMediaContentChecks(content);
    AddShellContentChecks(content);
    AddLevelContentChecks(content);
    AddCharacterContentChecks(content);
}
