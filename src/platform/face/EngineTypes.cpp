// EngineTypes.cpp -- every module's reflected types and content checks, gathered in one place.
#include "platform/face/EngineTypes.h"

#include "platform/anim/AnimationSystem.h"
#include "platform/audio/AudioSystem.h"
#include "platform/graphics/MeshRenderer.h"
#include "platform/nav/NavigationSystem.h"
#include "platform/physics/PhysicsSystem.h"
#include "platform/present/PresentTypes.h"
#include "platform/ui/UiTypes.h"

namespace ph {

// Spreads one start-up call over the type registration of each engine module, and hands the
// content store to the media checks, so the host needs to know none of the modules itself.
void RegisterEngineTypes() {
    RegisterUiTypes();
    AudioSystem::RegisterTypes();
    RegisterGraphicsTypes();
    PhysicsSystem::RegisterTypes();
    RegisterPresentTypes();
    NavigationSystem::RegisterTypes();
    AnimationSystem::RegisterTypes();
}

void AddEngineContentChecks(Content& content) {
    AddMediaContentChecks(content);
}

}  // namespace ph
