// Game.cpp -- the calls of the engine's face, each on the current engine and its systems.
#include "platform/face/Game.h"

#include "platform/ads/AdSystem.h"
#include "platform/analytics/AnalyticsSystem.h"
#include "platform/content/Content.h"
#include "platform/core/Engine.h"
#include "platform/core/Scene.h"
#include "platform/physics/PhysicsSystem.h"

namespace ph::game {

namespace {

// The current run's system of a kind, or nullptr (no run, or a run without that module).
template <class S>
S* SystemOfRun() {
    // A run may be absent, or present without this module; both come back as nullptr. The calls
    // below that use Engine::Get() make no such test, so they need a run.
    Engine* e = Engine::Current();
    return e ? e->GetSystem<S>() : nullptr;
}

}  // namespace

void LoadScene(std::string_view name) {
    Engine::Get().LoadScene(name);
}

std::shared_ptr<AsyncSceneLoad> LoadSceneAsync(std::string_view name) {
    return Engine::Get().LoadSceneAsync(name);
}

std::string_view ActiveSceneName() {
    // Both steps can come up empty: no engine, or an engine with no active scene. Either way the
    // caller gets an empty view.
    Engine* e = Engine::Current();
    Scene* scene = e ? e->ActiveScene() : nullptr;
    return scene ? std::string_view(scene->name()) : std::string_view();
}

GameObject* Find(std::string_view path) {
    return Engine::Get().Find(path);
}

GameObject* CreateObject(std::string name) {
    return Engine::Get().CreateObject(std::move(name));
}

GameObject* Instantiate(const GameObject& original, const Vec3& position) {
    return Engine::Get().Instantiate(original, position);
}

void Destroy(GameObject& object) {
    Engine::Get().Destroy(object);
}

void DontDestroyOnLoad(GameObject& object) {
    Engine::Get().DontDestroyOnLoad(object);
}

std::vector<Component*> FindComponents(const RecordInfo& type, bool includeInactive) {
    return Engine::Get().FindComponents(type, includeInactive);
}

bool Running() {
    return Engine::Current() != nullptr;
}

Prefs& Preferences() {
    return Engine::Get().prefs();
}

InputState& PlayerInput() {
    return Engine::Get().input();
}

const std::string& UserAgent() {
    // Static, because the function returns a reference: without a run it must still refer to a
    // string that outlives the call.
    static const std::string none;
    Engine* e = Engine::Current();
    return e ? e->options().userAgent : none;
}

bool SetLanguage(std::string_view code) {
    Engine* e = Engine::Current();
    // The language table is read from the engine's content directory, so without a run there is
    // nowhere to look and the locale is left untouched.
    if (!e) return false;
    return TextLocale::Current().SetLanguage(code, e->content().directory());
}

std::optional<PhysicsHit> Raycast(const Vec3& origin, const Vec3& direction, float maxDistance,
                                  bool includeTriggers, const Collider* ignore) {
    PhysicsSystem* physics = SystemOfRun<PhysicsSystem>();
    // A run without physics looks the same to the caller as a ray that met nothing.
    if (!physics) return std::nullopt;
    return physics->Raycast(origin, direction, maxDistance, includeTriggers, ignore);
}

AdNetworks* Ads() {
    AdSystem* ads = SystemOfRun<AdSystem>();
    // The pointer refers to an object reached through the run's ad system; the caller does not own
    // it.
    return ads ? &ads->networks() : nullptr;
}

std::optional<std::string> AdConfigUrl() {
    AdSystem* ads = SystemOfRun<AdSystem>();
    // Empty in two cases: the run has no ad system, or it has one that was given no override.
    return ads ? ads->ConfigUrlOverride() : std::nullopt;
}

bool StartAnalytics() {
    AnalyticsSystem* analytics = SystemOfRun<AnalyticsSystem>();
    if (!analytics) return false;
    analytics->Initialize();
    // True means the run has the analytics module and Initialize was called; it says nothing about
    // uploads.
    return true;
}

AnalyticsClient* Analytics() {
    AnalyticsSystem* analytics = SystemOfRun<AnalyticsSystem>();
    return analytics ? &analytics->client() : nullptr;
}

namespace detail {

void* RunStateSlot(const std::type_info& type, std::shared_ptr<void> (*make)()) {
    // The shared_ptr<void> from make still carries the deleter of the real type, so the slot can
    // destroy it without knowing T. RunState<T> checks Running() before coming here and casts the
    // result back to T.
    return Engine::Get().RunStateSlot(type, make);
}

}  // namespace detail

}  // namespace ph::game
