// EnemyAI.cpp -- the patrol-and-chase teacher.
#include "characters/EnemyAI.h"

#include "level/GamePlayHandler.h"
#include "level/UIManager.h"
#include "platform/anim/Animator.h"
#include "platform/core/Log.h"
#include "platform/physics/Collider.h"

std::span<const std::string_view> EnumNamesOf(EnemyAI::EnemyStates) {
    static constexpr std::array<std::string_view, 5> names = {"Patrolling", "Chasing", "Caught",
                                                              "Teaching", "OnCall"};
    return names;
}

void EnemyAI::Describe(ph::TypeBuilder<EnemyAI>& t) {
    t.Field("enemy", &EnemyAI::enemy);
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

void EnemyAI::Start() {
    MaxDistance = kMaxDistance;
    MinDistance = kMinDistance;
    if (GamePlayHandler* g = GamePlayHandler::instance.Live("EnemyAI start (the player)"))
        objectToChase = g->Player;
    enemy = GetComponent<ph::Rigidbody>();
    agent = GetComponent<ph::NavMeshAgent>();
    if (!agent.Get())
        ph::Log::Warning("EnemyAI on " + gameObject()->Path() + " has no NavMeshAgent; it stands");
    if (GameLevels* level = GamePlayHandler::CurrentLevel("EnemyAI start (teacher positions)"))
        WayPoints.insert(WayPoints.end(), level->TeacherPos.begin(), level->TeacherPos.end());
    InvokeRepeating("SetDestination", kFirstDecisionSeconds, decisionDelay);
    if (currentState == EnemyStates::Patrolling) {
        ph::GameObject* point = characters::At(WayPoints, currentWaypoint);
        if (ph::NavMeshAgent* a = agent.Get(); a && point) a->SetDestination(point->Position());
    }
}

void EnemyAI::Fire(const char* trigger) {
    // The triggers go to the animator of the agent's own object.
    ph::NavMeshAgent* a = agent.Get();
    ph::GameObject* owner = a ? a->gameObject() : gameObject();
    if (auto* anim = owner->GetComponent<ph::Animator>()) anim->SetTrigger(trigger);
}

void EnemyAI::Update(float) {
    if (WhilePatrolling) {
        ph::GameObject* target = m_target.Get(objectToChase, "EnemyAI target (the player)");
        if (!target) {
            if (ph::NavMeshAgent* a = agent.Get()) a->ResetPath();  // nothing to decide on: stand
        } else {
            const float d = characters::Distance(*gameObject(), *target);
            dis = d;
            ph::Log::Info("distance =" + characters::NumberText(d));
            if (d > MaxDistance && !TeachingChk) {
                currentState = EnemyStates::Patrolling;
                Patrol();
            } else if (TeachingChk) {
                currentState = EnemyStates::Teaching;
            } else if (d < MinDistance) {
                currentState = EnemyStates::Caught;
                Caught();
            } else if (OnCallChk) {
                currentState = EnemyStates::OnCall;
                Fire("Call");
            } else {
                currentState = EnemyStates::Chasing;
                Chase();
                if (currentState == EnemyStates::Caught) Caught();
            }
        }
    }
    if (WhileChasing) Chase();
}

void EnemyAI::Patrol() {
    Fire("Walk");
    ph::NavMeshAgent* a = agent.Get();
    ph::GameObject* point = characters::At(WayPoints, currentWaypoint);
    if (!point) {
        m_noPoint.Warn("EnemyAI on " + gameObject()->Path() + " has no patrol point " +
                       std::to_string(currentWaypoint) + "; it stands");
        if (a) a->ResetPath();
        return;
    }
    m_noPoint.Clear();
    if (characters::Distance(*gameObject(), *point) <= kReachedM) {
        currentWaypoint = characters::LoopStep(currentWaypoint, WayPoints.size());
        point = characters::At(WayPoints, currentWaypoint);
    }
    if (a && point) a->SetDestination(point->Position());
}

void EnemyAI::Chase() {
    if (!gameObject()->activeInHierarchy()) return;
    ph::GameObject* target = m_target.Get(objectToChase, "EnemyAI.Chase (the player)");
    if (!target) return;
    characters::FaceTowards(*gameObject(), target->Position());
    ph::NavMeshAgent* a = agent.Get();
    if (a) a->speed = kChaseSpeed;
    Fire("Run");
    if (a) a->SetDestination(target->Position());
    if (characters::Distance(*gameObject(), *target) < MinDistance) {
        currentState = EnemyStates::Caught;
        Caught();
    } else if (currentState == EnemyStates::Caught) {
        Caught();
    }
}

void EnemyAI::Caught() {
    if (ph::NavMeshAgent* a = agent.Get()) a->speed = 0;
    Fire("Caught");
    Invoke("LevelFailShow", kFailDelaySeconds);
}

void EnemyAI::SetDestination() {
    if (currentState == EnemyStates::Chasing) {
        Chase();
        return;
    }
    if (ph::Rigidbody* body = m_body.Get(enemy, "EnemyAI freeze (its rigid body)"))
        body->FreezeAll();
}

void EnemyAI::OnTriggerEnter(ph::Collider& other) {
    ph::GameObject* go = other.gameObject();
    if (go && go->tag == "Player" && gameObject()->tag == "Enemy") Caught();
}

void EnemyAI::LevelFailShow() {
    if (UIManager* ui = UIManager::instance.Live("UIManager.OpenLevelFail")) ui->OpenLevelFail();
}
