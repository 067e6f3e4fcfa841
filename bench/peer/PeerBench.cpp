// PeerBench.cpp -- our side of the side-by-side benchmark: builds one synthetic scene exactly as
// godot/Main.gd does and prints the mean wall time of a whole engine frame at a fixed 1/60 s.
//
//   bench_peer kind=empty|ticking|tweens|timers count=N [warmup=W] [frames=M]
//   -> "ours KIND COUNT NS_PER_FRAME"
//
// The scenes: N objects, each with a script that accumulates a timer and flips a flag each
// second; N objects, each with a looping one-second scale tween (1 -> 2, out-quad, restarting);
// N one-shot timers of 0.25..0.44 s that start themselves again when they fire.
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "platform/core/Component.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Tween.h"

namespace {

// Accumulates a timer and flips a flag each second.
class Ticker : public ph::Component {
public:
    float timer = 0;
    bool flag = false;
    void Update(float dt) override {
        timer += dt;
        if (timer >= 1.0f) {
            timer -= 1.0f;
            flag = !flag;
        }
    }
    static void Describe(ph::TypeBuilder<Ticker>& t) { t.Field("timer", &Ticker::timer); }
};

// A one-shot timer that starts itself again when it fires (a delayed call of its operation).
class Restarter : public ph::Component {
public:
    double waitSeconds = 0.25;
    int32_t fired = 0;
    void Fire() {
        ++fired;
        Invoke("Fire", waitSeconds);
    }
    static void Describe(ph::TypeBuilder<Restarter>& t) {
        t.Field("fired", &Restarter::fired);
        t.Operation("Fire", &Restarter::Fire);
    }
};

}  // namespace

int main(int argc, char** argv) {
    std::string kind = "empty";
    int count = 0, warmup = 120, frames = 600;
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        size_t eq = a.find('=');
        if (eq == std::string::npos) continue;
        std::string key = a.substr(0, eq), value = a.substr(eq + 1);
        if (key == "kind")
            kind = value;
        else if (key == "count")
            count = std::atoi(value.c_str());
        else if (key == "warmup")
            warmup = std::atoi(value.c_str());
        else if (key == "frames")
            frames = std::atoi(value.c_str());
    }
    if (frames <= 0) return 2;

    namespace fs = std::filesystem;
    fs::path dir = fs::temp_directory_path() / ("ph-peer-" + std::to_string(::getpid()));
    fs::create_directories(dir / "scenes");
    fs::create_directories(dir / "assets");
    std::ofstream(dir / "game.json") << R"({"firstScene": "Empty"})";
    std::ofstream(dir / "scenes/Empty.json") << R"({"objects": []})";

    ph::Log::SetStdout(false);
    ph::RecordOf<Ticker>();
    ph::RecordOf<Restarter>();
    ph::EngineOptions o;
    o.contentDir = dir.string();
    o.prefsPath = ":memory:";
    auto engine = std::make_unique<ph::Engine>(o);
    if (!engine->Start()) return 2;
    for (int i = 0; i < count; ++i) {
        ph::GameObject* go = engine->CreateObject("o");
        if (kind == "ticking") {
            go->AddComponent<Ticker>();
        } else if (kind == "tweens") {
            ph::Tween::ScaleTo(*go, 2.0f, 1.0f).SetLoops(-1, ph::LoopMode::Restart);
        } else if (kind == "timers") {
            auto* r = go->AddComponent<Restarter>();
            r->waitSeconds = 0.25 + 0.25 * static_cast<double>(i % 4) / 4.0;
            r->Invoke("Fire", r->waitSeconds);
        }
    }
    const double dt = 1.0 / 60.0;
    for (int f = 0; f < warmup; ++f) engine->Step(dt);
    auto start = std::chrono::steady_clock::now();
    for (int f = 0; f < frames; ++f) engine->Step(dt);
    double ns =
        std::chrono::duration<double, std::nano>(std::chrono::steady_clock::now() - start).count() /
        frames;
    std::printf("ours %s %d %.1f\n", kind.c_str(), count, ns);
    engine.reset();
    fs::remove_all(dir);
    return 0;
}
