// LevelTypes.cpp -- level play's reflected types and content checks.
#include "level/CollectableObjects.h"
#include "level/CutCamMotion.h"
#include "level/GamePlayHandler.h"
#include "level/TimeHandler.h"
#include "level/UIManager.h"
#include "platform/content/Content.h"

void RegisterLevelTypes() {
    ph::RecordOf<UIManager>();
    ph::RecordOf<GamePlayHandler>();
    ph::RecordOf<TimeHandler>();
    ph::RecordOf<CollectableObjects>();
    ph::RecordOf<CutCamMotion>();
}

void AddLevelContentChecks(ph::Content&) {}
