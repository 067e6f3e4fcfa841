// TeacherAI.h -- a teacher that walks back and forth along the level's teacher positions and
// pursues its target whenever it comes within the pursuit radius.
#pragma once

#include <array>
#include <span>
#include <string_view>
#include <vector>

#include "characters/CharacterSteps.h"
#include "characters/CharacterWay.h"
#include "characters/TeacherSenses.h"
#include "platform/face/Game.h"

// Re-decides every tick between patrolling (speed 0.2) and chasing (speed 0.3, animation bool
// "Chasing"); coming within CatchDistance is only logged: this teacher never ends the level.
// While the agent has a path its acceleration is the turn still to make (degrees) times its
// speed, but never below kBrakeAcceleration, so that a teacher who already faces her way can
// still brake where she arrives instead of gliding on past the target. An empty TeacherPos in
// the level leaves the patrol and the repeating call off. The catch line needs the teacher to
// reach the target (no wall or closed door between them). With the Stealth teachers setting she
// pursues only what her senses tell her (TeacherSenses): suspicious, she walks to where she last
// noticed the target.
class TeacherAI : public ph::Component {
public:
    enum class EnemyStates : int32_t { Catch, Patrolling, Chasing };

    ph::Ref<ph::NavMeshAgent> Agent;                  // own agent, taken at start
    float _decisionDelay = 0.5f;                      // seconds between "StartChasing" calls
    float Distance = 0;                               // pursuit radius, metres (chases at or below)
    float CatchDistance = 0;                          // metres; at or below it the catch is logged
    ph::Ref<ph::GameObject> _objectToChase;           // the player
    std::vector<ph::Ref<ph::GameObject>> _wayPoints;  // replaced at start by the level's TeacherPos
    int32_t _currentWaypoint = 0;
    ph::Ref<ph::Animator> _animator;  // own animator, taken at start
    bool _roundCompleted = false;     // false walks up the list, true back down
    EnemyStates _currentState = EnemyStates::Patrolling;

    static constexpr float kPatrolSpeed = 0.2f;  // metres per second
    static constexpr float kChaseSpeed = 0.3f;
    static constexpr float kReachedM = 2.0f;  // a patrol point this close is reached
    static constexpr double kFirstDecisionSeconds = 0.5;
    // Brakes from the chase speed to a halt within a few centimetres.
    static constexpr float kBrakeAcceleration = 2.0f;

    void Start() override;
    void Update(float dt) override;

    // While chasing: destination := the target's position (the repeating call and the tick).
    void StartChasing();
    // Destination := the current patrol point (for scene bindings).
    void GiveTeacherPosition();

    static void Describe(ph::TypeBuilder<TeacherAI>& t);

    characters::TeacherMode mode() const { return m_mode; }
    const characters::TeacherSenses& senses() const { return m_senses; }

private:
    bool Pursues(float d, const ph::GameObject& target, float dt);
    void GoTo(const ph::GameObject* point);
    characters::TeacherMode m_mode = characters::TeacherMode::Classic;
    characters::TeacherSenses m_senses;
    characters::Way m_way;
    bool m_investigating = false;
    characters::Reach m_target;
    characters::OnceWarning m_noPoint;
};

std::span<const std::string_view> EnumNamesOf(TeacherAI::EnemyStates);
