// LevelTypes.cpp -- level play's reflected types and content checks.
#include "level/UIManager.h"
#include "platform/content/Content.h"

void RegisterLevelTypes() { ph::RecordOf<UIManager>(); }

void AddLevelContentChecks(ph::Content&) {}
