// PrankMoments.cpp -- the burst kinds, the motions, the placed sounds, lights and turns.
#include "level/PrankMoments.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>

#include "level/Subtitles.h"
#include "platform/face/Game.h"
#include "services/SoundManager.h"

namespace prank_moments {
namespace {

using ph::Color;
using ph::Vec3;

// One kind of burst: the emitter's settings.
struct BurstKind {
    const char* name;
    int count;
    Color colors[5];
    int colorCount;
    float spread, speed, gravity, drag, lifetime, size, endSize;
    bool round, additive, settles;
};

constexpr Color Rgb(float r, float g, float b, float a = 1) {
    return {r, g, b, a};
}

// clang-format off
constexpr BurstKind kBursts[] = {
    // Paper squares of five colours thrown up, fluttering down to settle on the floor.
    {"Confetti", 70,
     {Rgb(0.95f, 0.25f, 0.3f), Rgb(1, 0.82f, 0.1f), Rgb(0.2f, 0.55f, 1), Rgb(0.3f, 0.85f, 0.4f),
      Rgb(1, 0.45f, 0.8f)},
     5, 55, 3.4f, 4.0f, 1.4f, 2.4f, 0.06f, 0.06f, false, false, true},
    // Hot sparks jumping off a cut wire.
    {"Sparks", 45, {Rgb(1, 0.85f, 0.3f), Rgb(1, 0.55f, 0.1f), Rgb(1, 1, 0.85f)}, 3, 80, 2.2f,
     9.8f, 0.6f, 0.6f, 0.05f, 0.02f, true, true, true},
    // Grey smoke rising and spreading.
    {"Smoke", 22, {Rgb(0.35f, 0.35f, 0.37f, 0.55f), Rgb(0.55f, 0.55f, 0.57f, 0.45f)}, 2, 30,
     0.55f, -0.35f, 0.9f, 2.6f, 0.18f, 0.7f, true, false, false},
    // Splashing water drops.
    {"Water", 50, {Rgb(0.35f, 0.65f, 1, 0.85f), Rgb(0.75f, 0.9f, 1, 0.85f)}, 2, 40, 2.3f, 9.8f,
     0.2f, 0.9f, 0.045f, 0.03f, true, false, true},
    // Glittering specks drifting down.
    {"Glitter", 45,
     {Rgb(1, 0.85f, 0.3f), Rgb(1, 1, 1), Rgb(1, 0.5f, 0.85f), Rgb(0.4f, 0.9f, 1)},
     4, 75, 1.7f, 1.5f, 1.6f, 1.6f, 0.035f, 0.02f, false, true, false},
    // One bright flash: a bang's light.
    {"Flash", 3, {Rgb(1, 0.95f, 0.75f, 0.85f), Rgb(1, 0.8f, 0.4f, 0.85f)}, 2, 0, 0.05f, 0, 0,
     0.3f, 0.8f, 2.0f, true, true, false},
    // Coloured notes floating up: music, a bird's song.
    {"Notes", 16, {Rgb(1, 0.82f, 0.1f), Rgb(0.3f, 0.85f, 0.6f), Rgb(0.55f, 0.5f, 1),
                   Rgb(1, 0.45f, 0.6f)},
     4, 35, 0.9f, -0.35f, 0.5f, 2.2f, 0.09f, 0.07f, false, false, false},
    // Soft rings of light floating up and swelling: a ringing phone, seen over the walls from
    // across the house.
    {"Ripple", 6, {Rgb(0.3f, 0.8f, 1, 0.8f), Rgb(0.6f, 0.9f, 1, 0.7f)}, 2, 12, 0.9f, -0.6f, 0,
     1.8f, 0.25f, 1.3f, true, true, false},
    // Thick red sauce splashing out.
    {"Sauce", 36, {Rgb(0.85f, 0.12f, 0.05f), Rgb(1, 0.35f, 0.1f)}, 2, 35, 1.9f, 9.8f, 0.2f, 0.8f,
     0.05f, 0.035f, true, false, true},
    // A puff of dust: something set down, moved or dropped.
    {"Dust", 18, {Rgb(0.85f, 0.78f, 0.65f, 0.55f), Rgb(0.7f, 0.65f, 0.55f, 0.45f)}, 2, 85, 0.8f,
     -0.1f, 2.2f, 1.1f, 0.08f, 0.3f, true, false, false},
};

constexpr const char* kBurstNames[] = {"Confetti", "Sparks", "Smoke", "Water", "Glitter",
                                       "Flash",    "Notes",  "Ripple", "Sauce", "Dust"};
constexpr const char* kMotionNames[] = {"Drop", "Spin", "Wobble", "Shake", "Bounce", "Hop", "Pop"};
// clang-format on
static_assert(std::size(kBurstNames) == std::size(kBursts));

bool Named(const char* a, const char* b) {
    return a && b && std::strcmp(a, b) == 0;
}

const BurstKind* FindBurst(const char* kind) {
    for (const BurstKind& k : kBursts)
        if (Named(k.name, kind)) return &k;
    return nullptr;
}

// Half the size of a primitive of unit scale along each axis (ph::MeshRenderer's shapes).
Vec3 HalfExtent(const std::string& mesh) {
    if (mesh == "plane") return {0.5f, 0.0f, 0.5f};
    if (mesh == "cylinder" || mesh == "capsule") return {0.5f, 1.0f, 0.5f};
    return Vec3(0.5f);
}

void Grow(const ph::GameObject& go, Vec3& lo, Vec3& hi, bool& any) {
    if (auto* r = go.GetComponent<ph::MeshRenderer>();
        r && ph::MeshRenderer::IsPrimitive(r->mesh)) {
        const ph::Mat4 m = go.WorldMatrix();
        const Vec3 h = HalfExtent(r->mesh);
        for (int i = 0; i < 8; ++i) {
            const ph::Vec4 corner(i & 1 ? h.x : -h.x, i & 2 ? h.y : -h.y, i & 4 ? h.z : -h.z, 1);
            const Vec3 w = Vec3(m * corner);
            lo = glm::min(lo, w);
            hi = glm::max(hi, w);
        }
        any = true;
    }
    for (size_t i = 0; i < go.ChildCount(); ++i)
        if (const ph::GameObject* child = go.GetChild(i)) Grow(*child, lo, hi, any);
}

float Yaw(const Vec3& v) {
    return std::atan2(-v.x, -v.z);
}  // 0 along -z, turning left is +

// A change of the local scale by a factor on every axis, there and back `passes` times.
void Pulse(ph::GameObject& go, float factor, float seconds, int passes) {
    ph::Tween::ScaleTo(go, go.localScale() * factor, seconds)
        .SetLoops(passes, ph::LoopMode::Yoyo)
        .SetEase(ph::Ease::InOutSine);
}

}  // namespace

bool KnowsBurst(const char* kind) {
    return FindBurst(kind) != nullptr;
}

bool KnowsMotion(const char* motion) {
    return std::any_of(std::begin(kMotionNames), std::end(kMotionNames),
                       [&](const char* m) { return Named(m, motion); });
}

std::span<const char* const> BurstNames() {
    return kBurstNames;
}
std::span<const char* const> MotionNames() {
    return kMotionNames;
}

Vec3 PlaceOf(const ph::GameObject& prop) {
    constexpr float kBig = std::numeric_limits<float>::max();
    Vec3 lo(kBig), hi(-kBig);
    bool any = false;
    Grow(prop, lo, hi, any);
    if (!any) return prop.Position();
    return {(lo.x + hi.x) / 2, lo.y + (hi.y - lo.y) * 0.6f, (lo.z + hi.z) / 2};
}

ph::GameObject* Burst(const char* kind, const Vec3& at, uint32_t seed) {
    const BurstKind* k = FindBurst(kind);
    if (!k) {
        ph::Log::Warning(std::string("no burst of the kind ") + (kind ? kind : "(none)"));
        return nullptr;
    }
    ph::GameObject* go = ph::game::CreateObject(std::string("Burst ") + k->name);
    if (!go) return nullptr;
    go->SetPosition(at);
    auto* e = go->AddComponent<ph::ParticleEmitter>();
    e->count = k->count;
    e->colors.assign(k->colors, k->colors + k->colorCount);
    e->spread = k->spread;
    e->speed = k->speed;
    e->gravity = k->gravity;
    e->drag = k->drag;
    e->lifetime = k->lifetime;
    e->size = k->size;
    e->endSize = k->endSize;
    e->round = k->round;
    e->additive = k->additive;
    e->hasFloor = k->settles;
    e->floorY = 0.01f;  // the houses' floors and the garden are at height 0
    e->seed = int32_t(seed & 0x7FFFFFFF);
    e->destroyWhenDone = true;
    e->Burst();
    return go;
}

bool SoundAt(const char* clip, const Vec3& at) {
    ph::AudioClipRef sound = clip ? ph::FindClip(clip) : nullptr;
    if (!sound) {
        ph::Log::Warning(std::string("no clip named ") + (clip ? clip : "(none)") + " to play");
        return false;
    }
    float scale = 1;
    if (ph::Camera* cam = ph::Camera::Main()) {
        const float d = glm::length(cam->gameObject()->Position() - at);
        scale = std::clamp(1.3f - d / 15.0f, 0.35f, 1.0f);  // full within 4.5 m, a third far off
    }
    if (SoundManager* s = Sounds()) s->PlayEffectAt(sound, scale);
    Subtitles::Raise(clip);
    return true;
}

void Motion(const char* motion, ph::GameObject& prop) {
    using ph::Tween;
    const Vec3 local = prop.localPosition();
    if (Named(motion, "Drop")) {  // falls the last half metre into place and bounces
        prop.SetLocalPosition(local + Vec3(0, 0.5f, 0));
        Tween::MoveLocalAxis(prop, 1, local.y, 0.45f).SetEase(ph::Ease::OutBounce);
    } else if (Named(motion, "Spin")) {
        Tween::RotateLocalAdd(prop, {0, 360, 0}, 0.7f).SetEase(ph::Ease::OutCubic);
    } else if (Named(motion, "Wobble")) {
        Tween::RotateLocalAdd(prop, {0, 0, 9}, 0.09f).SetLoops(6).SetEase(ph::Ease::InOutSine);
    } else if (Named(motion, "Shake")) {  // a ringing phone buzzing on the desk
        Tween::RotateLocalAdd(prop, {0, 12, 0}, 0.05f).SetLoops(24).SetEase(ph::Ease::InOutSine);
    } else if (Named(motion, "Bounce")) {  // a speaker pumping to the beat
        Pulse(prop, 1.12f, 0.25f, 16);
    } else if (Named(motion, "Hop")) {
        Tween::MoveLocalAxis(prop, 1, local.y + 0.15f, 0.16f)
            .SetLoops(2)
            .SetEase(ph::Ease::OutQuad);
    } else if (Named(motion, "Pop")) {  // grows into place from a third of its size
        const Vec3 full = prop.localScale();
        prop.SetLocalScale(full * 0.35f);
        ph::Tween::ScaleTo(prop, full, 0.35f).SetEase(ph::Ease::OutBack);
    } else {
        ph::Log::Warning(std::string("no motion named ") + (motion ? motion : "(none)"));
    }
}

void LightsOut(ph::GameObject& light, float level) {
    level = std::clamp(level, 0.0f, 1.0f);
    if (auto* l = light.GetComponent<ph::Light>()) {
        l->intensity *= level;
        l->ambient =
            Color{l->ambient.r * level, l->ambient.g * level, l->ambient.b * level, l->ambient.a};
        return;
    }
    light.SetActive(false);
}

void FaceTo(const std::vector<ph::Ref<ph::GameObject>>& who, const Vec3& at) {
    for (const ph::Ref<ph::GameObject>& ref : who) {
        ph::GameObject* go = ref.Get();
        if (!go || !go->activeInHierarchy()) continue;
        const Vec3 to = at - go->Position();
        if (std::hypot(to.x, to.z) < 1e-3f) continue;
        // Keep looking there: the agent no longer turns them to where they shuffle.
        if (auto* agent = go->GetComponent<ph::NavMeshAgent>()) agent->updateRotation = false;
        const float turn = std::remainder(Yaw(to) - Yaw(go->Forward()), 2.0f * float(M_PI));
        ph::Tween::RotateLocalAdd(*go, {0, glm::degrees(turn), 0}, 0.5f)
            .SetEase(ph::Ease::InOutSine);
    }
}

}  // namespace prank_moments
