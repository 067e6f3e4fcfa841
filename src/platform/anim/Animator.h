// Animator.h -- the animation controller: named bool and trigger parameters drive its states,
// and each state poses a character built from simple shapes.
#pragma once

#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Math.h"

namespace ph {

struct ContentError;
class Scene;

// A state of the controller and the procedural pose it plays ("Idle", "Walk", "Run", "Call",
// "Caught"; see AnimatorPoses.h). `speed` scales the pose's cycle rate.
struct AnimatorState {
    std::string name;
    std::string pose;
    float speed = 1.0f;

    static void Describe(TypeBuilder<AnimatorState>& t);
};

// A move from one state (empty: any state) to another, taken when its trigger is set (the
// trigger is then consumed) or while its bool parameter equals `value`. Give a trigger or a bool.
struct AnimatorTransition {
    std::string from;
    std::string to;
    std::string trigger;
    std::string boolParam;
    bool value = true;

    static void Describe(TypeBuilder<AnimatorTransition>& t);
};

// Holds the parameters the character code sets ("Walk", "Run", "Chasing" ...). Content declares
// which parameters exist (`bools`, `triggers`); setting an undeclared one is refused with one log
// line, and a state or transition naming one is a content error (CheckScene). A trigger stays set
// until a transition consumes it; a trigger whose transition leads to the current state is
// consumed without restarting it. `state` is the name of the current state.
//
// Without `states`, there is one state per pose, named after it; without `transitions`, every
// trigger named like a state enters that state from any state.
//
// Each frame (the animation system's late phase, after navigation) the controller takes the
// first transition that applies, then poses the rig: the parts named below (child objects with
// MeshRenderers) are turned and moved from the rest pose they had when the controller woke,
// blending from the previous state's pose over `blendSeconds`. Missing parts are left alone, so
// a rig without elbows or knees swings its limbs straight. `heldItem` (the phone) is shown
// while the state's pose holds it ("Call", from halfway through the blend in) and hidden
// otherwise.
class Animator : public Component {
public:
    std::vector<std::string> bools;     // declared bool parameters
    std::vector<std::string> triggers;  // declared trigger parameters
    std::string state = "Idle";         // current state name
    std::vector<AnimatorState> states;
    std::vector<AnimatorTransition> transitions;
    float blendSeconds = 0.2f;  // cross-fade between two states' poses

    // The rig. Limbs turn about their own origin, so place it at the shoulder or hip.
    Ref<GameObject> body;
    Ref<GameObject> head;
    Ref<GameObject> leftArm;
    Ref<GameObject> rightArm;
    Ref<GameObject> leftLeg;
    Ref<GameObject> rightLeg;
    Ref<GameObject> leftForearm;   // at the elbow, a child of leftArm
    Ref<GameObject> rightForearm;  // at the elbow, a child of rightArm
    Ref<GameObject> leftShin;      // at the knee, a child of leftLeg
    Ref<GameObject> rightShin;     // at the knee, a child of rightLeg
    Ref<GameObject> heldItem;      // shown only in poses that hold it

    void SetBool(std::string_view name, bool value);
    bool GetBool(std::string_view name) const;
    void SetTrigger(std::string_view name);
    void ResetTrigger(std::string_view name);
    bool IsTriggerSet(std::string_view name) const;
    // How many times a trigger has been fired since the controller was created (diagnostics,
    // tests).
    int TriggerCount(std::string_view name) const;
    bool HasParameter(std::string_view name) const;
    bool HasBool(std::string_view name) const;
    bool HasTrigger(std::string_view name) const;

    // Takes the transition that applies and poses the rig for dt seconds of game time.
    void Evaluate(float dt);
    // 0..1: how far the blend into the current state has come.
    float BlendWeight() const;
    // Seconds spent in the current state.
    float StateTime() const { return m_stateTime; }

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
    static void Describe(TypeBuilder<Animator>& t);

    // Content check: every animator's states, transitions and initial state name only declared
    // parameters, known poses and existing states. Appends errors (they fail the load).
    static void CheckScene(const Scene& scene, std::vector<ContentError>& out);

protected:
    struct Param {
        std::string name;
        bool isTrigger;
        bool value;
        int fired;
    };
    struct Rest {
        Ref<GameObject> part;
        Vec3 position{0.0f};
        Quat rotation{1, 0, 0, 0};
    };
    Param* FindParam(std::string_view name);
    const Param* FindParam(std::string_view name) const;
    const AnimatorState* FindState(std::string_view name) const;
    void Enter(const std::string& next);
    void Pose();
    void ShowHeldItem();

    std::vector<Param> m_params;
    std::vector<AnimatorState> m_states;            // `states`, or one per pose
    std::vector<AnimatorTransition> m_transitions;  // `transitions`, or one per trigger
    std::vector<Rest> m_rest;                       // the rig in RigPart order
    std::string m_previous;                         // state blended out of
    float m_stateTime = 0;                          // seconds in the current state
    float m_previousTime = 0;                       // phase clock of the state blended out of
    float m_blend = 1;                              // 0..1 into the current state
    bool m_registered = false;
};

}  // namespace ph
