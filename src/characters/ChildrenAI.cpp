// ChildrenAI.cpp -- the followers.
#include "characters/ChildrenAI.h"

#include "platform/face/Game.h"

// Drives one character by its state: walking a route back and forth, following the player within a
// band of distances, or walking a loop of nodes. Start looks up the agent and animator; each
// Update runs the state's step, which passes a destination to m_way, and then ticks m_way, which
// opens doors and steps aside. Nothing here changes _currentState.
std::span<const std::string_view> EnumNamesOf(ChildrenAI::ChildrenStates) {
    // Static because the returned span only points at the array.
    static constexpr std::array<std::string_view, 4> names = {
        "ChildrenPatrolling", "ChildrenFollowing", "TeacherPatrolling", "TeacherFollowing"};
    return names;
}

void ChildrenAI::Describe(ph::TypeBuilder<ChildrenAI>& t) {
    using C = ChildrenAI;
    t.Field("Agent", &C::Agent);
    t.Field("_wayPoints", &C::_wayPoints);
    t.Field("_currentWaypoint", &C::_currentWaypoint);
    t.Field("_animator", &C::_animator);
    t.Field("_roundCompleted", &C::_roundCompleted);
    t.Field("Pdis", &C::Pdis);
    t.Field("Tdis", &C::Tdis);
    t.Field("dis", &C::dis);
    t.Field("Player", &C::Player);
    t.Field("chk", &C::chk);
    t.Field("target", &C::target);
    // Differs from _wayPoints only by case: this is the loop WalkNodes takes, the other is
    // Patrol's route.
    t.Field("_waypoints", &C::_waypoints);
    t.Field("currentNode", &C::currentNode);
    t.Field("_currentState", &C::_currentState);
    t.Operation("gotoNextNode", &C::gotoNextNode);
}

void ChildrenAI::Start() {
    // In its teacher roles it is a teacher when it comes to giving way.
    m_way.rank = _currentState == ChildrenStates::TeacherPatrolling ||
                         _currentState == ChildrenStates::TeacherFollowing
                     ? 1
                     : 0;
    _animator = GetComponent<ph::Animator>();
    Agent = GetComponent<ph::NavMeshAgent>();
    if (!Agent.Get())
        ph::Log::Warning("ChildrenAI on " + gameObject()->Path() +
                         " has no NavMeshAgent; it stands");
    ph::GameObject* first = characters::At(_wayPoints, _currentWaypoint);
    if (!_wayPoints.empty() && _currentState == ChildrenStates::ChildrenPatrolling && first) {
        if (ph::NavMeshAgent* a = Agent.Get()) a->SetDestination(first->Position());
    }
}

void ChildrenAI::Fire(const char* trigger) {
    if (ph::Animator* anim = _animator.Get()) anim->SetTrigger(trigger);
}

void ChildrenAI::Update(float dt) {
    switch (_currentState) {
        case ChildrenStates::ChildrenPatrolling: Patrol(); break;
        case ChildrenStates::ChildrenFollowing: Follow(); break;
        case ChildrenStates::TeacherFollowing: WalkNodes(); break;
        case ChildrenStates::TeacherPatrolling: break;
    }
    // Runs after the state's step, so a door hold or side step acts on the destination just
    // chosen.
    m_way.Tick(*gameObject(), Agent.Get(), dt);
}

void ChildrenAI::Patrol() {
    ph::NavMeshAgent* a = Agent.Get();
    ph::GameObject* point = characters::At(_wayPoints, _currentWaypoint);
    if (!point) {
        m_noPoint.Warn("ChildrenAI on " + gameObject()->Path() + " has no route point " +
                       std::to_string(_currentWaypoint) + "; it stands");
        if (a) a->ResetPath();
        return;
    }
    m_noPoint.Clear();
    // With 3 points, reaching index 2 on the way up steps to 3, which is clamped back to 2 and
    // turns the direction; the next tick, still in reach, moves on to 1.
    if (characters::Distance(*gameObject(), *point) <= kReachedM) {
        _currentWaypoint =
            characters::PingPongStep(_currentWaypoint, _roundCompleted, _wayPoints.size());
        point = characters::At(_wayPoints, _currentWaypoint);
    }
    if (a && point) m_way.GoTo(*a, point->Position());
}

void ChildrenAI::Follow() {
    ph::NavMeshAgent* a = Agent.Get();
    ph::GameObject* player = m_player.Get(Player, "ChildrenAI player");
    if (!player) {
        if (a) a->ResetPath();
        return;
    }
    Pdis = characters::Distance(*gameObject(), *player);
    ph::Log::Info(m_distanceLine.Text(Pdis));
    // Both bounds are exclusive: at exactly kNearM or kFarM it idles.
    if (Pdis > kNearM && Pdis < kFarM) {
        if (a) m_way.GoTo(*a, player->Position());
        Fire("Walk");
        if (a) a->speed = kFollowSpeed;
    } else {
        Fire("Idle");
        // Zero speed halts it but keeps the path, and m_way does not take the standing for being
        // held up.
        if (a) a->speed = 0;
    }
}

void ChildrenAI::WalkNodes() {
    ph::NavMeshAgent* a = Agent.Get();
    ph::GameObject* node = m_target.Get(target, "ChildrenAI target (node)");
    if (!node) {
        if (a) a->ResetPath();
        return;
    }
    dis = characters::Distance(*gameObject(), *node);
    if (ph::GameObject* player = m_player.Get(Player, "ChildrenAI player"))
        Tdis = characters::Distance(*gameObject(), *player);
    if (dis < kNodeReachedM) {
        gotoNextNode();
        if (a) a->speed = kNodeSpeed;
    }
    ph::Log::Info(m_distanceLine.Text(Tdis));
    // How the character gets from node to node is ours to choose: it walks to `target`.
    if (ph::GameObject* next = target.Get(); a && next) m_way.GoTo(*a, next->Position());
}

void ChildrenAI::gotoNextNode() {
    if (_waypoints.empty()) return;
    // With chk set, index 2 of 3 nodes wraps to 0; without it, target becomes the node at
    // currentNode again.
    target = characters::NextLoopNode(_waypoints, currentNode, chk);
}
