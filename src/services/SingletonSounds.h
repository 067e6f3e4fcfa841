// SingletonSounds.h -- the lazily creating accessor of the one sound player, under a lock.
#pragma once

#include <mutex>
#include <string>

#include "platform/face/Game.h"

// Base of a component type T of which one instance serves the whole run. `instance()` finds the
// live one in the loaded scenes, or creates one on a new kept-across-scenes object named
// "(singleton) T". Once that instance has been destroyed (on quit) the accessor refuses, for
// the rest of the run, and returns nothing.
template <class T>
class SingletonSounds : public ph::Component {
public:
    static T* instance() {
        State& s = TheState();
        if (s.applicationIsQuitting) {
            ph::Log::Warning(
                "[Singleton] Instance '" + TypeName() +
                "' already destroyed on application quit. Won't create again - returning null.");
            return nullptr;
        }
        std::lock_guard lock(s._lock);
        if (T* live = s._instance.Get()) return live;
        auto found = ph::game::FindComponents(ph::RecordOf<T>(), true);
        s._instance = found.empty() ? nullptr : static_cast<T*>(found.front());
        if (found.size() >= 2) {
            ph::Log::Error(
                "[Singleton] Something went really wrong  - there should never be more than 1 "
                "singleton! Reopening the scene might fix it.");
            return s._instance.Get();
        }
        if (!s._instance.Get()) {
            ph::GameObject* singleton = ph::game::CreateObject("GameObject");
            T* created = singleton->AddComponent<T>();  // its creation hook runs here
            s._instance = created;
            singleton->name = "(singleton) " + TypeName();
            ph::game::DontDestroyOnLoad(*singleton);
            ph::Log::Info("[Singleton] An instance of " + TypeName() +
                          " is needed in the scene, so '" + singleton->name +
                          "' was created with DontDestroyOnLoad.");
        } else {
            ph::Log::Info("[Singleton] Using instance already created: " +
                          s._instance.Get()->gameObject()->name);
        }
        return s._instance.Get();
    }

    // Marks the run's instance as gone: the accessor returns nothing from now on.
    void OnDestroy() override { TheState().applicationIsQuitting = true; }

private:
    struct State {
        ph::Ref<T> _instance;
        std::mutex _lock;
        bool applicationIsQuitting = false;
    };
    // Class-wide state belongs to one run: the engine keeps it, so a new engine starts afresh.
    static State& TheState() { return ph::game::RunState<State>(); }
    static std::string TypeName() { return ph::ShortTypeName(typeid(T)); }
};
