// CharacterTypes.cpp -- the characters' reflected types and content checks.
#include "characters/ChildrenAI.h"
#include "characters/EnemyAI.h"
#include "characters/TeacherAI.h"
#include "characters/mypatrol.h"
#include "platform/anim/AnimationSystem.h"
#include "platform/content/Content.h"
#include "platform/nav/NavigationSystem.h"

void AddCharacterRouteChecks(ph::Content& content);
void AddCharacterAnimatorChecks(ph::Content& content);

void RegisterCharacterTypes() {
    ph::NavigationSystem::RegisterTypes();
    ph::AnimationSystem::RegisterTypes();
    ph::RecordOf<TeacherAI>();
    ph::RecordOf<EnemyAI>();
    ph::RecordOf<ChildrenAI>();
    ph::RecordOf<mypatrol>();
}

void AddCharacterContentChecks(ph::Content& content) {
    AddCharacterAnimatorChecks(content);
    AddCharacterRouteChecks(content);
}
