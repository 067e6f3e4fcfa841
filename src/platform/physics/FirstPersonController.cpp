// FirstPersonController.cpp -- walking and looking.
#include "platform/physics/FirstPersonController.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Engine.h"
#include "platform/core/Input.h"
#include "platform/physics/CharacterController.h"
#include "platform/physics/PhysicsSystem.h"

namespace ph {

void FirstPersonController::Describe(TypeBuilder<FirstPersonController>& t) {
    t.Field("head", &FirstPersonController::head);
    t.Field("walkSpeed", &FirstPersonController::walkSpeed);
    t.Field("gravity", &FirstPersonController::gravity);
    t.Field("maxPitch", &FirstPersonController::maxPitch);
    t.Field("lookScale", &FirstPersonController::lookScale);
    t.Property<float>("yaw", [](FirstPersonController& f) { return f.yaw(); });
    t.Property<float>("pitch", [](FirstPersonController& f) { return f.pitch(); });
}

void FirstPersonController::Awake() {
    // Start from the object's own heading (a level places the player with a rotation).
    Vec3 f = gameObject()->Forward();
    m_yaw = glm::degrees(std::atan2(-f.x, -f.z));
}

void FirstPersonController::OnEnable() {
    Vec3 f = gameObject()->Forward();
    m_yaw = glm::degrees(std::atan2(-f.x, -f.z));
    m_fallSpeed = 0;
}

void FirstPersonController::ApplyAngles() {
    // Unchanged angles leave the transforms alone (nothing downstream needs to resync).
    Quat body = EulerDegrees(Vec3(0, m_yaw, 0));
    if (std::fabs(glm::dot(body, gameObject()->Rotation())) < 1 - 1e-7f)
        gameObject()->SetRotation(body);
    if (GameObject* h = head.Get()) {
        Quat pitch = EulerDegrees(Vec3(m_pitch, 0, 0));
        if (std::fabs(glm::dot(pitch, h->localRotation())) < 1 - 1e-7f) h->SetLocalRotation(pitch);
    }
}

void FirstPersonController::LookAt(const Vec3& point) {
    Vec3 eye = head.Get() ? head.Get()->Position() : gameObject()->Position();
    Vec3 d = point - eye;
    float flat = std::sqrt(d.x * d.x + d.z * d.z);
    if (flat < 1e-5f && std::fabs(d.y) < 1e-5f) return;
    m_yaw = glm::degrees(std::atan2(-d.x, -d.z));
    m_pitch = std::clamp(glm::degrees(std::atan2(d.y, flat)), -maxPitch, maxPitch);
    ApplyAngles();
}

void FirstPersonController::Update(float dt) {
    InputState& in = Engine::Get().input();
    Vec2 look = in.lookDegrees * lookScale * in.lookSensitivity;
    if (in.invertLook) look.y = -look.y;
    // Look input is already in degrees for this frame; a paused game does not turn either.
    if (Engine::Get().clock().timeScale >= 0.01f) {
        m_yaw -= look.x;
        m_pitch = std::clamp(m_pitch + look.y, -maxPitch, maxPitch);
    }
    // Face the current heading even when something else turned the object (a level start).
    Vec3 f = gameObject()->Forward();
    float objectYaw = glm::degrees(std::atan2(-f.x, -f.z));
    if (look.x == 0 && std::fabs(objectYaw - m_yaw) > 0.01f) m_yaw = objectYaw;
    ApplyAngles();

    auto* controller = GetComponent<CharacterController>();
    if (!controller || !controller->IsActiveAndEnabled() || dt <= 0) return;
    Vec2 move = in.Move();
    Quat heading = EulerDegrees(Vec3(0, m_yaw, 0));
    Vec3 forward = heading * Vec3(0, 0, -1);
    Vec3 right = heading * Vec3(1, 0, 0);
    Vec3 horizontal = (forward * move.y + right * move.x) * walkSpeed * dt;
    m_fallSpeed += gravity * dt;
    bool grounded = controller->Move(horizontal + Vec3(0, m_fallSpeed * dt, 0));
    if (grounded && m_fallSpeed < 0) m_fallSpeed = -1;  // keep pressing onto the floor, gently
}

}  // namespace ph
