// Engine.cpp -- the frame loop, scene switching and component lifecycle.
#include "platform/core/Engine.h"

#include <algorithm>
#include <chrono>
#if PH_THREADS
#include <thread>
#endif

#include "platform/content/Content.h"
#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/core/RoutineRunner.h"
#include "platform/core/Scene.h"
#include "platform/core/Scheduler.h"
#include "platform/core/Threads.h"
#include "platform/core/Tween.h"
#include "platform/core/TypeInfo.h"
#include "platform/core/detail/HookDispatch.h"
#include "platform/prefs/Prefs.h"

namespace ph {

using detail::HookScope;

// A background load. With threads a worker runs every step at once; without, the frames'
// scene-switch points call Advance for a slice of them. Either way the steps are the scene
// build's pieces, then each system's PrepareScene, in that order.
struct Engine::PendingAsync {
    std::shared_ptr<AsyncSceneLoad> handle;
#if PH_THREADS
    std::thread worker;
#endif
    // Set while the scene is being built; once it is null, the steps move on to preparing the
    // systems.
    std::unique_ptr<SceneBuild> build;
    // Bare pointers to systems the engine owns, taken when the load was requested, so the load
    // must end before those systems are destroyed.
    std::vector<EngineSystem*> systems;
    size_t prepared = 0;  // systems whose PrepareScene has run
    std::unique_ptr<Scene> result;
    std::vector<ContentError> errors;
    std::atomic<float> built{0};  // the loader's own progress, 0..0.9 (the handle shows a copy)
    // Set after result and errors are complete. The main thread reads those two only after seeing
    // this flag and joining the worker.
    std::atomic<bool> finished{false};
    // The frame that requested the load; fixed-step progress is counted from it.
    uint64_t startFrame = 0;
    bool ready = false;       // finished, shown at full progress, waiting to be activated
    uint64_t readyFrame = 0;  // the frame whose switch point found it ready

    // One step; true once the load is over (finished or failed).
    bool Advance() {
        if (finished.load()) return true;
        if (build) {
            if (build->Advance()) {
                result = build->TakeScene();
                build.reset();
                // A failed build ends the load here, so a later call returns at the top and
                // PrepareScene is never given a null scene.
                if (!result) finished.store(true);
            }
        } else if (prepared < systems.size()) {
            systems[prepared++]->PrepareScene(*result);
        }
        // With two systems, the step that ends the build leaves prepared at 0, the next two steps
        // raise it to 2, and the second of them finishes the load. With no systems, the build's
        // last step does.
        if (!build && prepared == systems.size()) finished.store(true);
        return finished.load();
    }
    void Join() {
#if PH_THREADS
        if (worker.joinable()) worker.join();
#endif
    }
    // The worker uses this object through a bare pointer, and destroying a std::thread that is
    // still joinable ends the program, so the join must come before the members go.
    ~PendingAsync() {
        Join();
    }
};

namespace {

void LogErrors(const std::vector<ContentError>& errors) {
    for (const auto& e : errors) Log::Error("content: " + e.ToString());
}

// Engines alive in this process, oldest first (main thread only).
std::vector<Engine*>& LiveEngines() {
    static std::vector<Engine*> live;
    return live;
}

// Appends the root and all its descendants breadth first, using the list itself as the queue. A
// parent always comes before its children, so walking the result backwards visits children first.
void CollectSubtree(GameObject& root, std::vector<GameObject*>& out) {
    size_t start = out.size();
    out.push_back(&root);
    for (size_t i = start; i < out.size(); ++i)
        for (GameObject* c : out[i]->Children()) out.push_back(c);
}

}  // namespace

Engine::Engine(EngineOptions options) : m_options(std::move(options)) {
    m_options.threads = UseThreads(m_options.threads);
    // The newest engine goes to the back of the list and becomes current; the destructor falls
    // back to the last one still alive.
    LiveEngines().push_back(this);
    s_current = this;
    static std::atomic<uint64_t> serials{0};
    m_serial = ++serials;
    m_scheduler = std::make_unique<Scheduler>();
    m_routines = std::make_unique<RoutineRunner>();
    m_tweens = std::make_unique<TweenSystem>();
    m_content = std::make_unique<Content>(m_options.contentDir);
    // An explicit path wins, then the default path for the application folder; with neither,
    // ":memory:" is passed.
    m_prefs = std::make_unique<Prefs>(!m_options.prefsPath.empty() ? m_options.prefsPath
                                      : m_options.appFolder.empty()
                                          ? std::string(":memory:")
                                          : Prefs::DefaultPath(m_options.appFolder));
    m_random = std::make_unique<RandomSource>(m_options.seed);
    m_persistent = std::make_unique<Scene>("DontDestroyOnLoad");
    // This scene never passes through ActivateScene, so it is marked loaded here; otherwise
    // RefreshActivity would keep its root objects inactive.
    m_persistent->m_loaded = true;
    openUrlHandler = [](const std::string& url) { Log::Info("open-url: " + url); };
}

Engine::~Engine() {
    s_current = this;  // the quit and destroy hooks of its objects act on this engine
    // Joins the worker first, since it may still be using the content and the systems that are
    // taken down below.
    m_pendingAsync.reset();
    // After QuitNow both scenes are already gone. Otherwise they are unloaded while the systems,
    // routines, tweens and scheduler still exist, because UnloadScene and the hooks it runs use
    // them.
    if (!m_hasQuit) {
        if (m_active) UnloadScene(m_active);
        if (m_persistent) UnloadScene(m_persistent);
    }
    m_routines.reset();
    m_tweens->Clear();
    m_scheduler->Clear();
    m_systems.clear();
    m_runState.clear();
    std::erase(LiveEngines(), this);
    s_current = LiveEngines().empty() ? nullptr : LiveEngines().back();
}

Engine::Scope::Scope(Engine& engine) : m_prev(s_current) {
    s_current = &engine;
}

Engine::Scope::~Scope() {
    const auto& live = LiveEngines();
    // The previous engine may have been destroyed inside the scope, so it is made current again
    // only if it is still in the live list.
    if (std::find(live.begin(), live.end(), m_prev) != live.end()) s_current = m_prev;
}

void* Engine::RunStateSlot(const std::type_info& type, std::shared_ptr<void> (*make)()) {
    std::lock_guard lock(m_runStateMutex);
    // Types are compared by value, since one type can have several type_info objects across shared
    // libraries. The returned pointer stays good as the list grows, because each state is held by
    // its own shared pointer until the engine is destroyed.
    for (auto& [t, state] : m_runState)
        if (*t == type) return state.get();
    m_runState.emplace_back(&type, make());
    return m_runState.back().second.get();
}

bool Engine::Start(std::string_view scene) {
    s_current = this;
    std::vector<ContentError> errors;
    // Assets come first because the fields of scene components refer to them by name.
    if (!m_content->LoadAssets(errors)) {
        LogErrors(errors);
        return false;
    }
    std::string name(scene.empty() ? std::string_view(m_content->firstScene()) : scene);
    if (name.empty()) {
        Log::Error("engine: no first scene (content/game.json names none)");
        return false;
    }
    auto loaded = m_content->LoadScene(name, errors);
    if (!loaded) {
        LogErrors(errors);
        return false;
    }
    // The same order as a background load: every system prepares the scene while it is still
    // detached, then it is activated.
    for (auto& s : m_systems) s->PrepareScene(*loaded);
    ActivateScene(std::move(loaded));
    return true;
}

EngineSystem& Engine::AddSystem(std::unique_ptr<EngineSystem> system) {
    m_systems.push_back(std::move(system));
    return *m_systems.back();
}

void Engine::SetTimeScale(float scale) {
    m_clock.timeScale = std::max(scale, 0.0f);
    // Step copies this value into the clock at the start of each frame, so setting the clock alone
    // would be undone by the next Step. The current frame's deltaTime is left as it is.
    m_nextTimeScale = m_clock.timeScale;
}

// --- frame ------------------------------------------------------------------------------------

void Engine::Step(double udt) {
    if (m_hasQuit) return;
    s_current = this;
    if (udt < 0) udt = 0;
    m_clock.frameCount++;
    m_clock.timeScale = m_nextTimeScale;
    m_clock.unscaledDeltaTime = static_cast<float>(udt);
    // Only game time is scaled: a step of 0.02 at scale 0.5 gives a deltaTime of 0.01 and an
    // unscaledDeltaTime of 0.02. At scale 0 the frame still runs every phase, with dt 0.
    m_clock.deltaTime = static_cast<float>(udt * m_clock.timeScale);
    m_clock.unscaledTime += udt;
    m_clock.time += m_clock.deltaTime;
    const float dt = m_clock.deltaTime;

    // Phase timing: one clock read at each phase boundary, only when asked for.
    using Steady = std::chrono::steady_clock;
    // Read once, so switching timing on or off during the frame cannot leave a half-measured
    // result.
    const bool timed = m_phaseTiming;
    Steady::time_point first, last;
    if (timed) first = last = Steady::now();
    auto lap = [&](double& slot) {
        if (!timed) return;
        Steady::time_point now = Steady::now();
        // Adds rather than assigns, because the update slot collects two separate stretches of the
        // frame.
        slot += std::chrono::duration<double>(now - last).count();
        last = now;
    };
    FramePhaseTimes times;

    for (auto& s : m_systems) s->BeginFrame(m_clock);
    lap(times.input);
    RunStarts();
    lap(times.update);
    for (auto& s : m_systems) s->Physics(dt);
    // Starts what the physics phase created or enabled, so that it can already tick in this frame.
    // What a tick creates waits for the next frame's first RunStarts.
    RunStarts();
    lap(times.physics);
    RunTicks(dt);
    m_routines->Run(m_clock.time, m_clock.frameCount);
    m_scheduler->Run(m_clock.time);
    m_tweens->Update(dt);
    lap(times.update);
    for (auto& s : m_systems) s->LateUpdate(dt);
    lap(times.late);
    // Removal, scene switch and quit come after all play phases, so objects destroyed during the
    // frame stay in memory until here and pointers held by running hooks remain usable.
    RunRemovals();
    RunSceneSwitch();
    if (m_quitRequested) QuitNow();
    for (auto& s : m_systems) s->EndFrame(m_clock);
    m_input.EndFrame();
    if (timed) {
        lap(times.end);
        times.total = std::chrono::duration<double>(last - first).count();
        m_phaseTimes = times;
    }
}

void Engine::RunStarts() {
    // The size is read again each time round because a Start hook can queue more components, which
    // then start in this same pass.
    for (size_t i = 0; i < m_startQueue.size(); ++i) {
        Component* c = m_startQueue[i].Get();
        if (!c) continue;
        // Cleared before the checks, so a component that is disabled right now can be queued again
        // when it is next enabled.
        c->m_startQueued = false;
        // An object removed before its first frame (a duplicate that removes itself at
        // creation) never starts.
        if (c->m_started || !c->IsActiveAndEnabled()) continue;
        // Set before the hook, so a Start that disables and enables its own component does not
        // queue a second start.
        c->m_started = true;
        HookScope scope(c);
        c->Start();
    }
    m_startQueue.clear();
}

void Engine::RunTicks(float dt) {
    // Components registered during the loop land beyond n and first tick next frame. Access is by
    // index because registering can reallocate the list.
    const size_t n = m_ticks.size();
    for (size_t i = 0; i < n; ++i) {
        Component* c = m_ticks[i];
        if (!c || !c->m_started || c->m_gameObject->m_destroying) continue;
        HookScope scope(c);
        c->Update(dt);
    }
    // Closes the gaps only after the loop, when no index is in use: [A, null, C] becomes [A, C]
    // and C's slot changes from 2 to 1.
    if (m_tickHoles == 0) return;
    size_t out = 0;
    for (size_t i = 0; i < m_ticks.size(); ++i) {
        if (Component* c = m_ticks[i]) {
            c->m_tickIndex = static_cast<int32_t>(out);
            m_ticks[out++] = c;
        }
    }
    m_ticks.resize(out);
    m_tickHoles = 0;
}

void Engine::RegisterTick(Component& c) {
    if (c.m_tickIndex >= 0 || !c.Type().ticks) return;
    c.m_tickIndex = static_cast<int32_t>(m_ticks.size());
    m_ticks.push_back(&c);
}

void Engine::UnregisterTick(Component& c) {
    if (c.m_tickIndex < 0) return;
    // The slot is emptied, not erased, so the indices kept by other components and by a running
    // RunTicks stay correct.
    m_ticks[static_cast<size_t>(c.m_tickIndex)] = nullptr;
    c.m_tickIndex = -1;
    ++m_tickHoles;
}

void Engine::QueueStart(Component& c) {
    if (c.m_started || c.m_startQueued) return;
    c.m_startQueued = true;
    m_startQueue.emplace_back(&c);
}

size_t Engine::TickingCount() const {
    return m_ticks.size() - m_tickHoles;
}

// --- activity ---------------------------------------------------------------------------------

void Engine::RefreshActivity(GameObject& object) {
    s_current = this;  // the hooks it runs act on this engine
    // A root object has no parent to ask, so its scene's loaded flag decides; objects of a scene
    // still being built therefore stay inactive and get no hooks.
    bool parentActive = object.m_parent ? object.m_parent->m_activeInHierarchy
                                        : (object.m_scene && object.m_scene->m_loaded);
    UpdateSubtree(object, parentActive);
}

void Engine::UpdateSubtree(GameObject& go, bool parentActive) {
    bool should = parentActive && go.m_activeSelf && !go.m_destroying;
    // Without a change here nothing below can change either, so the walk stops.
    if (should == go.m_activeInHierarchy) return;
    go.m_activeInHierarchy = should;
    Ref<GameObject> self(&go);
    if (should) {
        for (size_t i = 0; i < go.m_components.size(); ++i) {
            // A hook may have switched this object off again. That nested call has already
            // disabled the components and handled the children, so this one must not go on.
            if (!self.Get() || !go.m_activeInHierarchy) return;
            WakeComponent(*go.m_components[i]);
        }
    } else {
        for (size_t i = 0; i < go.m_components.size(); ++i) {
            Component& c = *go.m_components[i];
            // Routines stop with the object even for a component that is already disabled;
            // disabling a component by itself leaves its routines running.
            m_routines->StopAll(c);
            DisableComponent(c);
        }
    }
    std::vector<GameObject*> children = go.m_children;
    // Hooks can remove or move children during the walk, so it uses a copy with checked references
    // and skips a child that now has another parent.
    std::vector<Ref<GameObject>> refs(children.begin(), children.end());
    for (auto& r : refs) {
        GameObject* child = r.Get();
        if (!child || child->m_parent != &go) continue;
        // Passes the object's present state, not the one computed at the top, because a hook may
        // have changed it since.
        UpdateSubtree(*child, go.m_activeInHierarchy);
    }
}

void Engine::WakeComponent(Component& c) {
    if (!c.m_gameObject || !c.m_gameObject->m_activeInHierarchy) return;
    if (c.m_gameObject->m_destroying) return;  // removed by a hook of a sibling component
    if (!c.m_awoken) {
        // Set before the hook so that Awake runs once, even if it switches its own object off and
        // on.
        c.m_awoken = true;
        HookScope scope(&c);
        c.Awake();
    }
    // Checked again because Awake may have deactivated or destroyed the object. Destroy only marks
    // it until the removal point, so c is still valid here. A disabled component has had its Awake
    // but gets no OnEnable.
    if (c.m_enabled && c.m_gameObject->m_activeInHierarchy && !c.m_gameObject->m_destroying)
        EnableComponent(c);
}

void Engine::EnableComponent(Component& c) {
    // Before Awake nothing is enabled; WakeComponent calls again once Awake has run.
    if (c.m_live || !c.m_awoken) return;
    // State, tick slot and start request are in place before the hook, so an OnEnable that
    // disables the component again is undone properly by DisableComponent.
    c.m_live = true;
    RegisterTick(c);
    QueueStart(c);
    HookScope scope(&c);
    c.OnEnable();
}

void Engine::DisableComponent(Component& c) {
    if (!c.m_live) return;
    // Cleared first, so OnDisable is delivered once per OnEnable even if the hook disables the
    // component again.
    c.m_live = false;
    UnregisterTick(c);
    HookScope scope(&c);
    c.OnDisable();
}

// --- objects ----------------------------------------------------------------------------------

GameObject* Engine::CreateObject(std::string name) {
    s_current = this;  // the hooks it runs act on this engine
    // Before the first scene is active, new objects go to the persistent scene.
    Scene* scene = m_active ? m_active.get() : m_persistent.get();
    auto owned = std::make_unique<GameObject>(std::move(name));
    GameObject* go = owned.get();
    go->m_scene = scene;
    scene->Adopt(std::move(owned));
    scene->AddRoot(go);
    RefreshActivity(*go);
    return go;
}

void Engine::Destroy(GameObject& object) {
    if (object.m_destroying) return;
    // From now on the subtree takes no part in play (no creation, start, tick, press or
    // trigger); its disable and removal hooks run at the removal point.
    std::vector<GameObject*> subtree;
    CollectSubtree(object, subtree);
    for (GameObject* g : subtree) g->m_destroying = true;
    // Only the top object is queued. A later Destroy of one of its descendants returns early
    // because that object is already marked.
    m_removals.emplace_back(&object);
}

void Engine::RunRemovals() {
    // Disable and removal hooks may destroy further objects; those join the list and go in this
    // same pass. The reference is null if the object has already gone.
    for (size_t i = 0; i < m_removals.size(); ++i) {
        if (GameObject* go = m_removals[i].Get()) DestroyNow(*go);
    }
    m_removals.clear();
}

void Engine::DestroyNow(GameObject& object) {
    // Collected afresh, since children may have been attached after Destroy marked the subtree.
    std::vector<GameObject*> subtree;
    CollectSubtree(object, subtree);
    for (GameObject* g : subtree) g->m_destroying = true;
    // Disable hooks first (the object leaves play), then the removal hooks, deepest first.
    UpdateSubtree(object, false);
    for (auto it = subtree.rbegin(); it != subtree.rend(); ++it) {
        for (auto& c : (*it)->m_components) {
            // A component whose Awake never ran gets no OnDestroy either.
            if (!c->m_awoken) continue;
            HookScope scope(c.get());
            c->OnDestroy();
        }
    }
    Scene* scene = object.m_scene;
    if (object.m_parent)
        std::erase(object.m_parent->m_children, &object);
    else if (scene)
        scene->RemoveRoot(&object);
    if (!scene) return;
    for (auto it = subtree.rbegin(); it != subtree.rend(); ++it) {
        std::unique_ptr<GameObject> owned = scene->Release(*it);
        // The tick list holds bare pointers, so any slot still taken must be emptied before the
        // component is freed.
        for (auto& c : (*it)->m_components) {
            if (c->m_tickIndex >= 0) UnregisterTick(*c);
        }
        owned.reset();
    }
}

void Engine::DontDestroyOnLoad(GameObject& object) {
    // The whole tree moves, even when a child was passed, because a tree must not be split between
    // two scenes. Activity flags are untouched, so no hook runs.
    GameObject* root = &object;
    while (root->m_parent) root = root->m_parent;
    Scene* from = root->m_scene;
    if (!from || from == m_persistent.get()) return;
    std::vector<GameObject*> subtree;
    CollectSubtree(*root, subtree);
    from->RemoveRoot(root);
    for (GameObject* g : subtree) {
        // A scene owns each object separately and parents hold plain pointers, so ownership is
        // handed over one object at a time.
        m_persistent->Adopt(from->Release(g));
        g->m_scene = m_persistent.get();
    }
    m_persistent->AddRoot(root);
}

GameObject* Engine::Instantiate(const GameObject& original, const Vec3& position) {
    s_current = this;  // the hooks it runs act on this engine
    Scene* scene = m_active ? m_active.get() : m_persistent.get();
    // Build the copy detached (inactive hierarchy state), then let activation deliver hooks.
    std::vector<std::pair<const GameObject*, GameObject*>> todo;
    auto copyOne = [&](const GameObject& src, GameObject* parent) {
        auto owned = std::make_unique<GameObject>(src.name);
        GameObject* dst = owned.get();
        dst->tag = src.tag;
        dst->m_activeSelf = src.m_activeSelf;
        dst->m_localPosition = src.m_localPosition;
        dst->m_localRotation = src.m_localRotation;
        dst->m_localScale = src.m_localScale;
        dst->m_scene = scene;
        dst->m_parent = parent;
        if (parent) parent->m_children.push_back(dst);
        for (const auto& c : src.m_components) {
            if (!c->m_type || !c->m_type->createComponent) continue;
            std::unique_ptr<Component> copy(c->m_type->createComponent());
            copy->m_type = c->m_type;
            copy->m_gameObject = dst;
            copy->m_enabled = c->m_enabled;
            // Only reflected fields are copied. Other members, including the flags for Awake and
            // Start, keep their initial values, so the copy gets its own creation and start hooks.
            for (const FieldInfo* f : c->m_type->AllFields())
                f->type->copy(f->address(copy.get()), f->address(static_cast<Component*>(c.get())));
            dst->m_components.push_back(std::move(copy));
        }
        scene->Adopt(std::move(owned));
        return dst;
    };
    GameObject* root = copyOne(original, nullptr);
    todo.emplace_back(&original, root);
    // The list grows while it is walked: each copied object adds its children, so a parent's copy
    // exists before theirs is made.
    for (size_t i = 0; i < todo.size(); ++i)
        for (const GameObject* child : todo[i].first->m_children)
            todo.emplace_back(child, copyOne(*child, todo[i].second));
    scene->AddRoot(root);
    // Placed before activation, so Awake already sees the final position. The copy is a root even
    // when the original has a parent.
    root->SetPosition(position);
    RefreshActivity(*root);
    return root;
}

std::vector<Scene*> Engine::LoadedScenes() const {
    std::vector<Scene*> out;
    if (m_active) out.push_back(m_active.get());
    if (m_persistent) out.push_back(m_persistent.get());
    return out;
}

// The active scene is searched first, so its object wins over a persistent one with the same path.
GameObject* Engine::Find(std::string_view path) const {
    for (Scene* s : LoadedScenes())
        if (GameObject* go = s->Find(path)) return go;
    return nullptr;
}

std::vector<Component*> Engine::FindComponents(const RecordInfo& type, bool includeInactive) const {
    std::vector<Component*> out;
    std::vector<GameObject*> order;
    // Asking for the base type matches every component without a type check, even one with no type
    // record.
    const bool any = &type == &RecordOf<Component>();
    for (Scene* s : LoadedScenes()) {
        order.clear();
        for (GameObject* r : s->Roots()) CollectSubtree(*r, order);
        for (GameObject* g : order) {
            // Objects waiting for removal are left out even when inactive ones are wanted.
            if (g->m_destroying) continue;
            for (auto& c : g->m_components) {
                if (!any && (!c->m_type || !c->m_type->IsA(&type))) continue;
                if (includeInactive || c->IsActiveAndEnabled()) out.push_back(c.get());
            }
        }
    }
    return out;
}

// --- scenes -----------------------------------------------------------------------------------

void Engine::LoadScene(std::string_view name) {
    // Only notes the name; the switch happens at the end of the frame, and a second request in the
    // same frame replaces the first.
    m_pendingLoad = std::string(name);
}

std::shared_ptr<AsyncSceneLoad> Engine::LoadSceneAsync(std::string_view name) {
    m_pendingAsync.reset();  // an earlier background load is finished and dropped
    auto job = std::make_shared<PendingAsync>();
    job->handle = std::make_shared<AsyncSceneLoad>();
    job->handle->m_name = std::string(name);
    for (auto& s : m_systems) job->systems.push_back(s.get());
    job->build = m_content->BeginLoad(name, job->errors, &job->built);
    job->startFrame = m_clock.frameCount;
#if PH_THREADS
    if (m_options.threads) {
        // A bare pointer on purpose: if the worker shared ownership it could be the last owner,
        // and the job's destructor would then join its own thread.
        PendingAsync* raw = job.get();
        job->worker = std::thread([raw, this] {
            t_loaderEngine = this;
            while (!raw->Advance()) {
            }
            t_loaderEngine = nullptr;
        });
    }
#endif
    m_pendingAsync = job;
    return job->handle;
}

// Without threads: this frame's slice of the background load. A fixed-step run takes a fixed
// number of steps, so the progress it sees repeats; otherwise steps run until the time budget is
// spent. At least one step runs, so every load advances every frame.
void Engine::AdvanceBackgroundLoad() {
    PendingAsync& job = *m_pendingAsync;
    if (m_options.threads || job.finished.load()) return;
    if (m_options.deterministicLoads) {
        // A setting of 0 or less still gives one step.
        for (int i = 0; i < std::max(1, m_options.loadSliceSteps); ++i)
            if (job.Advance()) return;
        return;
    }
    using Steady = std::chrono::steady_clock;
    const Steady::time_point end =
        Steady::now() + std::chrono::duration_cast<Steady::duration>(std::chrono::duration<double>(
                            std::max(0.0, m_options.loadSliceSeconds)));
    while (!job.Advance()) {
        // The clock is checked after a step, so the slice can overrun its budget by up to the
        // length of one step.
        if (Steady::now() >= end) return;
    }
}

void Engine::RunSceneSwitch() {
    if (!m_pendingLoad.empty()) {
        std::string name = std::move(m_pendingLoad);
        // A moved-from string has no guaranteed content, so it is cleared; emptying it before
        // activation also lets hooks of the new scene request another load.
        m_pendingLoad.clear();
        // A direct load overrides a background one, which is joined and dropped even if the direct
        // load then fails.
        m_pendingAsync.reset();
        std::vector<ContentError> errors;
        auto scene = m_content->LoadScene(name, errors);
        // Logged on success too, since a scene can load with warnings.
        LogErrors(errors);
        if (!scene) {
            Log::Error("engine: scene '" + name + "' could not be loaded; staying in '" +
                       (m_active ? m_active->name() : std::string()) + "'");
            return;
        }
        for (auto& s : m_systems) s->PrepareScene(*scene);
        ActivateScene(std::move(scene));
        return;
    }
    if (!m_pendingAsync) return;
    PendingAsync& job = *m_pendingAsync;
    if (!job.ready) {
        AdvanceBackgroundLoad();
        PublishProgress(job);
        if (!job.ready) return;
        job.Join();
        LogErrors(job.errors);
        if (!job.result) {
            Log::Error("engine: scene '" + job.handle->sceneName() + "' could not be loaded");
            auto failed = std::move(m_pendingAsync);
            failed->handle->m_failed = true;
            failed->handle->m_done = true;
            return;
        }
        job.readyFrame = m_clock.frameCount;
        return;
    }
    // One whole frame at full progress (ticks, routines and the drawing after the step see it)
    // before the new scene replaces the old one, so a bar that follows the load is seen full.
    if (m_clock.frameCount < job.readyFrame + 2) return;
    // Taken out of the member first, so a hook of the new scene can begin another background load
    // without destroying this job while it is in use.
    auto done = std::move(m_pendingAsync);
    ActivateScene(std::move(done->result));
    done->handle->m_progress = 1.0f;
    done->handle->m_done = true;
}

void Engine::PublishProgress(PendingAsync& job) {
    if (!m_options.deterministicLoads) {
        job.ready = job.finished.load();
        job.handle->m_progress = job.ready ? kLoadedProgress : job.built.load();
        return;
    }
    // Fixed-step runs show the real progress at fixed marks, one a frame, each waited for (or,
    // without threads, worked for here), so a run repeats exactly whatever the loader's pace.
    const uint64_t step =
        std::min<uint64_t>(m_clock.frameCount - job.startFrame, kDeterministicLoadSteps);
    const float mark = kLoadedProgress * static_cast<float>(step) / kDeterministicLoadSteps;
    const bool last = step >= kDeterministicLoadSteps;
    // At the last mark only the finished flag ends the wait, which covers the systems' preparation
    // too; a failed load also sets it, so the loop cannot hang on one.
    while (!job.finished.load() && (last || job.built.load() < mark)) {
#if PH_THREADS
        if (m_options.threads) {
            std::this_thread::sleep_for(std::chrono::microseconds(50));
            continue;
        }
#endif
        job.Advance();
    }
    job.handle->m_progress = mark;
    job.ready = last;
}

void Engine::ActivateScene(std::unique_ptr<Scene> scene) {
    if (m_active) UnloadScene(m_active);
    m_active = std::move(scene);
    // Must precede the loop, because RefreshActivity reads this flag for root objects.
    m_active->m_loaded = true;
    std::vector<Ref<GameObject>> roots(m_active->m_roots.begin(), m_active->m_roots.end());
    for (auto& r : roots)
        if (GameObject* go = r.Get()) RefreshActivity(*go);
    // By now Awake and OnEnable have run across the scene, while Start hooks are only queued for
    // the next RunStarts.
    for (auto& s : m_systems) s->SceneActivated(*m_active);
}

void Engine::UnloadScene(std::unique_ptr<Scene>& scene) {
    if (!scene) return;
    // Systems are told first, while the scene's objects are still whole and active.
    for (auto& s : m_systems) s->SceneUnloading(*scene);
    scene->m_loaded = false;
    // Disable hooks may remove or move roots, hence the checked references. All disabling is done
    // before the first OnDestroy.
    std::vector<Ref<GameObject>> roots(scene->m_roots.begin(), scene->m_roots.end());
    for (auto& r : roots)
        if (GameObject* go = r.Get()) UpdateSubtree(*go, false);
    std::vector<GameObject*> all;
    for (GameObject* r : scene->m_roots) CollectSubtree(*r, all);
    for (auto it = all.rbegin(); it != all.rend(); ++it) {
        for (auto& c : (*it)->m_components) {
            if (!c->m_awoken) continue;
            HookScope hook(c.get());
            c->OnDestroy();
        }
    }
    // Empties leftover tick slots before the scene frees its components; the gaps are closed by
    // the next RunTicks.
    for (GameObject* g : all)
        for (auto& c : g->m_components)
            if (c->m_tickIndex >= 0) UnregisterTick(*c);
    scene.reset();
}

// --- quit and focus ---------------------------------------------------------------------------

void Engine::QuitNow() {
    if (m_hasQuit) return;
    s_current = this;
    m_quitRequested = false;
    // Only enabled components on active objects are told, and all of them before either scene is
    // unloaded.
    for (Component* c : FindComponents(RecordOf<Component>(), false)) {
        Ref<Component> live(c);
        if (!live.Get()) continue;
        HookScope scope(c);
        c->OnApplicationQuit();
    }
    UnloadScene(m_active);
    UnloadScene(m_persistent);
    // From here on Step does nothing and the destructor does not unload the scenes again.
    m_hasQuit = true;
}

void Engine::SetFocus(bool focused) {
    s_current = this;  // the hooks it runs act on this engine
    m_focused = focused;
    // The targets are gathered before any hook runs, then each is checked again, since an earlier
    // hook may have disabled or removed it.
    std::vector<Ref<Component>> targets;
    for (Component* c : FindComponents(RecordOf<Component>(), false)) targets.emplace_back(c);
    for (auto& r : targets) {
        Component* c = r.Get();
        if (!c || !c->IsActiveAndEnabled()) continue;
        HookScope scope(c);
        c->OnApplicationFocus(focused);
    }
}

}  // namespace ph
