// TeacherAI.cpp -- the teacher pursuer.
#include "characters/TeacherAI.h"

#include <algorithm>
#include <cmath>

#include "characters/CharacterSight.h"
#include "level/GamePlayHandler.h"
#include "platform/face/Game.h"
#include "shell/GameManager.h"

namespace {

// The current level's TeacherPos, read quietly (the tick reads it every frame); nullptr when
// there is no live level controller or game manager, or the level lies outside the catalogue.
const std::vector<ph::Ref<ph::GameObject>>* TeacherPositions() {
    GameLevels* level = GamePlayHandler::CurrentLevelQuiet();
    // Points into the level's own list, so use it within the tick and do not keep it.
    return level ? &level->TeacherPos : nullptr;
}

// Degrees (0..180) between where the object faces and where it is heading, in the horizontal
// plane: the height of the object's origin above the mesh is no turn.
float TurnDegrees(const ph::GameObject& self, const ph::Vec3& toward) {
    const ph::Vec3 f = self.Forward();
    const ph::Vec3 d = toward - self.Position();
    const float fl = std::hypot(f.x, f.z), dl = std::hypot(d.x, d.z);
    // With no horizontal direction on either side, as when she stands on the point, there is no
    // angle to measure; this also keeps the division below from dividing by zero.
    if (fl < 1e-6f || dl < 1e-6f) return 0;
    // Rounding can push the quotient just past 1, where acos yields NaN, and that would end up in
    // the agent's acceleration. Facing (0, -1) and heading (1, 0) gives 0, so 90 degrees.
    const float c = std::clamp((f.x * d.x + f.z * d.z) / (fl * dl), -1.0f, 1.0f);
    return glm::degrees(std::acos(c));
}

}  // namespace

std::span<const std::string_view> EnumNamesOf(TeacherAI::EnemyStates) {
    // Indexed by enumerator value, so the order must follow EnemyStates, with Catch first.
    static constexpr std::array<std::string_view, 3> names = {"Catch", "Patrolling", "Chasing"};
    return names;
}

void TeacherAI::Describe(ph::TypeBuilder<TeacherAI>& t) {
    t.Field("Agent", &TeacherAI::Agent);
    t.Field("_decisionDelay", &TeacherAI::_decisionDelay);
    t.Field("Distance", &TeacherAI::Distance);
    t.Field("CatchDistance", &TeacherAI::CatchDistance);
    t.Field("_objectToChase", &TeacherAI::_objectToChase);
    t.Field("_wayPoints", &TeacherAI::_wayPoints);
    t.Field("_currentWaypoint", &TeacherAI::_currentWaypoint);
    t.Field("_animator", &TeacherAI::_animator);
    t.Field("_roundCompleted", &TeacherAI::_roundCompleted);
    t.Field("_currentState", &TeacherAI::_currentState);
    t.Property<float>("alertness", [](TeacherAI& e) { return e.m_senses.alertness(); });
    t.Operation("StartChasing", &TeacherAI::StartChasing);
    t.Operation("GiveTeacherPosition", &TeacherAI::GiveTeacherPosition);
}

void TeacherAI::Start() {
    m_way.rank = 1;  // students give way to teachers
    _animator = GetComponent<ph::Animator>();
    Agent = GetComponent<ph::NavMeshAgent>();
    if (!Agent.Get())
        ph::Log::Warning("TeacherAI on " + gameObject()->Path() +
                         " has no NavMeshAgent; it stands");
    m_mode = characters::StoredTeacherMode();
    GameLevels* level = GamePlayHandler::CurrentLevel("TeacherAI start (teacher positions)");
    // On this early return _wayPoints keeps whatever it held before.
    if (!level || level->TeacherPos.empty()) return;
    // This is a copy: later changes to the level's list do not alter the route walked, though
    // Update still reads the live list to decide whether she moves at all.
    _wayPoints = level->TeacherPos;
    if (_currentState == EnemyStates::Patrolling)
        GoTo(characters::At(_wayPoints, _currentWaypoint));
    InvokeRepeating("StartChasing", kFirstDecisionSeconds, _decisionDelay);
}

void TeacherAI::GoTo(const ph::GameObject* point) {
    ph::NavMeshAgent* agent = Agent.Get();
    if (!point) {
        // An empty route, an index outside it or a removed point: stand.
        m_noPoint.Warn("TeacherAI on " + gameObject()->Path() + " has no patrol point " +
                       std::to_string(_currentWaypoint) + "; it stands");
        if (agent) agent->ResetPath();
        return;
    }
    m_noPoint.Clear();
    if (agent) m_way.GoTo(*agent, point->Position());
}

void TeacherAI::StartChasing() {
    // The repeating call arrives in every state; without this test it would replace the patrol
    // destination.
    if (_currentState != EnemyStates::Chasing) return;
    ph::GameObject* target = m_target.Get(_objectToChase, "TeacherAI target");
    ph::NavMeshAgent* agent = Agent.Get();
    if (!agent || !target) return;
    // While suspicious she is sent to the remembered spot, because the target's real position
    // would give away what she has not noticed.
    if (m_investigating) {
        m_way.GoTo(*agent, m_senses.lastNoticed());
        return;
    }
    m_way.GoTo(*agent, target->Position());
}

bool TeacherAI::Pursues(float d, const ph::GameObject& target, float dt) {
    // Cleared first, so the Classic return cannot leave an old value behind. StartChasing reads
    // the flag, so this method has to run before it in the tick.
    m_investigating = false;
    // The radius itself counts: with Distance 5 she pursues at 5.0 m and patrols at 5.1 m.
    if (m_mode == characters::TeacherMode::Classic) return d <= Distance;
    using Alert = characters::TeacherSenses::Alert;
    auto* fp = target.GetComponent<ph::FirstPersonController>();
    // Sense adds dt to its timers and alertness, so call this method just once a tick.
    const Alert alert = m_senses.Sense(*gameObject(), target, fp ? fp->walkSpeed : 3.5f, dt);
    // Suspicious, she walks (at the pursuit pace) to where she noticed the target.
    m_investigating = alert == Alert::Suspicious;
    // Suspicion counts as pursuit too; m_investigating is what tells the two apart.
    return alert != Alert::Calm;
}

void TeacherAI::GiveTeacherPosition() {
    GoTo(characters::At(_wayPoints, _currentWaypoint));
}

void TeacherAI::Update(float dt) {
    ph::GameObject* self = gameObject();
    ph::GameObject* target = m_target.Get(_objectToChase, "TeacherAI target");
    ph::NavMeshAgent* agent = Agent.Get();
    if (!target) {
        // This return also skips m_way.Tick and leaves the state and the animation bool as they
        // were.
        if (agent) agent->ResetPath();  // nothing to decide on: stand
        return;
    }
    const float d = characters::Distance(*self, *target);
    const bool chase = Pursues(d, *target, dt);
    _currentState = chase ? EnemyStates::Chasing : EnemyStates::Patrolling;
    // Has to come before the acceleration below, which is computed from this speed.
    if (agent) agent->speed = chase ? kChaseSpeed : kPatrolSpeed;
    if (ph::Animator* anim = _animator.Get()) anim->SetBool("Chasing", chase);
    // A turn of 90 degrees at chase speed 0.3 gives 27; one of 5 degrees gives only 1.5 and is
    // raised to 2. Without a path there is no turn to measure, so only the lower limit applies.
    if (agent && agent->hasPath())
        agent->acceleration = std::max(TurnDegrees(*self, agent->steeringTarget()) * agent->speed,
                                       kBrakeAcceleration);
    else if (agent)
        agent->acceleration = std::max(agent->acceleration, kBrakeAcceleration);

    const auto* route = TeacherPositions();
    // An empty or missing list stops new destinations for the chase as well as for the patrol.
    if (route && !route->empty()) {
        if (_currentState == EnemyStates::Patrolling) {
            // Steps through her own copy, so its size and not that of the level's list bounds the
            // index.
            ph::GameObject* point = characters::At(_wayPoints, _currentWaypoint);
            if (point && characters::Distance(*self, *point) <= kReachedM)
                _currentWaypoint =
                    characters::PingPongStep(_currentWaypoint, _roundCompleted, _wayPoints.size());
            // Looked up again because the index may just have changed. It is renewed every tick,
            // and a missing point makes GoTo halt her.
            GoTo(characters::At(_wayPoints, _currentWaypoint));
        } else {
            // Calling it here refreshes the destination each tick, in addition to the slower
            // repeating call.
            StartChasing();
        }
    }
    if (d <= CatchDistance && characters::CanReach(*self, *target))
        ph::Log::Info("FAILLLLLLLLLLLLLLLLLLLLLLLLLLL");
    m_way.Tick(*self, agent, dt);
}
