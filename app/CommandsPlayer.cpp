// CommandsPlayer.cpp -- script commands that move and turn the player through its own input.
#include <charconv>
#include <cmath>
#include <optional>

#include "GameHost.h"
#include "HostSystems.h"
#include "ScriptRunner.h"
#include "level/FirstHints.h"
#include "platform/core/GameObject.h"
#include "platform/core/Input.h"
#include "platform/core/TypeInfo.h"
#include "platform/physics/Collider.h"
#include "platform/physics/FirstPersonController.h"

namespace app {
namespace {

constexpr float kArrivalM = 0.3f;  // horizontal distance that counts as arrived

ph::FirstPersonController* ThePlayer(ph::Engine& e, std::string& error) {
    auto found = e.FindComponents(ph::RecordOf<ph::FirstPersonController>(), false);
    if (found.empty()) {
        error = "no active player (FirstPersonController) in the loaded scenes";
        return nullptr;
    }
    return static_cast<ph::FirstPersonController*>(found.front());
}

// Where to aim at an object: the centre of its collider when it has one.
ph::Vec3 AimPoint(const ph::GameObject& go) {
    for (const auto& c : go.Components())
        if (auto* col = dynamic_cast<ph::Collider*>(c.get()))
            return ph::Vec3(go.WorldMatrix() * ph::Vec4(col->center, 1));
    return go.Position();
}

std::optional<float> Number(const std::string& s) {
    float v = 0;
    auto r = std::from_chars(s.data(), s.data() + s.size(), v);
    if (r.ec != std::errc() || r.ptr != s.data() + s.size() || !std::isfinite(v))
        return std::nullopt;
    return v;
}

}  // namespace

void AddPlayerCommands(ScriptRunner& runner, GameHost& host) {
    // A scripted run plays as a player who has seen the first-time hints; `hints on` brings
    // them back as a real run has them (read from and kept in the store).
    {
        ph::Engine::Scope scope(host.engine());
        FirstHints::UseStore(false);
    }
    runner.AddCommand("hints", [&host](const ScriptCommand& cmd, std::string& error) {
        if (cmd.args[0] != "on" && cmd.args[0] != "off") {
            error = "hints on|off";
            return false;
        }
        ph::Engine::Scope scope(host.engine());
        FirstHints::UseStore(cmd.args[0] == "on");
        return true;
    });

    // `key NAME down|up` holds or releases a key; `key NAME` presses it for one frame (down in
    // that frame, released after it), as a tap of the key would.
    runner.AddCommand("key", [&host, &runner](const ScriptCommand& cmd, std::string& error) {
        ph::InputState& input = host.engine().input();
        const std::string name = cmd.args[0];
        if (cmd.args.size() == 1) {
            input.SetKey(name, true);
            const uint64_t pressed = host.engine().clock().frameCount;
            runner.Await([&host, pressed] { return host.engine().clock().frameCount > pressed; }, 1,
                         [&input, name](bool, std::string&) {
                             input.SetKey(name, false);
                             return true;
                         });
            return true;
        }
        const std::string& state = cmd.args[1];
        if (state != "down" && state != "up") {
            error = "key NAME [down|up]";
            return false;
        }
        input.SetKey(name, state == "down");
        return true;
    });

    runner.AddCommand("look-at", [&host](const ScriptCommand& cmd, std::string& error) {
        ph::Engine& e = host.engine();
        ph::GameObject* target = e.Find(cmd.args[0]);
        if (!target) {
            error = "no object at " + cmd.args[0];
            return false;
        }
        ph::FirstPersonController* player = ThePlayer(e, error);
        if (!player) return false;
        player->LookAt(AimPoint(*target));
        return true;
    });

    // Walks the player to a point (or an object) through its own input at `pace` of the full
    // stick (1: the full pace, a run; 0.5: a walk).
    auto walk = [&host, &runner](const ScriptCommand& cmd, std::string& error, float pace) {
        ph::Engine& e = host.engine();
        ph::Vec3 goal{0};
        size_t maxIndex = 1;
        if (cmd.args.size() >= 3 && Number(cmd.args[0]) && Number(cmd.args[1]) &&
            Number(cmd.args[2])) {
            goal = ph::Vec3(*Number(cmd.args[0]), *Number(cmd.args[1]), *Number(cmd.args[2]));
            maxIndex = 3;
        } else {
            ph::GameObject* target = e.Find(cmd.args[0]);
            if (!target) {
                error = "no object at " + cmd.args[0];
                return false;
            }
            goal = target->Position();
        }
        double max = 30;
        if (!ParseSeconds(cmd.args, maxIndex, 30, max)) {
            error = "expected seconds, got " + cmd.args[maxIndex];
            return false;
        }
        ph::FirstPersonController* player = ThePlayer(e, error);
        if (!player) return false;
        ph::Ref<ph::FirstPersonController> ref(player);
        auto distance = [ref, goal] {
            ph::Vec3 d = goal - ref.Get()->gameObject()->Position();
            return std::sqrt(d.x * d.x + d.z * d.z);
        };
        ph::InputState& input = e.input();
        runner.Await(
            [&host, &e, &input, ref, goal, distance, pace] {
                ph::FirstPersonController* p = ref.Get();
                if (!p || !p->IsActiveAndEnabled()) return true;  // the level took the player away
                float d = distance();
                if (d <= kArrivalM) return true;
                // Turn toward the goal and walk on, slowing down so as not to overshoot.
                ph::Vec3 to = goal - p->gameObject()->Position();
                float wanted = glm::degrees(std::atan2(-to.x, -to.z));
                float turn = std::remainder(wanted - p->yaw(), 360.0f);
                input.lookDegrees.x = -turn / (p->lookScale != 0 ? p->lookScale : 1);
                float step = p->walkSpeed * static_cast<float>(host.dt()) *
                             std::max(e.clock().timeScale, 1e-4f);
                input.moveAxis = ph::Vec2(0, std::clamp(d / std::max(step, 1e-4f), 0.05f, pace));
                return false;
            },
            max,
            [&input, ref, distance, max](bool arrived, std::string& error) {
                input.moveAxis = ph::Vec2(0);
                if (!ref.Get() || !ref.Get()->IsActiveAndEnabled()) {
                    error = "the player is no longer active";
                    return false;
                }
                if (!arrived) {
                    char buf[96];
                    std::snprintf(buf, sizeof buf, "did not arrive within %.2f s (%.2f m short)",
                                  max, distance());
                    error = buf;
                }
                return arrived;
            });
        return true;
    };
    runner.AddCommand("move-to", [walk](const ScriptCommand& cmd, std::string& error) {
        return walk(cmd, error, 1.0f);
    });
    runner.AddCommand("sneak-to", [walk](const ScriptCommand& cmd, std::string& error) {
        return walk(cmd, error, 0.5f);
    });
}

}  // namespace app
