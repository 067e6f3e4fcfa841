// CharacterTypes.cpp -- the characters' reflected types and content checks.
#include "characters/ChildrenAI.h"
#include "characters/EnemyAI.h"
#include "characters/TeacherAI.h"
#include "characters/mypatrol.h"
#include "platform/face/GameChecks.h"

// Makes the reflected records of the four character controllers and gathers their content checks
// behind one call, which hands the same content first to the animator checks, then to the route
// checks.
void AddCharacterRouteChecks(ph::Content& content);
void AddCharacterAnimatorChecks(ph::Content& content);

void RegisterCharacterTypes() {
    ph::RecordOf<TeacherAI>();
    ph::RecordOf<EnemyAI>();
    ph::RecordOf<ChildrenAI>();
    ph::RecordOf<mypatrol>();
}

void AddCharacterContentChecks(ph::Content& content) {
    AddCharacterAnimatorChecks(content);
    AddCharacterRouteChecks(content);
}
