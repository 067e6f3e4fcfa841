// CharacterSight.cpp -- sight and reach rays between characters and the player.
#include "characters/CharacterSight.h"

#include "platform/face/Game.h"

namespace characters {
namespace {

// A hit that does not block: the target itself, or a character (it moves, and one can look and
// reach past another).
bool SeesPast(const ph::PhysicsHit& hit, const ph::GameObject* target) {
    const ph::GameObject* go = hit.gameObject;
    if (!go || go == target) return true;
    if (dynamic_cast<const ph::CharacterController*>(hit.collider)) return true;
    return go->GetComponent<ph::NavMeshAgent>() != nullptr;
}

}  // namespace

ph::Vec3 EyesOf(const ph::GameObject& player) {
    if (const ph::GameObject* eyes = player.GetChild(0)) return eyes->Position();
    return player.Position() + ph::Vec3(0, kEyeHeightM, 0);
}

bool ClearLine(const ph::Vec3& from, const ph::Vec3& to, const ph::GameObject* target) {
    const ph::Vec3 line = to - from;
    float left = glm::length(line);
    if (left < 1e-4f) return true;
    const ph::Vec3 dir = line / left;
    ph::Vec3 at = from;
    // A few characters may stand on the line: look past each and go on.
    for (int i = 0; i < 4 && left > 1e-3f; ++i) {
        const auto hit = ph::game::Raycast(at, dir, left, false);
        if (!hit) return true;
        if (!SeesPast(*hit, target)) return false;
        const float step = hit->distance + 0.05f;
        at += dir * step;
        left -= step;
    }
    return true;
}

bool CanReach(const ph::GameObject& self, const ph::GameObject& player) {
    const ph::Vec3 up(0, kChestHeightM, 0);
    return ClearLine(self.Position() + up, player.Position() + up, &player);
}

}  // namespace characters
