// LevelTypes.cpp -- level play's reflected types and content checks.
#include "level/Arrows.h"
#include "level/CollectableObjects.h"
#include "level/Marker_PropHandler.h"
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
    ph::RecordOf<Marker_PropHandler>();
    ph::RecordOf<Arrows>();
}

void AddLevelContentChecks(ph::Content&) {}
