// AdsManager.cpp -- how the ad adapters find the run's ad networks.
#include "services/AdsManager.h"

#include "platform/ads/AdSystem.h"
#include "platform/core/Engine.h"

ph::AdNetworks* AdsManager::Networks() {
    ph::Engine* engine = ph::Engine::Current();
    ph::AdSystem* ads = engine ? engine->GetSystem<ph::AdSystem>() : nullptr;
    return ads ? &ads->networks() : nullptr;
}
