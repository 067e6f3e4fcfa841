// ChildrenAI.h -- background characters with one fixed behaviour: walk back and forth along a
// route, follow the player at a distance, or step through a loop of nodes.
#pragma once

#include <array>
#include <span>
#include <string_view>
#include <vector>

#include "characters/CharacterSteps.h"
#include "characters/CharacterWay.h"
#include "platform/face/Game.h"

// Students, and teachers in two of their roles. Never fails the level and never changes its
// own behaviour. Fires the triggers "Walk" and "Idle" on its own animator. In
// TeacherFollowing it walks to `target` and moves `target` on to the next node once within 1
// unit of it (speed 1 from then on).
class ChildrenAI : public ph::Component {
public:
    enum class ChildrenStates : int32_t {
        ChildrenPatrolling,
        ChildrenFollowing,
        TeacherPatrolling,
        TeacherFollowing
    };

    ph::Ref<ph::NavMeshAgent> Agent;                  // own agent, taken at start
    std::vector<ph::Ref<ph::GameObject>> _wayPoints;  // walked back and forth in ChildrenPatrolling
    int32_t _currentWaypoint = 0;
    ph::Ref<ph::Animator> _animator;  // own animator, taken at start
    bool _roundCompleted = false;
    float Pdis = 0;  // last distance to the player (following)
    float Tdis = 0;  // last distance to the player (node walk)
    float dis = 0;   // last distance to `target`
    ph::Ref<ph::GameObject> Player;
    bool chk = true;                                  // whether gotoNextNode advances
    ph::Ref<ph::GameObject> target;                   // the node being approached
    std::vector<ph::Ref<ph::GameObject>> _waypoints;  // node loop of TeacherFollowing
    int32_t currentNode = 0;
    ChildrenStates _currentState = ChildrenStates::ChildrenPatrolling;

    static constexpr float kReachedM = 2.0f;     // a route point this close is reached
    static constexpr float kNearM = 2.0f;        // follows only farther than this ...
    static constexpr float kFarM = 20.0f;        // ... and nearer than this
    static constexpr float kFollowSpeed = 0.5f;  // metres per second
    static constexpr float kNodeReachedM = 1.0f;
    static constexpr float kNodeSpeed = 1.0f;

    void Start() override;
    void Update(float dt) override;

    // Moves `target` to the next node of the loop (when chk), else keeps the same node.
    void gotoNextNode();

    static void Describe(ph::TypeBuilder<ChildrenAI>& t);

private:
    void Patrol();
    void Follow();
    void WalkNodes();
    void Fire(const char* trigger);
    characters::Reach m_player;
    characters::Reach m_target;
    characters::Way m_way;
    characters::NumberLine m_distanceLine{"Distance==== "};  // logged every tick
    characters::OnceWarning m_noPoint;
};

std::span<const std::string_view> EnumNamesOf(ChildrenAI::ChildrenStates);
