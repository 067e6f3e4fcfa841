// EngineSystem.h -- the frame hooks a platform module takes part in the frame with, and the
// frame's phase times: plumbing between the engine and its modules, not part of the game's face.
#pragma once

namespace ph {

class Scene;
struct Clock;

// A platform module that takes part in the frame (physics, audio, navigation, input, ads). The
// host adds them (Engine::AddSystem); game code never sees one (platform/face/Game.h gives it
// calls instead).
class EngineSystem {
public:
    virtual ~EngineSystem() = default;
    virtual void BeginFrame(const Clock&) {}
    virtual void Physics(float dt) { (void)dt; }
    virtual void LateUpdate(float dt) { (void)dt; }
    virtual void EndFrame(const Clock&) {}
    // A scene is about to lose its objects, or has just been activated.
    virtual void SceneUnloading(Scene&) {}
    virtual void SceneActivated(Scene&) {}
    // A scene has been read but not activated; runs on the loader thread for background loads
    // (on the main thread between frames when the run has no threads): bake what the scene
    // needs here. Must touch nothing but the scene and the system itself.
    virtual void PrepareScene(Scene&) {}
};

// Wall time of the phases of one frame, seconds (the developer overlay shows them). Filled only
// while phase timing is on (Engine::SetPhaseTiming): it costs six clock reads a frame.
struct FramePhaseTimes {
    double input = 0;    // systems' BeginFrame (input, ad networks)
    double physics = 0;  // systems' Physics (step, triggers, collisions) and the starts after it
    double update = 0;   // starts, ticks, routines, delayed calls, tweens
    double late = 0;     // systems' LateUpdate (navigation agents, animation)
    double end = 0;      // removals, scene switch, quit, systems' EndFrame (drawing)
    double total = 0;    // the whole step
};

}  // namespace ph
