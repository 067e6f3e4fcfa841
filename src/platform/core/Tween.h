// Tween.h -- animations of a transform or an image value toward an end value over game time.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "platform/core/Ease.h"
#include "platform/core/Math.h"
#include "platform/core/Ref.h"

namespace ph {

class Component;
class GameObject;
class Image;

using TweenId = uint32_t;

enum class LoopMode : uint8_t {
    Restart,  // each pass starts again from the start value
    Yoyo,     // each pass plays the previous one backwards
};

class TweenSystem;

// Configures the tween just created. Valid until the next tween update.
class TweenRef {
public:
    TweenRef(TweenSystem* system, TweenId id) : m_system(system), m_id(id) {}
    TweenRef& SetEase(Ease ease);
    // count: total passes; -1 repeats without end (the completion callback never runs then).
    TweenRef& SetLoops(int count, LoopMode mode = LoopMode::Yoyo);
    // Runs once when the tween ends (not when it is killed or its target or owner dies).
    TweenRef& OnComplete(std::function<void()> callback);
    TweenId id() const { return m_id; }

private:
    TweenSystem* m_system;
    TweenId m_id;
};

// Static creation API for components. Each tween starts from the target's current value and is
// owned by the component whose hook is running, so it ends with that component, and always ends
// with its target. All run on game time with the default easing unless told otherwise.
class Tween {
public:
    static TweenRef ScaleTo(GameObject& target, float uniformScale, float seconds);
    static TweenRef ScaleTo(GameObject& target, const Vec3& scale, float seconds);
    // axis 0 = x, 1 = y, 2 = z of the local position; `to` is an absolute end value.
    static TweenRef MoveLocalAxis(GameObject& target, int axis, float to, float seconds);
    // Turns by Euler degrees added about the object's own local axes.
    static TweenRef RotateLocalAdd(GameObject& target, const Vec3& eulerDegrees, float seconds);
    static TweenRef FadeImage(Image& target, float alpha, float seconds);
    static TweenRef FillImage(Image& target, float amount, float seconds);
    // Every running tween on the target changes direction, heading back to its start value.
    static void ReverseAll(const Object& target);
    static void KillAll(const Object& target);
    static int CountOn(const Object& target);
};

class TweenSystem {
public:
    enum class Property : uint8_t {
        LocalPositionAxis,
        LocalScale,
        LocalRotationAdd,
        ImageAlpha,
        ImageFill
    };

    TweenId Add(Property property, Object& target, Component* owner, int axis, const Vec3& to,
                float seconds);
    void SetEase(TweenId id, Ease ease);
    void SetLoops(TweenId id, int count, LoopMode mode);
    void SetOnComplete(TweenId id, std::function<void()> callback);
    void Reverse(const Object& target);
    void Kill(const Object& target);
    int CountOn(const Object& target) const;
    // Advances every tween by dt game seconds, then runs the completion callbacks of the tweens
    // that ended, in creation order.
    void Update(float dt);
    size_t Count() const { return m_tweens.size(); }
    void Clear() {
        m_tweens.clear();
        m_callbacks.clear();
    }

private:
    struct Data {
        TweenId id;
        Property property;
        uint8_t axis;
        Ease ease;
        LoopMode loopMode;
        bool backwards;
        bool dead;
        int32_t loopsLeft;  // -1 endless; 1 is the last pass
        Ref<Object> target;
        Ref<Component> owner;
        bool hasOwner;
        bool hasCallback;
        Vec3 from, to;
        Quat baseRotation;
        float duration, elapsed;
    };
    Data* Find(TweenId id);
    static void Apply(Data& t, Object& target, float progress);

    std::vector<Data> m_tweens;  // hot data only: callbacks live apart, keyed by id
    std::vector<std::pair<TweenId, std::function<void()>>> m_callbacks;
    std::vector<std::pair<TweenId, Component*>> m_completed;
    std::vector<TweenId> m_dropped;
    size_t m_dead = 0;
    TweenId m_nextId = 1;
};

}  // namespace ph
