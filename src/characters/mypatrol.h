// mypatrol.h -- a node walker for a teacher, with operations for scene bindings: hide the first
// child, fail the level, and an attack-sound hook.
#pragma once

#include <array>
#include <span>
#include <string_view>
#include <vector>

#include "characters/CharacterSteps.h"
#include "characters/CharacterWay.h"
#include "platform/face/Game.h"

// Walks to `target`; once within 1 unit it fires "Walk", moves `target` on to the next node of
// the loop and walks at speed 1 from then on. Any `state` but TeacherPatrol switches it off.
class mypatrol : public ph::Component {
public:
    enum class State : int32_t { TeacherPatrol };

    std::vector<ph::Ref<ph::GameObject>> _waypoints;  // the node loop
    int32_t currentNode = 0;
    ph::Ref<ph::NavMeshAgent> _navmeshagent;  // own agent, taken at start
    ph::Ref<ph::Animator> anim;               // own animator, taken at start
    ph::Ref<ph::GameObject> target;           // the node being approached
    bool chk = true;                          // whether gotoNextNode advances
    float Tdis = 0;                           // last distance to `target`
    State state = State::TeacherPatrol;

    static constexpr float kNodeReachedM = 1.0f;
    static constexpr float kNodeSpeed = 1.0f;  // metres per second

    void Start() override;
    void Update(float dt) override;

    void gotoNextNode();
    // Hides the first child of this object and logs its name. The argument is not used.
    void Target(float value);
    // Fails the level at once (the loss sequence). The argument is not used.
    void FailShow(int32_t i);
    // Hook for an attack sound; does nothing.
    void LionAttackSound();

    static void Describe(ph::TypeBuilder<mypatrol>& t);

private:
    characters::Reach m_target;
    characters::Way m_way;
};

std::span<const std::string_view> EnumNamesOf(mypatrol::State);
