// ServiceTypes.cpp -- the services' reflected types (sound, ads, analytics).
#include "platform/face/Game.h"
#include "services/AdmobMonetization.h"
#include "services/AudioClipsSource.h"
#include "services/AudioManager.h"
#include "services/GameAnalyticsManager.h"
#include "services/MonetizationData.h"
#include "services/MonetizationManager.h"
#include "services/RewardedVideoControl.h"
#include "services/ServerIntegrationManager.h"
#include "services/SoundManager.h"
#include "services/UnityMonetization.h"

// Requests the reflection record of each service type in turn and drops the returned value, so the
// calls are made for their effect alone. The nested ServerDataAds gets a call of its own beside
// its owner because it is a separate type with its own Describe.
void RegisterServiceTypes() {
    ph::RecordOf<MonetizationData>();
    ph::RecordOf<OrvaneMonetization::MonetizationManager>();
    ph::RecordOf<AdmobMonetization>();
    ph::RecordOf<UnityMonetization>();
    ph::RecordOf<RewardedVideoControl>();
    ph::RecordOf<ServerIntegrationManager>();
    ph::RecordOf<ServerIntegrationManager::ServerDataAds>();
    ph::RecordOf<GameAnalyticsManager>();
    ph::RecordOf<SoundManager>();
    ph::RecordOf<AudioClipsSource>();
    ph::RecordOf<AudioManager>();
}
