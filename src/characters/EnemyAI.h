// EnemyAI.h -- a teacher that patrols, can be held teaching or on the phone, chases and catches.
#pragma once

#include <array>
#include <span>
#include <string_view>
#include <vector>

#include "characters/CharacterSteps.h"
#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/nav/NavMeshAgent.h"
#include "platform/physics/Rigidbody.h"

// Decides afresh every tick from the distance to the player and the two flags: patrol the loop
// of WayPoints beyond MaxDistance, stay put while teaching, catch below MinDistance, take the
// phone while OnCallChk, otherwise chase. A catch stops the teacher, fires "Caught" and fails
// the level two seconds later; it does not latch (every catching tick schedules one more
// "LevelFailShow"; the loss sequence runs once). Fires the triggers "Walk", "Run", "Call" and
// "Caught" on its own animator. Touching the player with its trigger catches too, when its
// object is tagged "Enemy".
class EnemyAI : public ph::Component {
public:
    enum class EnemyStates : int32_t { Patrolling, Chasing, Caught, Teaching, OnCall };

    ph::Ref<ph::NavMeshAgent> agent;                 // own agent, taken at start (not scene data)
    ph::Ref<ph::Rigidbody> enemy;                    // own rigid body, taken at start
    float decisionDelay = 1.0f;                      // seconds between "SetDestination" calls
    ph::Ref<ph::GameObject> objectToChase;           // the player, taken at start
    std::vector<ph::Ref<ph::GameObject>> WayPoints;  // the level's TeacherPos are appended at start
    float MaxDistance = 8;                           // metres; beyond it the teacher patrols
    float MinDistance = 2;                           // metres; below it the player is caught
    int32_t currentWaypoint = 0;
    bool WhilePatrolling = true;
    bool WhileChasing = false;
    float dis = 0;  // last measured distance to the player
    bool TeachingChk = false;
    bool OnCallChk = false;
    EnemyStates currentState = EnemyStates::Patrolling;

    static constexpr float kMaxDistance = 8;  // set at start
    static constexpr float kMinDistance = 2;  // set at start
    static constexpr float kChaseSpeed = 2;   // metres per second
    static constexpr float kReachedM = 0.6f;  // a patrol point this close is reached
    static constexpr double kFailDelaySeconds = 2.0;
    static constexpr double kFirstDecisionSeconds = 0.5;

    void Start() override;
    void Update(float dt) override;
    void OnTriggerEnter(ph::Collider& other) override;

    void Chase();
    void Caught();
    void SetDestination();
    void LevelFailShow();

    static void Describe(ph::TypeBuilder<EnemyAI>& t);

private:
    void Patrol();
    void Fire(const char* trigger);
    characters::Reach m_target;
    characters::Reach m_body;
    characters::OnceWarning m_noPoint;
};

std::span<const std::string_view> EnumNamesOf(EnemyAI::EnemyStates);
