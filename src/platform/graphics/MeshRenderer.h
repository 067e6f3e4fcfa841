// MeshRenderer.h -- draws a mesh (a primitive or a glTF model) with a colour and a texture.
#pragma once

#include <string>

#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/Ref.h"

namespace ph {

// `mesh` is a primitive ("box", "plane", "cylinder", "sphere", "capsule"; centred, scaled by the
// object's transform: a 1 m box, a 1 x 1 m plane facing up, a sphere 1 m across, a cylinder and a
// capsule 1 m across and 2 m tall) or a glTF model file under content/ ("models/chair.gltf").
// `texture` names a PNG under content/ (empty: colour only). `tile` > 0 repeats the texture every
// `tile` metres in world space, whatever the object's scale (floors, walls, tiles at real size);
// 0 uses the mesh's own UVs. `glow` (0..1) is added to the lit colour (surfaces that should read
// lighter than their light gives them: ceilings, lamp shades). Drawn while the object is active.
// The highlighted object (one at a time, with its children) draws with a gentle extra glow: the
// prop the player aims at.
class MeshRenderer : public Component {
public:
    std::string mesh = "box";
    Color color = Color::White();
    std::string texture;
    float tile = 0;
    float glow = 0;

    static void SetHighlighted(GameObject* object);  // nullptr: none
    static GameObject* Highlighted();
    static bool IsHighlighted(const GameObject& object);  // it or one of its parents
    static constexpr float kHighlightGlow = 0.22f;

    static bool IsPrimitive(std::string_view mesh);
    static void Describe(TypeBuilder<MeshRenderer>& t);
};

// A light; its `kind` ("Directional" or "Point") says what it is. A Directional one is the
// scene's sun with its ambient light (the first active one is used: its object's forward is the
// way the light travels) and its distance fog, from none at fogStart metres from the camera to
// fogAmount (0..1, 0: no fog) of fogColor at fogEnd; with `shadows` it casts shadows (when the
// graphics quality has them). A Point light is a lamp at its
// object's position: color times intensity, fading to nothing at `range` metres; each view is
// lit by the four lamps nearest its camera. A light shines while its object is active and the
// component enabled: switching either off takes its light away that frame (a lamp that goes
// out darkens its room).
class Light : public Component {
public:
    enum class Kind : int32_t { Directional, Point };

    Kind kind = Kind::Directional;
    Color color{1.0f, 0.97f, 0.9f, 1};
    float intensity = 1;
    float range = 6;      // Point: metres
    bool shadows = true;  // Directional
    Color ambient{0.32f, 0.34f, 0.4f, 1};
    Color fogColor{0.75f, 0.82f, 0.9f, 1};
    float fogStart = 30;
    float fogEnd = 120;
    float fogAmount = 0;

    static void Describe(TypeBuilder<Light>& t);
};

std::span<const std::string_view> EnumNamesOf(Light::Kind);

void RegisterGraphicsTypes();

}  // namespace ph
