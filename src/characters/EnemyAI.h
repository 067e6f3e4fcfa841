// EnemyAI.h -- a teacher that patrols, can be held teaching or on the phone, chases and catches.
#pragma once

#include <array>
#include <span>
#include <string_view>
#include <vector>

#include "characters/CharacterSteps.h"
#include "characters/CharacterWay.h"
#include "characters/TeacherSenses.h"
#include "platform/face/Game.h"

// Decides afresh every tick from the distance to the player and the two flags: patrol the loop
// of WayPoints beyond MaxDistance, stay put while teaching, catch below MinDistance, take the
// phone while OnCallChk, otherwise chase. A catch stops the teacher, fires "Caught" and fails
// the level two seconds later; it does not latch (every catching tick schedules one more
// "LevelFailShow"; the loss sequence runs once). Fires the triggers "Walk", "Run", "Call" and
// "Caught" on its own animator. Touching the player with its trigger catches too, when its
// object is tagged "Enemy". A catch needs the teacher to reach the player: no wall or closed
// door on the line between them.
//
// With the Stealth teachers setting the distance rows give way to her senses (TeacherSenses):
// calm she patrols at her own walking pace, suspicious she walks to where she last noticed the
// player (state Suspicious) and looks round there, and on full alert she chases and catches as
// above. Teaching and the phone hold her as in Classic; touching her puts her on full alert.
class EnemyAI : public ph::Component {
public:
    enum class EnemyStates : int32_t { Patrolling, Chasing, Caught, Teaching, OnCall, Suspicious };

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
    static constexpr float kLookedM = 0.8f;  // a suspicious teacher this near the spot has looked
    static constexpr float kLookAroundDegrees = 70.0f;   // ... and looks this far to each side
    static constexpr float kLookAroundPerSecond = 1.2f;  // radians of the sweep a second

    void Start() override;
    void Update(float dt) override;
    void OnTriggerEnter(ph::Collider& other) override;

    void Chase();
    void Caught();
    void SetDestination();
    void LevelFailShow();

    static void Describe(ph::TypeBuilder<EnemyAI>& t);

    characters::TeacherMode mode() const { return m_mode; }
    const characters::TeacherSenses& senses() const { return m_senses; }

private:
    void DecideClassic(float d, ph::GameObject& target);
    void DecideStealth(float d, ph::GameObject& target, float dt);
    void CatchCallOrChase(float d, ph::GameObject& target);
    void Investigate(float dt);
    bool CatchesNow(float d, const ph::GameObject& target) const;
    void Patrol();
    void Fire(const char* trigger);
    characters::TeacherMode m_mode = characters::TeacherMode::Classic;
    characters::TeacherSenses m_senses;
    characters::Way m_way;
    characters::NumberLine m_distanceLine{"distance ="};  // logged every tick
    float m_walkSpeed = 0;    // the agent's own pace, taken at start (Stealth patrols at it)
    float m_lookAround = -1;  // seconds she has stood looking round the spot; -1: not there
    float m_lookYaw = 0;      // radians: where she faced when she got there
    characters::Reach m_target;
    characters::Reach m_body;
    characters::OnceWarning m_noPoint;
};

std::span<const std::string_view> EnumNamesOf(EnemyAI::EnemyStates);
