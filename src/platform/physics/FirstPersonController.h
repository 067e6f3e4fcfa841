// FirstPersonController.h -- walking and looking around through the character controller.
#pragma once

#include "platform/core/Component.h"
#include "platform/core/GameObject.h"

namespace ph {

class CharacterController;

// Reads the frame's input (keys, sticks, touch controls: Input::Move and Input::Look) and moves
// the object's CharacterController: walk speed on the ground, gravity, yaw on the object and
// pitch on `head` (the camera's object, usually a child). Runs on game time, so a paused game
// does not move.
class FirstPersonController : public Component {
public:
    Ref<GameObject> head;
    float walkSpeed = 3.5f;  // metres per second
    float gravity = -12;     // metres per second squared
    float maxPitch = 80;     // degrees up or down
    float lookScale = 1;     // multiplies the input's look degrees

    void Awake() override;
    void OnEnable() override;
    void Update(float dt) override;

    // Turns the view to aim at a world point (yaw on the body, pitch on the head).
    void LookAt(const Vec3& point);
    float yaw() const { return m_yaw; }
    float pitch() const { return m_pitch; }

    static void Describe(TypeBuilder<FirstPersonController>& t);

private:
    void ApplyAngles();
    float m_yaw = 0;    // degrees about world +Y
    float m_pitch = 0;  // degrees, up positive
    float m_fallSpeed = 0;
};

}  // namespace ph
