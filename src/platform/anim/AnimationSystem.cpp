// AnimationSystem.cpp -- the frame's pass over the animation controllers.
#include "platform/anim/AnimationSystem.h"

#include <algorithm>

#include "platform/anim/Animator.h"

namespace ph {

// Keeps a list of handles to the enabled animators, which they join and leave through Register and
// Unregister. LateUpdate walks it in that order, evaluating the active ones and closing the gaps
// left by dead handles.
AnimationSystem::AnimationSystem() {
    RegisterTypes();
}
AnimationSystem::~AnimationSystem() = default;

AnimationSystem* AnimationSystem::Get() {
    Engine* e = Engine::Current();
    return e ? e->GetSystem<AnimationSystem>() : nullptr;
}

void AnimationSystem::RegisterTypes() {
    RecordOf<Animator>();
}

void AnimationSystem::LateUpdate(float dt) {
    size_t kept = 0;
    for (size_t i = 0; i < m_animators.size(); ++i) {
        Animator* a = m_animators[i].Get();
        if (!a) continue;
        // kept never passes i, so no unread handle is overwritten: [A, dead, B] becomes [A, B].
        m_animators[kept++] = m_animators[i];
        if (a->IsActiveAndEnabled()) a->Evaluate(dt);
    }
    m_animators.resize(kept);
}

void AnimationSystem::Register(Animator& animator) {
    // A second entry would advance the same animator by dt twice a frame.
    for (const auto& r : m_animators)
        if (r.Get() == &animator) return;
    m_animators.emplace_back(&animator);
}

void AnimationSystem::Unregister(Animator& animator) {
    m_animators.erase(std::remove_if(m_animators.begin(), m_animators.end(),
                                     [&](const Ref<Animator>& r) { return r.Get() == &animator; }),
                      m_animators.end());
}

size_t AnimationSystem::Count() const {
    return m_animators.size();
}

}  // namespace ph
