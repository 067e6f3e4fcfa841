// Material.h -- how a mesh surface looks: a colour, an optional texture, its tiling and switches.
#pragma once

#include <glm/vec4.hpp>

#include "platform/render/RenderHandles.h"

namespace ph {

// Surface of a drawn mesh. The lit colour is colour x texture (x light unless unlit).
struct Material {
    glm::vec4 colour{1.0f};    // RGBA multiplier, 0..1; alpha < 1 draws blended, after opaques
    TextureHandle texture;     // none: plain colour
    bool unlit = false;        // skip the light and ambient terms (signs, screens, effects)
    bool doubleSided = false;  // draw back faces too (thin walls, glTF double-sided materials)
    float tile = 0.0f;  // > 0: the texture repeats every `tile` metres in world space (UVs from
                        // the position on the face's plane); 0: the mesh's own UVs
    float glow = 0.0f;  // added to the lit colour (0..1): a gentle highlight (aimed-at props)
    bool castsShadow = true;  // false: another mesh casts its shadow (a merged caster)
    bool shadowOnly = false;  // only casts a shadow, not drawn in the view (merged casters)
};

}  // namespace ph
