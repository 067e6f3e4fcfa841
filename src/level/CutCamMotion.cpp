// CutCamMotion.cpp -- the opening-shot glide.
#include "level/CutCamMotion.h"

#include <algorithm>
#include <cmath>

#include "platform/face/Game.h"

// Glides the camera from where it stands when enabled to `to`, easing in and out, and turns it
// toward `lookAt` on each tick; enabling it again starts a new glide from its present place.
void CutCamMotion::Describe(ph::TypeBuilder<CutCamMotion>& t) {
    t.Field("to", &CutCamMotion::to);
    t.Field("lookAt", &CutCamMotion::lookAt);
    t.Field("seconds", &CutCamMotion::seconds);
}

void CutCamMotion::OnEnable() {
    m_from = gameObject()->Position();
    m_elapsed = 0;
}

void CutCamMotion::Update(float dt) {
    m_elapsed += dt;
    // A length of zero or less jumps straight to the end and avoids the division.
    float t = seconds > 0 ? std::clamp(m_elapsed / seconds, 0.0f, 1.0f) : 1.0f;
    // Smoothstep: at t = 0.25 this gives 0.0625 * 2.5 = 0.156, a slow start.
    t = t * t * (3 - 2 * t);
    ph::GameObject* go = gameObject();
    ph::Vec3 p = m_from + (to - m_from) * t;
    go->SetPosition(p);
    ph::Vec3 d = lookAt - p;
    float flat = std::sqrt(d.x * d.x + d.z * d.z);
    // Right at the target there is no direction to face, so the last rotation stays.
    if (flat < 1e-4f && std::fabs(d.y) < 1e-4f) return;
    // Forward is -z, hence the signs: a target at d = (0, 0, -5) gives yaw 0.
    float yaw = glm::degrees(std::atan2(-d.x, -d.z));
    float pitch = glm::degrees(std::atan2(d.y, flat));
    go->SetRotation(ph::EulerDegrees(ph::Vec3(pitch, yaw, 0)));
}
