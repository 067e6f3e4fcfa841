// Engine.h -- the engine: owns scenes, clock, calls, routines, tweens and preferences, and runs
// one frame at a time in a fixed order. This is the host's and the platform modules' header:
// game code reaches the engine only through platform/face/Game.h, and the hook plumbing between
// objects and the frame is in platform/core/detail/HookDispatch.h.
//
// Order inside a frame (Step), kept fixed so scripted runs repeat exactly:
//   1. clock: game delta = unscaled delta x time scale
//   2. systems' BeginFrame (input)
//   3. start hooks of components enabled since the last frame
//   4. systems' Physics (physics step, trigger and collision hooks), then start hooks again
//   5. per-frame ticks (Update)
//   6. timed routines
//   7. delayed and repeating calls
//   8. tweens (and their completion callbacks)
//   9. systems' LateUpdate (navigation agents, animation)
//  10. removal of destroyed objects
//  11. scene switch (a requested load, or a finished background load; without threads, the
//      background load's slice of work for this frame first)
//  12. quit, when asked for
//  13. systems' EndFrame (the front end draws after Step)
#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <typeinfo>
#include <utility>
#include <vector>

#include "platform/core/AsyncSceneLoad.h"
#include "platform/core/Input.h"
#include "platform/core/Math.h"
#include "platform/core/Ref.h"
#include "platform/core/Scene.h"
#include "platform/core/Threads.h"
#include "platform/core/Time.h"
#include "platform/core/detail/EngineSystem.h"

namespace ph {

class Component;
class Content;
class GameObject;
class Prefs;
class RandomSource;
class RoutineRunner;
class Scene;
class Scheduler;
class TweenSystem;
struct ContentError;
namespace detail {
class HookScope;
struct HookDispatch;
}  // namespace detail

struct EngineOptions {
    std::string contentDir;  // folder holding game.json, scenes/, assets/, prefabs/
    // The game's own names, set by its app (the engine names nothing itself): its folder in the
    // user's data and cache folders (see UserFolders.h), its window title and the user agent
    // the engine's HTTP clients send (empty: none).
    std::string appFolder;
    std::string appTitle;
    std::string userAgent;
    // Preference store file; empty: prefs.sqlite3 in the app's folder of the user's data folder
    // (UserDataFolder(appFolder)), or a store kept in memory for the run when appFolder is empty.
    std::string prefsPath;
    // The user's cache folder for what the device makes itself (navigation meshes baked at run
    // time when content has none up to date); empty: nothing is kept between runs. Never
    // inside contentDir: a run only reads content.
    std::string cacheDir;
    uint64_t seed = 1;
    bool headless = true;
    // Fixed-step runs: a background load's progress moves in fixed steps, one a frame at the
    // scene-switch point (each waiting for the loader thread, or doing the remaining steps
    // itself without threads, until the load has got that far), and it is finished after
    // kDeterministicLoadSteps frames, so scripted runs repeat exactly. Otherwise its progress is
    // the loader's own, read once a frame, and it is finished when the loader is. Either way a
    // finished load is then shown at full progress (0.9) for one whole frame and activated at
    // the switch point of the frame after.
    bool deterministicLoads = true;
    // Threads of the platform modules: the background scene load (here), the primary ad
    // network's event thread and the analytics uploader (the front end hands this on). Off,
    // each runs on the main thread between frames instead; always off in the browser build.
    bool threads = kThreadsAvailable;
    // Without threads a background load advances at every frame's scene-switch point for this
    // much wall time (at least one step a frame). Fixed-step runs (deterministicLoads) take a
    // fixed number of steps there instead, so the progress they see repeats too.
    double loadSliceSeconds = 0.008;
    int loadSliceSteps = 64;
};

class Engine {
public:
    explicit Engine(EngineOptions options);
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    // The engine the static faces (Time, Random, Input, Tween, Camera::Main, singletons) act
    // on: the one whose call is running (Start, Step, QuitNow, its destruction; on a loader
    // thread, the engine that started the load), else the one made or used last. Several
    // engines may live in one process (tests); each keeps its own run state.
    static Engine& Get() { return *Current(); }
    static Engine* Current() { return t_loaderEngine ? t_loaderEngine : s_current; }
    // Makes an engine the current one while it lives (Start, Step and QuitNow make theirs current
    // themselves, and leave it so), and gives the previous one back afterwards when that is
    // still alive.
    class Scope {
    public:
        explicit Scope(Engine& engine);
        ~Scope();
        Scope(const Scope&) = delete;
        Scope& operator=(const Scope&) = delete;

    private:
        Engine* m_prev;
    };
    // A number no other engine of this process has had (names a run in logs and tests; state
    // of one run belongs in RunState, not in statics compared with this).
    uint64_t Serial() const { return m_serial; }

    // State of a module that belongs to one run (the enabled cameras, a singleton's instance,
    // decoded media, the clip cache): one T per engine, made on first use, destroyed with the
    // engine after its scenes and systems. Thread-safe (loader threads reach it). T must be
    // default-constructible.
    template <class T>
    T& RunState() {
        return *static_cast<T*>(
            RunStateSlot(typeid(T), [] { return std::shared_ptr<void>(std::make_shared<T>()); }));
    }
    // The slot RunState<T> reads (and the game face's ph::game::RunState<T>): the T of this
    // engine for `type`, made by `make` on first use.
    void* RunStateSlot(const std::type_info& type, std::shared_ptr<void> (*make)());
    // The run state of the current engine; with no engine at all, one kept for the process
    // (code used without an engine: content tools, unit tests of a module).
    template <class T>
    static T& CurrentRunState() {
        if (Engine* e = Current()) return e->RunState<T>();
        static T processWide;
        return processWide;
    }

    // Loads every data asset and opens the first scene named by content/game.json (or `scene`).
    // False, with the errors logged, when that is impossible.
    bool Start(std::string_view scene = {});
    // Runs one frame of unscaledDt seconds.
    void Step(double unscaledDtSeconds);
    // Times the phases of every frame from now on (off by default) and gives the last frame's.
    void SetPhaseTiming(bool on) { m_phaseTiming = on; }
    const FramePhaseTimes& LastPhaseTimes() const { return m_phaseTimes; }

    // --- scenes ---
    // Replaces the active scene at this frame's scene-switch point (name ignores letter case).
    // An unknown or broken scene logs its errors and changes nothing.
    void LoadScene(std::string_view name);
    // Starts loading in the background (on a worker thread, or without threads in slices at the
    // scene-switch points of the frames that follow); the new scene replaces the active one at
    // the first scene-switch point after parsing has finished.
    std::shared_ptr<AsyncSceneLoad> LoadSceneAsync(std::string_view name);
    // A scene change has been asked for (LoadScene, or a background load) and the new scene has
    // not replaced the active one yet. Controls take no presses meanwhile (Button::Press), so a
    // second tap on a control that changes scene cannot act on the scene that is going away.
    bool SceneChangePending() const { return !m_pendingLoad.empty() || m_pendingAsync != nullptr; }
    Scene* ActiveScene() const { return m_active.get(); }
    Scene* PersistentScene() const { return m_persistent.get(); }
    std::vector<Scene*> LoadedScenes() const;
    // Object path lookup in the active scene, then the kept-across-scenes one.
    GameObject* Find(std::string_view path) const;
    GameObject* CreateObject(std::string name);
    // Removal at this frame's removal point (the object and its children).
    void Destroy(GameObject& object);
    void DontDestroyOnLoad(GameObject& object);
    // Deep copy of an object (components with their reflected fields) placed at `position`,
    // as a new root of the active scene.
    GameObject* Instantiate(const GameObject& original, const Vec3& position);
    // Every live component of a type in the loaded scenes, scene order (active scene first).
    std::vector<Component*> FindComponents(const struct RecordInfo& type,
                                           bool includeInactive) const;

    // --- quit and focus ---
    void RequestQuit() { m_quitRequested = true; }
    bool HasQuit() const { return m_hasQuit; }
    // Runs the quit hooks and unloads every scene now (also called by Step after a request).
    void QuitNow();
    void SetFocus(bool focused);
    bool focused() const { return m_focused; }

    // --- services ---
    const Clock& clock() const { return m_clock; }
    void SetTimeScale(float scale);
    Scheduler& scheduler() { return *m_scheduler; }
    RoutineRunner& routines() { return *m_routines; }
    TweenSystem& tweens() { return *m_tweens; }
    Content& content() { return *m_content; }
    Prefs& prefs() { return *m_prefs; }
    RandomSource& random() { return *m_random; }
    // The player's input; cleared of one-frame events at the end of every frame.
    InputState& input() { return m_input; }
    const EngineOptions& options() const { return m_options; }

    // The address opener; headless it logs "open-url: <address>".
    std::function<void(const std::string&)> openUrlHandler;
    bool cursorVisible = true;
    bool cursorLocked = false;

    // --- systems ---
    EngineSystem& AddSystem(std::unique_ptr<EngineSystem> system);
    template <class S>
    S* GetSystem() const {
        for (const auto& s : m_systems)
            if (auto* p = dynamic_cast<S*>(s.get())) return p;
        return nullptr;
    }

    uint64_t frame() const { return m_clock.frameCount; }

private:
    // The hook plumbing (objects, components, tweens and events hand their hooks to the frame):
    // reached through detail/HookDispatch.h.
    friend class detail::HookScope;
    friend struct detail::HookDispatch;
    Component* CurrentComponent() const { return m_current; }
    void RegisterTick(Component& c);
    void UnregisterTick(Component& c);
    void QueueStart(Component& c);
    size_t TickingCount() const;
    void RefreshActivity(GameObject& object);
    void WakeComponent(Component& c);
    void EnableComponent(Component& c);
    void DisableComponent(Component& c);

    struct PendingAsync;  // a background load: its thread or steps, result, the frame it began
    static inline Engine* s_current = nullptr;
    static inline thread_local Engine* t_loaderEngine = nullptr;
    std::mutex m_runStateMutex;
    std::vector<std::pair<const std::type_info*, std::shared_ptr<void>>> m_runState;
    void UpdateSubtree(GameObject& object, bool parentActive);
    void RunStarts();
    void RunTicks(float dt);
    void RunRemovals();
    void RunSceneSwitch();
    // Moves a background load's shown progress on and marks it ready when it is finished.
    void PublishProgress(PendingAsync& job);
    static constexpr float kLoadedProgress = 0.9f;
    static constexpr uint64_t kDeterministicLoadSteps = 4;
    // Without threads: this frame's slice of the background load's steps.
    void AdvanceBackgroundLoad();
    void ActivateScene(std::unique_ptr<Scene> scene);
    void UnloadScene(std::unique_ptr<Scene>& scene);
    void DestroyNow(GameObject& object);

    EngineOptions m_options;
    uint64_t m_serial = 0;
    Clock m_clock;
    float m_nextTimeScale = 1;
    std::unique_ptr<Scheduler> m_scheduler;
    std::unique_ptr<RoutineRunner> m_routines;
    std::unique_ptr<TweenSystem> m_tweens;
    std::unique_ptr<Content> m_content;
    std::unique_ptr<Prefs> m_prefs;
    std::unique_ptr<RandomSource> m_random;
    std::vector<std::unique_ptr<EngineSystem>> m_systems;
    InputState m_input;

    std::unique_ptr<Scene> m_active;
    std::unique_ptr<Scene> m_persistent;
    std::string m_pendingLoad;
    std::shared_ptr<PendingAsync> m_pendingAsync;

    std::vector<Component*> m_ticks;  // holes (nullptr) are compacted after the tick phase
    size_t m_tickHoles = 0;
    std::vector<Ref<Component>> m_startQueue;
    std::vector<Ref<GameObject>> m_removals;
    Component* m_current = nullptr;
    bool m_quitRequested = false;
    bool m_hasQuit = false;
    bool m_focused = true;
    bool m_phaseTiming = false;
    FramePhaseTimes m_phaseTimes;
};

}  // namespace ph
