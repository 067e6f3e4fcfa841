// MeshRenderer.h -- draws a mesh (a primitive or a glTF model) with a colour and a texture.
#pragma once

#include <string>

#include "platform/core/Component.h"
#include "platform/core/Math.h"

namespace ph {

// `mesh` is a primitive ("box", "plane", "cylinder", "sphere", "capsule"; centred, scaled by the
// object's transform: a 1 m box, a 1 x 1 m plane facing up, a sphere 1 m across, a cylinder and a
// capsule 1 m across and 2 m tall) or a glTF model file under content/ ("models/chair.gltf").
// `texture` names a PNG under content/ (empty: colour only). Drawn while the object is active.
class MeshRenderer : public Component {
public:
    std::string mesh = "box";
    Color color = Color::White();
    std::string texture;

    static bool IsPrimitive(std::string_view mesh);
    static void Describe(TypeBuilder<MeshRenderer>& t);
};

// The scene's directional light and ambient light (the first active one is used).
class Light : public Component {
public:
    Color color{1.0f, 0.97f, 0.9f, 1};
    float intensity = 1;
    Color ambient{0.32f, 0.34f, 0.4f, 1};

    static void Describe(TypeBuilder<Light>& t);
};

void RegisterGraphicsTypes();

}  // namespace ph
