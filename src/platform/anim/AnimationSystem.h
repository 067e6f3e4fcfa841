// AnimationSystem.h -- the engine system that runs every animation controller once a frame.
#pragma once

#include <vector>

#include "platform/core/Engine.h"
#include "platform/core/Ref.h"

namespace ph {

class Animator;

// In the late phase of the frame (after navigation, when added after it) every enabled
// Animator on an active object takes its transitions and poses its rig, in the order the
// controllers were enabled. Without this system animators only hold their parameters.
class AnimationSystem : public EngineSystem {
public:
    AnimationSystem();
    ~AnimationSystem() override;

    static AnimationSystem* Get();  // of the running engine; nullptr when it has none
    static void RegisterTypes();

    void LateUpdate(float dt) override;

    void Register(Animator& animator);
    void Unregister(Animator& animator);
    size_t Count() const;

private:
    std::vector<Ref<Animator>> m_animators;  // holes (dead handles) are dropped as met
};

}  // namespace ph
