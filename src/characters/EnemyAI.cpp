// EnemyAI.cpp -- the patrol-and-chase teacher.
#include "characters/EnemyAI.h"

#include "level/UIManager.h"

std::span<const std::string_view> EnumNamesOf(EnemyAI::EnemyStates) {
    static constexpr std::array<std::string_view, 5> names = {"Patrolling", "Chasing", "Caught", "Teaching", "OnCall"};
    return names;
}

void EnemyAI::Describe(ph::TypeBuilder<EnemyAI>& t) {
    t.Field("decisionDelay", &EnemyAI::decisionDelay);
    t.Field("objectToChase", &EnemyAI::objectToChase);
    t.Field("WayPoints", &EnemyAI::WayPoints);
    t.Field("MaxDistance", &EnemyAI::MaxDistance);
    t.Field("MinDistance", &EnemyAI::MinDistance);
    t.Field("currentWaypoint", &EnemyAI::currentWaypoint);
    t.Field("WhilePatrolling", &EnemyAI::WhilePatrolling);
    t.Field("WhileChasing", &EnemyAI::WhileChasing);
    t.Field("dis", &EnemyAI::dis);
    t.Field("TeachingChk", &EnemyAI::TeachingChk);
    t.Field("OnCallChk", &EnemyAI::OnCallChk);
    t.Field("currentState", &EnemyAI::currentState);
    t.Operation("Chase", &EnemyAI::Chase);
    t.Operation("Caught", &EnemyAI::Caught);
    t.Operation("SetDestination", &EnemyAI::SetDestination);
    t.Operation("LevelFailShow", &EnemyAI::LevelFailShow);
}

void EnemyAI::Start() {}
void EnemyAI::Update(float) {}
void EnemyAI::OnTriggerEnter(ph::Collider&) {}
void EnemyAI::Chase() {}
void EnemyAI::Caught() {}
void EnemyAI::SetDestination() {}
void EnemyAI::LevelFailShow() {
    if (UIManager* ui = UIManager::instance.Live("UIManager.OpenLevelFail")) ui->OpenLevelFail();
}
