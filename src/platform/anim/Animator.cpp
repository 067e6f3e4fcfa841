// Animator.cpp -- parameters of the animation controller.
#include "platform/anim/Animator.h"

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"

namespace ph {

void Animator::Describe(TypeBuilder<Animator>& t) {
    t.Field("bools", &Animator::bools);
    t.Field("triggers", &Animator::triggers);
    t.Field("state", &Animator::state);
}

void Animator::Awake() {
    m_params.clear();
    for (const auto& b : bools) m_params.push_back(Param{b, false, false, 0});
    for (const auto& t : triggers) m_params.push_back(Param{t, true, false, 0});
}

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

bool Animator::HasParameter(std::string_view name) const { return FindParam(name) != nullptr; }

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

}  // namespace ph
