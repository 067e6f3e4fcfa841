// AdsManager.cpp -- how the ad adapters find the run's ad networks.
#include "services/AdsManager.h"

#include "platform/face/Game.h"

ph::AdNetworks* AdsManager::Networks() {
    return ph::game::Ads();
}
