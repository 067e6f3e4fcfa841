// Animator.cpp -- parameters, states and transitions of the animation controller, and the rig
// it poses.
#include "platform/anim/Animator.h"

#include <algorithm>

#include "platform/anim/AnimationSystem.h"
#include "platform/anim/AnimatorPoses.h"
#include "platform/content/Content.h"
#include "platform/core/Log.h"
#include "platform/core/Scene.h"

namespace ph {
namespace {

// Turns named parameters into state changes and state changes into a posed rig. Awake builds the
// working parameters, states and transitions from the content fields and records the rest pose, so
// it has to run before anything else is useful. Setters then only mark parameters; Evaluate
// advances the clocks, takes at most one transition through Enter, and lets Pose write the parts
// and the held item. The content check shares StatesOf with Awake, so both see the same set of
// states.
float Smooth(float t) {
    // Has zero slope at 0 and 1, so a fade starts and stops gently: 0.25 gives 0.15625 and 0.5
    // stays 0.5.
    return t * t * (3.0f - 2.0f * t);
}

std::vector<AnimatorState> StatesOf(const Animator& a) {
    if (!a.states.empty()) return a.states;
    std::vector<AnimatorState> out;
    for (std::string_view pose : PoseNames())
        out.push_back(AnimatorState{std::string(pose), std::string(pose), 1.0f});
    return out;
}

std::vector<AnimatorTransition> TransitionsOf(const Animator& a,
                                              const std::vector<AnimatorState>& states) {
    if (!a.transitions.empty()) return a.transitions;
    std::vector<AnimatorTransition> out;
    // Trigger order becomes transition order, and so decides which goes first when several are
    // set. A trigger that matches no state gets no transition.
    for (const std::string& t : a.triggers) {
        for (const AnimatorState& s : states)
            if (s.name == t) out.push_back(AnimatorTransition{"", s.name, t, "", true});
    }
    return out;
}

bool Contains(const std::vector<std::string>& list, const std::string& name) {
    return std::find(list.begin(), list.end(), name) != list.end();
}

void CheckAnimator(const GameObject& go, const Animator& a, std::vector<ContentError>& out) {
    const auto error = [&](const char* field, std::string message) {
        out.push_back(ContentError{"", go.Path(), field, std::move(message)});
    };
    for (const std::string& b : a.bools)
        if (Contains(a.triggers, b))
            error("bools", "'" + b + "' is declared as a bool and as a trigger");
    const std::vector<AnimatorState> states = StatesOf(a);
    const auto isState = [&](const std::string& n) {
        return std::any_of(states.begin(), states.end(),
                           [&](const AnimatorState& s) { return s.name == n; });
    };
    // Only authored states need this check, since the generated ones take their poses from
    // PoseNames.
    for (const AnimatorState& s : a.states)
        if (!IsPoseName(s.pose))
            error("states", "state '" + s.name + "' has an unknown pose '" + s.pose + "'");
    if (!isState(a.state)) error("state", "no state named '" + a.state + "'");
    for (const AnimatorTransition& t : a.transitions) {
        const std::string what = "transition to '" + t.to + "'";
        if (!t.from.empty() && !isState(t.from))
            error("transitions", what + " starts from an unknown state '" + t.from + "'");
        if (!isState(t.to)) error("transitions", what + " leads to no state");
        // The two tests are equal when both names are empty or both are given, so one comparison
        // catches either mistake.
        if (t.trigger.empty() == t.boolParam.empty()) {
            error("transitions", what + " needs a trigger or a boolParam (one of them)");
        } else if (!t.trigger.empty() && !Contains(a.triggers, t.trigger)) {
            error("transitions", what + ": unknown trigger parameter '" + t.trigger + "'");
        } else if (!t.boolParam.empty() && !Contains(a.bools, t.boolParam)) {
            error("transitions", what + ": unknown bool parameter '" + t.boolParam + "'");
        }
    }
}

void CheckSubtree(const GameObject& go, std::vector<ContentError>& out) {
    for (const auto& c : go.Components())
        if (const auto* a = dynamic_cast<const Animator*>(c.get())) CheckAnimator(go, *a, out);
    for (const GameObject* child : go.Children()) CheckSubtree(*child, out);
}

}  // namespace

void AnimatorState::Describe(TypeBuilder<AnimatorState>& t) {
    t.Field("name", &AnimatorState::name);
    t.Field("pose", &AnimatorState::pose);
    t.Field("speed", &AnimatorState::speed);
}

void AnimatorTransition::Describe(TypeBuilder<AnimatorTransition>& t) {
    t.Field("from", &AnimatorTransition::from);
    t.Field("to", &AnimatorTransition::to);
    t.Field("trigger", &AnimatorTransition::trigger);
    t.Field("boolParam", &AnimatorTransition::boolParam);
    t.Field("value", &AnimatorTransition::value);
}

void Animator::Describe(TypeBuilder<Animator>& t) {
    t.Field("bools", &Animator::bools);
    t.Field("triggers", &Animator::triggers);
    t.Field("state", &Animator::state);
    t.Field("states", &Animator::states);
    t.Field("transitions", &Animator::transitions);
    t.Field("blendSeconds", &Animator::blendSeconds);
    t.Field("body", &Animator::body);
    t.Field("head", &Animator::head);
    t.Field("leftArm", &Animator::leftArm);
    t.Field("rightArm", &Animator::rightArm);
    t.Field("leftLeg", &Animator::leftLeg);
    t.Field("rightLeg", &Animator::rightLeg);
    t.Field("leftForearm", &Animator::leftForearm);
    t.Field("rightForearm", &Animator::rightForearm);
    t.Field("leftShin", &Animator::leftShin);
    t.Field("rightShin", &Animator::rightShin);
    t.Field("heldItem", &Animator::heldItem);
    t.Property<float>("blendWeight", [](Animator& a) { return a.BlendWeight(); });
    t.Property<float>("stateTime", [](Animator& a) { return a.StateTime(); });
}

void Animator::CheckScene(const Scene& scene, std::vector<ContentError>& out) {
    for (const GameObject* root : scene.Roots()) CheckSubtree(*root, out);
}

// Rebuilds all runtime data, so values and trigger counts start from zero. States come before
// transitions because the generated transitions are matched against them. A blend of 1 means the
// first pose shows without a fade.
void Animator::Awake() {
    m_params.clear();
    for (const auto& b : bools) m_params.push_back(Param{b, false, false, 0});
    for (const auto& t : triggers) m_params.push_back(Param{t, true, false, 0});
    m_states = StatesOf(*this);
    m_transitions = TransitionsOf(*this, m_states);
    m_rest.clear();
    for (const Ref<GameObject>* part : {&body, &head, &leftArm, &rightArm, &leftLeg, &rightLeg,
                                        &leftForearm, &rightForearm, &leftShin, &rightShin}) {
        Rest r;
        r.part = *part;
        if (GameObject* go = part->Get()) {
            r.position = go->localPosition();
            r.rotation = go->localRotation();
        }
        // A missing part still gets an entry; skipping it would shift the later parts onto the
        // wrong RigPart index in Pose.
        m_rest.push_back(r);
    }
    m_previous.clear();
    m_stateTime = 0;
    m_blend = 1;
    ShowHeldItem();
}

void Animator::OnEnable() {
    if (AnimationSystem* s = AnimationSystem::Get()) {
        s->Register(*this);
        // Stays false when no system is running, and OnDisable then has nothing to undo.
        m_registered = true;
    }
}

void Animator::OnDisable() {
    if (!m_registered) return;
    if (AnimationSystem* s = AnimationSystem::Get()) s->Unregister(*this);
    m_registered = false;
}

void Animator::OnDestroy() {
    // Does nothing if the animator was already disabled, because OnDisable clears m_registered.
    OnDisable();
}

// The first match wins. Awake adds bools before triggers, so a name declared as both resolves to
// the bool and SetTrigger refuses it.
Animator::Param* Animator::FindParam(std::string_view name) {
    for (auto& p : m_params)
        if (p.name == name) return &p;
    return nullptr;
}

const Animator::Param* Animator::FindParam(std::string_view name) const {
    for (const auto& p : m_params)
        if (p.name == name) return &p;
    return nullptr;
}

const AnimatorState* Animator::FindState(std::string_view name) const {
    for (const auto& s : m_states)
        if (s.name == name) return &s;
    return nullptr;
}

bool Animator::HasParameter(std::string_view name) const {
    return FindParam(name) != nullptr;
}

bool Animator::HasBool(std::string_view name) const {
    const Param* p = FindParam(name);
    return p && !p->isTrigger;
}

bool Animator::HasTrigger(std::string_view name) const {
    const Param* p = FindParam(name);
    return p && p->isTrigger;
}

void Animator::SetBool(std::string_view name, bool value) {
    Param* p = FindParam(name);
    if (!p || p->isTrigger) {
        Log::Warning("animator on " + (gameObject() ? gameObject()->Path() : std::string("?")) +
                     ": no bool parameter '" + std::string(name) + "'");
        return;
    }
    p->value = value;
}

bool Animator::GetBool(std::string_view name) const {
    const Param* p = FindParam(name);
    // An undeclared name reads as false, which would satisfy a transition waiting for false;
    // CheckAnimator reports such names.
    return p && !p->isTrigger && p->value;
}

void Animator::SetTrigger(std::string_view name) {
    Param* p = FindParam(name);
    if (!p || !p->isTrigger) {
        Log::Warning("animator on " + (gameObject() ? gameObject()->Path() : std::string("?")) +
                     ": no trigger parameter '" + std::string(name) + "'");
        return;
    }
    p->value = true;
    // Counts calls, not transitions: two calls before the next Evaluate add 2 but leave one
    // pending trigger.
    ++p->fired;
}

void Animator::ResetTrigger(std::string_view name) {
    if (Param* p = FindParam(name); p && p->isTrigger) p->value = false;
}

bool Animator::IsTriggerSet(std::string_view name) const {
    const Param* p = FindParam(name);
    return p && p->isTrigger && p->value;
}

int Animator::TriggerCount(std::string_view name) const {
    const Param* p = FindParam(name);
    return p ? p->fired : 0;
}

float Animator::BlendWeight() const {
    return m_blend;
}

// The old state's clock moves to m_previousTime so its pose keeps moving during the fade. Only one
// previous state is kept: a change in the middle of a blend fades from the full pose of the state
// being left, not from the mix on screen.
void Animator::Enter(const std::string& next) {
    m_previous = state;
    m_previousTime = m_stateTime;
    state = next;
    m_stateTime = 0;
    m_blend = blendSeconds > 0 ? 0.0f : 1.0f;
}

void Animator::Evaluate(float dt) {
    // Written as a negation so that NaN, as well as a negative step, becomes 0.
    if (!(dt >= 0)) dt = 0;
    m_stateTime += dt;
    m_previousTime += dt;
    // With blendSeconds 0.2 and dt 0.05 each call adds 0.25, so a fade takes four calls. This runs
    // before the transitions, so a state entered below is first posed at weight 0 and time 0.
    if (m_blend < 1)
        m_blend = blendSeconds > 0 ? std::min(1.0f, m_blend + dt / blendSeconds) : 1.0f;
    // List order is priority. The loop stops at the first transition that applies, and triggers
    // further down stay set for a later call.
    for (const AnimatorTransition& t : m_transitions) {
        if (!t.from.empty() && t.from != state) continue;
        if (!t.trigger.empty()) {
            Param* p = FindParam(t.trigger);
            if (!p || !p->isTrigger || !p->value) continue;
            p->value = false;  // consumed, also when it leads to the state already playing
            // Goes on searching, so a trigger for the current state does not use up this call's
            // transition.
            if (t.to == state) continue;
        } else if (t.boolParam.empty() || t.to == state || GetBool(t.boolParam) != t.value) {
            continue;
        }
        // With an unknown target the state stays as it is, though the trigger has been consumed
        // and the search still ends.
        if (FindState(t.to)) Enter(t.to);
        break;
    }
    Pose();
}

void Animator::Pose() {
    const AnimatorState* now = FindState(state);
    // An unknown state gives zero angles and offsets, which is the rest pose.
    RigPose pose = now ? SamplePose(now->pose, m_stateTime, now->speed) : RigPose{};
    if (m_blend < 1) {
        const AnimatorState* before = FindState(m_previous);
        const RigPose from =
            before ? SamplePose(before->pose, m_previousTime, before->speed) : RigPose{};
        pose = BlendPoses(from, pose, Smooth(m_blend));
    }
    for (size_t i = 0; i < m_rest.size() && i < kRigParts; ++i) {
        GameObject* part = m_rest[i].part.Get();
        if (!part) continue;
        // Built from the stored rest values rather than the part's present ones, so turns do not
        // pile up from frame to frame. The pose is the right-hand factor and so turns about the
        // part's own rest axes.
        part->SetLocalRotation(m_rest[i].rotation * EulerDegrees(pose[i].eulerDeg));
        part->SetLocalPosition(m_rest[i].position + pose[i].offsetM);
    }
    ShowHeldItem();
}

void Animator::ShowHeldItem() {
    GameObject* item = heldItem.Get();
    if (!item) return;
    const AnimatorState* now = FindState(state);
    // In the first half of a blend the previous state decides: entering "Call" with a 0.2 s fade
    // shows the item after 0.1 s, and leaving it hides the item equally late. With no known
    // previous state the current one decides at once.
    const AnimatorState* before = m_blend < 0.5f ? FindState(m_previous) : nullptr;
    const AnimatorState* shown = before ? before : now;
    const bool holds = shown && PoseHoldsItem(shown->pose);
    if (item->activeSelf() != holds) item->SetActive(holds);
}

}  // namespace ph
