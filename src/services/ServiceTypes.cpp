// ServiceTypes.cpp -- the services' reflected types (sound, ads, analytics).
#include "platform/core/TypeInfo.h"
#include "services/AudioClipsSource.h"
#include "services/AudioManager.h"
#include "services/GameAnalyticsManager.h"
#include "services/MonetizationData.h"
#include "services/MonetizationManager.h"
#include "services/SoundManager.h"

void RegisterServiceTypes() {
    ph::RecordOf<MonetizationData>();
    ph::RecordOf<OrvaneMonetization::MonetizationManager>();
    ph::RecordOf<GameAnalyticsManager>();
    ph::RecordOf<SoundManager>();
    ph::RecordOf<AudioClipsSource>();
    ph::RecordOf<AudioManager>();
}
