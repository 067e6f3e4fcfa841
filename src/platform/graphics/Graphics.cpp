// Graphics.cpp -- camera matrices, the main camera, and the graphics components' reflection.
#include <array>
#include <cmath>
#include <glm/gtc/matrix_transform.hpp>

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/graphics/Camera.h"
#include "platform/graphics/MeshRenderer.h"
#include "platform/graphics/ParticleEmitter.h"

namespace ph {

// Cameras enter a per-run list when enabled and leave it when disabled; the main camera is picked
// by scanning that list on request, so no cached choice can go stale. The matrices are computed
// afresh from the object's transform and the camera's fields. The highlighted object is held apart
// from that, in one handle for the whole process. The rest describes the fields and enum names of
// the graphics components to reflection.
std::span<const std::string_view> EnumNamesOf(Camera::Clear) {
    // Same order as the enumerators: Color is 0, DepthOnly is 1.
    static constexpr std::array<std::string_view, 2> names = {"Color", "DepthOnly"};
    return names;
}

void Camera::Describe(TypeBuilder<Camera>& t) {
    t.Field("depth", &Camera::depth);
    t.Field("fieldOfView", &Camera::fieldOfView);
    t.Field("nearClipPlane", &Camera::nearClipPlane);
    t.Field("farClipPlane", &Camera::farClipPlane);
    t.Field("backgroundColor", &Camera::backgroundColor);
    t.Field("clearFlags", &Camera::clearFlags);
    t.Field("viewport", &Camera::viewport);
}

Mat4 Camera::ViewMatrix() const {
    GameObject* go = gameObject();
    // Built from position and rotation only, so a scaled object does not stretch the view.
    Mat4 world = glm::translate(Mat4(1), go->Position()) * glm::mat4_cast(go->Rotation());
    return glm::inverse(world);
}

namespace {

// The cameras' share of a run: the enabled ones and the main view's aspect.
struct CameraRunState {
    std::vector<Ref<Camera>> enabled;
    float mainAspect = 16.0f / 9.0f;
};

CameraRunState& Cameras() {
    return Engine::CurrentRunState<CameraRunState>();
}

std::vector<Ref<Camera>>& CameraList() {
    return Cameras().enabled;
}

}  // namespace

float Camera::MainAspect() {
    return Cameras().mainAspect;
}
void Camera::SetMainAspect(float aspect) {
    // Zero, negative, NaN and infinite values are dropped and the last good aspect stays, as when
    // a height of 0 makes the division infinite.
    if (aspect > 0 && std::isfinite(aspect)) Cameras().mainAspect = aspect;
}

Mat4 Camera::ProjectionMatrix(float aspect) const {
    return glm::perspective(glm::radians(fieldOfView), aspect > 0 ? aspect : 16.0f / 9.0f,
                            nearClipPlane, farClipPlane);
}

void Camera::OnEnable() {
    // Appending keeps the list in enabling order, which settles ties in Main().
    CameraList().emplace_back(this);
}

void Camera::OnDisable() {
    auto& list = CameraList();
    // The raw pointer is compared so this camera is found whatever its handle resolves to; entries
    // whose handle gives nullptr are swept out in the same pass.
    std::erase_if(list, [this](const Ref<Camera>& r) { return r.Unchecked() == this || !r.Get(); });
}

const std::vector<Ref<Camera>>& Camera::Enabled() {
    return CameraList();
}

Camera* Camera::Main() {
    Camera* best = nullptr;
    for (const Ref<Camera>& r : CameraList()) {
        Camera* cam = r.Get();
        // Insets never become the main camera, whatever their depth.
        if (!cam || cam->IsInset() || !cam->IsActiveAndEnabled()) continue;
        // The strict comparison keeps the earlier entry on a tie: with depths 0, 5, 5 the second
        // camera wins.
        if (!best || cam->depth > best->depth) best = cam;
    }
    return best;
}

namespace {
// Not part of CameraRunState, so it does not start afresh with a new run.
Ref<GameObject> g_highlighted;
}  // namespace

void MeshRenderer::SetHighlighted(GameObject* object) {
    g_highlighted = object;
}
GameObject* MeshRenderer::Highlighted() {
    return g_highlighted.Get();
}

bool MeshRenderer::IsHighlighted(const GameObject& object) {
    const GameObject* target = g_highlighted.Get();
    if (!target) return false;
    // Walks from the object up to its root, so a child of the highlighted object counts as
    // highlighted but a parent of it does not.
    for (const GameObject* o = &object; o; o = o->Parent())
        if (o == target) return true;
    return false;
}

bool MeshRenderer::IsPrimitive(std::string_view mesh) {
    // The match is exact and case-sensitive: "box" is a primitive, "Box" is not.
    for (std::string_view p : {"box", "plane", "cylinder", "sphere", "capsule"})
        if (mesh == p) return true;
    return false;
}

void MeshRenderer::Describe(TypeBuilder<MeshRenderer>& t) {
    t.Field("mesh", &MeshRenderer::mesh);
    t.Field("color", &MeshRenderer::color);
    t.Field("texture", &MeshRenderer::texture);
    t.Field("tile", &MeshRenderer::tile);
    t.Field("glow", &MeshRenderer::glow);
}

std::span<const std::string_view> EnumNamesOf(Light::Kind) {
    static constexpr std::array<std::string_view, 2> names = {"Directional", "Point"};
    return names;
}

void Light::Describe(TypeBuilder<Light>& t) {
    t.Field("kind", &Light::kind);
    t.Field("color", &Light::color);
    t.Field("intensity", &Light::intensity);
    t.Field("range", &Light::range);
    t.Field("shadows", &Light::shadows);
    t.Field("ambient", &Light::ambient);
    t.Field("fogColor", &Light::fogColor);
    t.Field("fogStart", &Light::fogStart);
    t.Field("fogEnd", &Light::fogEnd);
    t.Field("fogAmount", &Light::fogAmount);
}

void RegisterGraphicsTypes() {
    // The returned records are not needed here; the calls are made for their effect of making each
    // type known.
    RecordOf<Camera>();
    RecordOf<MeshRenderer>();
    RecordOf<Light>();
    RecordOf<ParticleEmitter>();
}

}  // namespace ph
