// Camera.h -- a camera: the enabled camera of the highest depth draws the 3D view.
#pragma once

#include "platform/core/Component.h"
#include "platform/core/Math.h"

#include <vector>

namespace ph {

// Looks along its object's forward direction (local -Z). Among the enabled cameras on active
// objects, the one of the highest depth (the first in scene order on a tie) is the main camera:
// it draws the 3D view, and the player's aiming ray starts from it. A camera whose viewport is
// smaller than the screen draws on top of the main view as an inset instead.
class Camera : public Component {
public:
    enum class Clear : int32_t { Color, DepthOnly };

    float depth = 0;
    float fieldOfView = 60;       // vertical, degrees
    float nearClipPlane = 0.05f;  // metres
    float farClipPlane = 200;     // metres
    Color backgroundColor{0.45f, 0.62f, 0.85f, 1};
    Clear clearFlags = Clear::Color;
    Vec4 viewport{0, 0, 1, 1};  // x, y (up from the bottom), width, height: screen fractions

    bool IsInset() const { return viewport.z < 0.999f || viewport.w < 0.999f; }
    // World to camera.
    Mat4 ViewMatrix() const;
    Mat4 ProjectionMatrix(float aspect) const;

    // The main camera of the loaded scenes, or nullptr. Cheap: enabled cameras keep a list.
    static Camera* Main();
    // Width over height of the screen the main camera was last drawn to (16:9 before the first
    // drawn frame, and headless), for placing screen marks over points of the 3D view.
    static float MainAspect();
    static void SetMainAspect(float aspect);
    // Every enabled camera on an active object, in the order they were enabled.
    static const std::vector<Ref<Camera>>& Enabled();

    void OnEnable() override;
    void OnDisable() override;

    static void Describe(TypeBuilder<Camera>& t);
};

std::span<const std::string_view> EnumNamesOf(Camera::Clear);

}  // namespace ph
