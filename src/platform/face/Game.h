// Game.h -- the engine's face to the game: the one platform header game code includes (with
// GameChecks.h for the content checks). It lists every call the game may make on the run, with
// its rules, and re-exports the classes game code builds on (components, handles, reflection,
// log) and the component and client classes it uses. scripts/check-layers keeps game code to it.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <typeinfo>
#include <vector>

// Objects, components, handles, reflection, log and maths.
#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Math.h"
#include "platform/core/Ref.h"
#include "platform/core/Routine.h"
#include "platform/core/TypeInfo.h"
// The static faces components call (see "The calls" below for their rules).
#include "platform/core/Application.h"
#include "platform/core/AsyncSceneLoad.h"
#include "platform/core/Haptics.h"
#include "platform/core/Input.h"
#include "platform/core/Random.h"
#include "platform/core/Time.h"
#include "platform/core/Tween.h"
#include "platform/prefs/JsonRecord.h"
#include "platform/prefs/Prefs.h"
// The engine's components the game reads and drives.
#include "platform/anim/Animator.h"
#include "platform/audio/AudioClipRef.h"
#include "platform/audio/AudioSource.h"
#include "platform/graphics/Camera.h"
#include "platform/graphics/GraphicsQuality.h"
#include "platform/graphics/MeshRenderer.h"
#include "platform/graphics/ParticleEmitter.h"
#include "platform/nav/NavMeshAgent.h"
#include "platform/physics/CharacterController.h"
#include "platform/physics/Collider.h"
#include "platform/physics/FirstPersonController.h"
#include "platform/physics/PhysicsHit.h"
#include "platform/physics/Rigidbody.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/InputField.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/ui/TextLocale.h"
// The clients of the outside services: the ad networks' calls, analytics events, HTTP.
#include "platform/ads/AdNetworks.h"
#include "platform/analytics/AnalyticsClient.h"
#include "platform/net/HttpClient.h"

// The calls. Every one acts on the current run (the engine whose frame, start or quit is
// running; see Engine::Current) and is made on the main thread. Where a call needs a module the
// run may lack (physics, ads, analytics) it answers "none" (nullptr, no hit, false) instead.
//
// Already static faces, re-exported above (their rules are in their headers):
//   Time      deltaTime() (game seconds this frame: unscaled x timeScale), time(), unscaledTime(),
//             SetTimeScale(s) (from the next frame; pause is 0.0001), frameCount()
//   Random    Range(min, maxExclusive), Int(lo, hi), Value(): the run's seeded source, so the
//             same --seed repeats a run exactly
//   Input     GetKey / GetKeyDown / GetKeyUp(name), Move(), Look(): this frame's input
//   Tween     tweens on game time from the target's current value, ending with their owner
//   Application Quit(), OpenURL(address) (http and https only), isFocused(); Cursor
//   Haptics   Pulse(PlayerInput(), ms): dropped while the player turned vibration off
//   Component Invoke / StartRoutine (delayed calls, routines), GetComponent, hooks
namespace ph::game {

// --- scenes -----------------------------------------------------------------------------------
// Replaces the active scene at this frame's scene-switch point (the name ignores letter case).
// An unknown or broken scene logs its errors and changes nothing.
void LoadScene(std::string_view name);
// Loads in the background (a worker, or slices between frames without threads); the scene
// replaces the active one at the first switch point after it is ready. Never nullptr.
std::shared_ptr<AsyncSceneLoad> LoadSceneAsync(std::string_view name);
// Name of the active scene as its file names it; empty when none is active.
std::string_view ActiveSceneName();

// --- objects ----------------------------------------------------------------------------------
// Object path ("Canvas/Panel/Button") in the active scene, then in the kept-across-scenes one;
// nullptr when there is none.
GameObject* Find(std::string_view path);
// A new empty, active root object of the active scene.
GameObject* CreateObject(std::string name);
// Deep copy of an object (components with their reflected fields) placed at `position`, as a
// new root of the active scene.
GameObject* Instantiate(const GameObject& original, const Vec3& position);
// Removes the object and its children at this frame's removal point, never inside a hook; from
// now on it gets only its disable and removal hooks.
void Destroy(GameObject& object);
// Moves a root object to the scene that is never unloaded.
void DontDestroyOnLoad(GameObject& object);
// Every live component of a type in the loaded scenes, active scene first, in scene order.
std::vector<Component*> FindComponents(const RecordInfo& type, bool includeInactive);

// --- the run ----------------------------------------------------------------------------------
// Whether a run is going on at all: false in code used without an engine (content tools, unit
// tests of a record), where the calls below must not be made.
bool Running();
// The preference store of the run (progress, settings); every write is committed at once.
Prefs& Preferences();
// The player's input and control choices (look speed, stick side, vibration).
InputState& PlayerInput();
// The user agent the run's HTTP requests send (the app names it; empty: none).
const std::string& UserAgent();
// Shows every interface text in this language ("en", "de", "es") from the next draw, reading
// its table from the content folder; false (and English) without a run or a usable table.
bool SetLanguage(std::string_view code);
// State that belongs to one run rather than to the process (one line a run, a singleton's
// instance): one T per engine, made on first use, gone with the engine; without a run, one T
// for the process. T must be default-constructible.
template <class T>
T& RunState();

// --- physics ----------------------------------------------------------------------------------
// The first collider a ray meets within maxDistance metres of origin along direction (unit
// length), skipping `ignore`, triggers only when includeTriggers; none without a physics world.
std::optional<PhysicsHit> Raycast(const Vec3& origin, const Vec3& direction, float maxDistance,
                                  bool includeTriggers = true, const Collider* ignore = nullptr);

// --- navigation agents ------------------------------------------------------------------------
// Characters walk with the NavMeshAgent component (above): SetDestination, isStopped, speed,
// velocity, hasPath, Warp. It moves on the navigation mesh of its island once the scene is
// active; a run without navigation leaves agents standing.

// --- ads and analytics ------------------------------------------------------------------------
// The run's ad networks (their calls are on the main thread), or nullptr when it has none.
AdNetworks* Ads();
// The remote ad configuration address given to this run (--config-url), if any.
std::optional<std::string> AdConfigUrl();
// Starts the run's analytics service (once, from the reporter's start hook); false when the
// run has none, so events would be dropped.
bool StartAnalytics();
// The run's analytics client (queued events, batched uploads), or nullptr when it has none.
AnalyticsClient* Analytics();

// --- details of the calls above ---------------------------------------------------------------
namespace detail {
void* RunStateSlot(const std::type_info& type, std::shared_ptr<void> (*make)());
}

template <class T>
T& RunState() {
    if (!Running()) {
        static T processWide;
        return processWide;
    }
    return *static_cast<T*>(detail::RunStateSlot(
        typeid(T), [] { return std::shared_ptr<void>(std::make_shared<T>()); }));
}

}  // namespace ph::game
