// Tween.cpp -- the tween system and its creation API.
#include "platform/core/Tween.h"

#include <algorithm>

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/detail/HookDispatch.h"
#include "platform/ui/Image.h"

namespace ph {

// --- TweenRef ---

TweenRef& TweenRef::SetEase(Ease ease) {
    // Only the id is held, so once the tween has been removed the lookup finds nothing and the
    // call does nothing.
    m_system->SetEase(m_id, ease);
    return *this;
}

TweenRef& TweenRef::SetLoops(int count, LoopMode mode) {
    m_system->SetLoops(m_id, count, mode);
    return *this;
}

TweenRef& TweenRef::OnComplete(std::function<void()> callback) {
    m_system->SetOnComplete(m_id, std::move(callback));
    return *this;
}

// --- Tween ---

namespace {

TweenRef Make(TweenSystem::Property p, Object& target, int axis, const Vec3& to, float seconds) {
    Engine& e = Engine::Get();
    TweenSystem& s = e.tweens();
    // When this is null the tween has no owner and only its target's life, a kill or its own end
    // can stop it.
    Component* owner = detail::HookDispatch::CurrentComponent(e);
    return TweenRef(&s, s.Add(p, target, owner, axis, to, seconds));
}

}  // namespace

TweenRef Tween::ScaleTo(GameObject& target, float uniformScale, float seconds) {
    return Make(TweenSystem::Property::LocalScale, target, 0, Vec3(uniformScale), seconds);
}

TweenRef Tween::ScaleTo(GameObject& target, const Vec3& scale, float seconds) {
    return Make(TweenSystem::Property::LocalScale, target, 0, scale, seconds);
}

TweenRef Tween::MoveLocalAxis(GameObject& target, int axis, float to, float seconds) {
    // Clamped because Apply indexes a Vec3 with the axis: 5 becomes 2 and -1 becomes 0. The end
    // value fills the whole vector, so whichever axis is read finds it.
    return Make(TweenSystem::Property::LocalPositionAxis, target, std::clamp(axis, 0, 2), Vec3(to),
                seconds);
}

TweenRef Tween::RotateLocalAdd(GameObject& target, const Vec3& eulerDegrees, float seconds) {
    return Make(TweenSystem::Property::LocalRotationAdd, target, 0, eulerDegrees, seconds);
}

TweenRef Tween::FadeImage(Image& target, float alpha, float seconds) {
    return Make(TweenSystem::Property::ImageAlpha, target, 0, Vec3(alpha), seconds);
}

TweenRef Tween::FillImage(Image& target, float amount, float seconds) {
    return Make(TweenSystem::Property::ImageFill, target, 0, Vec3(amount), seconds);
}

void Tween::ReverseAll(const Object& target) {
    Engine::Get().tweens().Reverse(target);
}
void Tween::KillAll(const Object& target) {
    Engine::Get().tweens().Kill(target);
}
int Tween::CountOn(const Object& target) {
    return Engine::Get().tweens().CountOn(target);
}

// --- TweenSystem ---

TweenId TweenSystem::Add(Property property, Object& target, Component* owner, int axis,
                         const Vec3& to, float seconds) {
    Data t{};
    t.id = m_nextId++;
    t.property = property;
    t.axis = static_cast<uint8_t>(axis);
    t.ease = kDefaultEase;
    t.loopMode = LoopMode::Restart;
    t.loopsLeft = 1;
    t.target = Ref<Object>(&target);
    t.owner = Ref<Component>(owner);
    // Kept apart from the ref, which is null both for a tween that never had an owner and for one
    // whose owner has died. Update ends only the second kind.
    t.hasOwner = owner != nullptr;
    t.to = to;
    t.duration = seconds;
    // The property alone decides the cast, so the target must be a GameObject for the three
    // transform properties and an Image for the other two.
    switch (property) {
        case Property::LocalPositionAxis:
            t.from = static_cast<GameObject&>(target).localPosition();
            break;
        case Property::LocalScale: t.from = static_cast<GameObject&>(target).localScale(); break;
        case Property::LocalRotationAdd:
            // A rotation keeps its starting orientation and scales the added angles instead of
            // blending two orientations, so a turn of 360 degrees really goes round: halfway it
            // stands at 180.
            t.baseRotation = static_cast<GameObject&>(target).localRotation();
            t.from = Vec3(0);
            break;
        case Property::ImageAlpha: t.from = Vec3(static_cast<Image&>(target).color.a); break;
        case Property::ImageFill: t.from = Vec3(static_cast<Image&>(target).fillAmount); break;
    }
    m_tweens.push_back(std::move(t));
    return m_tweens.back().id;
}

TweenSystem::Data* TweenSystem::Find(TweenId id) {
    // New tweens are configured right after creation: search from the back.
    for (auto it = m_tweens.rbegin(); it != m_tweens.rend(); ++it)
        if (it->id == id) return &*it;
    return nullptr;
}

void TweenSystem::SetEase(TweenId id, Ease ease) {
    if (Data* t = Find(id)) t->ease = ease;
}

void TweenSystem::SetLoops(TweenId id, int count, LoopMode mode) {
    if (Data* t = Find(id)) {
        // Zero is raised to 1 because Update ends a tween only when loopsLeft is exactly 1; a
        // stored 0 would repeat without end. Every negative count becomes the endless -1.
        t->loopsLeft = count < 0 ? -1 : std::max(count, 1);
        t->loopMode = mode;
    }
}

void TweenSystem::SetOnComplete(TweenId id, std::function<void()> callback) {
    Data* t = Find(id);
    if (!t || !callback) return;
    t->hasCallback = true;
    m_callbacks.emplace_back(id, std::move(callback));
}

void TweenSystem::Reverse(const Object& target) {
    for (Data& t : m_tweens) {
        if (t.dead || t.target.Unchecked() != &target) continue;
        t.backwards = !t.backwards;
        // Mirrors the elapsed time so the value doesn't jump when the direction flips. At 0.3 s of
        // a 1 s tween, elapsed becomes 0.7 s, and the backwards progress 1 - 0.7 is still 0.3.
        t.elapsed = std::max(0.0f, t.duration - t.elapsed);
    }
}

void TweenSystem::Kill(const Object& target) {
    for (Data& t : m_tweens) {
        if (t.target.Unchecked() == &target && !t.dead) {
            // Marked here and erased by the next Update, which also drops the callback of each id
            // in m_dropped. The test for dead above keeps a second kill from counting the tween
            // twice.
            t.dead = true;
            ++m_dead;
            if (t.hasCallback) m_dropped.push_back(t.id);
        }
    }
}

int TweenSystem::CountOn(const Object& target) const {
    int n = 0;
    for (const Data& t : m_tweens)
        if (!t.dead && t.target.Unchecked() == &target && t.target.Get()) ++n;
    return n;
}

void TweenSystem::Apply(Data& t, Object& target, float progress) {
    // The progress is mirrored before easing, so a backwards pass retraces the same curve in
    // reverse.
    float e = Evaluate(t.ease, t.backwards ? 1 - progress : progress);
    switch (t.property) {
        case Property::LocalPositionAxis: {
            auto& go = static_cast<GameObject&>(target);
            // Starts from the current position and replaces one axis, so tweens on the other axes
            // of the same object can run alongside.
            Vec3 p = go.localPosition();
            p[t.axis] = t.from[t.axis] + (t.to[t.axis] - t.from[t.axis]) * e;
            go.SetLocalPosition(p);
            break;
        }
        case Property::LocalScale: {
            auto& go = static_cast<GameObject&>(target);
            go.SetLocalScale(t.from + (t.to - t.from) * e);
            break;
        }
        case Property::LocalRotationAdd: {
            auto& go = static_cast<GameObject&>(target);
            go.SetLocalRotation(t.baseRotation * EulerDegrees(t.to * e));
            break;
        }
        case Property::ImageAlpha:
            static_cast<Image&>(target).color.a = t.from.x + (t.to.x - t.from.x) * e;
            break;
        case Property::ImageFill:
            static_cast<Image&>(target).fillAmount = t.from.x + (t.to.x - t.from.x) * e;
            break;
    }
}

void TweenSystem::Update(float dt) {
    m_completed.clear();
    const size_t n = m_tweens.size();
    for (size_t i = 0; i < n; ++i) {
        Data& t = m_tweens[i];
        if (t.dead) continue;
        Object* target = t.target.Get();
        if (!target || (t.hasOwner && !t.owner.Get())) {
            t.dead = true;
            ++m_dead;
            if (t.hasCallback) m_dropped.push_back(t.id);
            continue;
        }
        t.elapsed += dt;
        // A duration of zero or less finishes on its first update without dividing. The cap at 1
        // makes the last step land on the end of the curve however long the frame was.
        float progress = t.duration > 0 ? std::min(t.elapsed / t.duration, 1.0f) : 1.0f;
        Apply(t, *target, progress);
        if (progress < 1) continue;
        if (t.loopsLeft == 1) {
            t.dead = true;
            ++m_dead;
            // The owner is noted now because the tween is erased before its callback runs.
            if (t.hasCallback) m_completed.emplace_back(t.id, t.owner.Get());
            continue;
        }
        if (t.loopsLeft > 1) --t.loopsLeft;
        // Time past the end carries into the next pass: with a duration of 1 s, an elapsed 1.25 s
        // leaves 0.25 s. A step that spans several passes still uses up one loop and flips a yoyo
        // once.
        t.elapsed = t.duration > 0 ? std::fmod(t.elapsed - t.duration, t.duration) : 0;
        if (t.loopMode == LoopMode::Yoyo) t.backwards = !t.backwards;
    }
    if (m_dead > 0) {
        // Erasing keeps the remaining tweens in creation order, which the order of the callbacks
        // relies on.
        std::erase_if(m_tweens, [](const Data& t) { return t.dead; });
        m_dead = 0;
    }
    if (!m_dropped.empty()) {
        // Callbacks of tweens that ended without completing (killed, target or owner gone).
        std::erase_if(m_callbacks, [&](const auto& c) {
            return std::find(m_dropped.begin(), m_dropped.end(), c.first) != m_dropped.end();
        });
        m_dropped.clear();
    }
    // Callbacks run after the pass, in creation order; they may create or kill tweens.
    for (const auto& [id, owner] : m_completed) {
        auto it = std::find_if(m_callbacks.begin(), m_callbacks.end(),
                               [id = id](const auto& c) { return c.first == id; });
        if (it == m_callbacks.end()) continue;
        // Taken out of the list before the call, since the callback may create tweens with
        // callbacks of their own, and growing m_callbacks would invalidate the iterator and move
        // the running function.
        std::function<void()> callback = std::move(it->second);
        m_callbacks.erase(it);
        detail::HookScope scope(owner);
        callback();
    }
}

}  // namespace ph
