// RenderShaders.h -- GLSL ES 3.00 sources of the mesh and 2D programs; render-module internal.
#pragma once

namespace ph::shaders {

// Meshes: one directional light (Lambert) plus ambient, computed per vertex: the primitives are
// flat-faced or finely divided, so this matches per-pixel light for a directional source and
// keeps the fragment work of software GL to a colour (and a texture fetch when textured). Both
// sides are lit so double-sided surfaces read right from behind.
inline constexpr const char* kMeshVertex = R"(#version 300 es
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUv;
uniform mat4 uModel;
uniform mat4 uViewProjection;
uniform mat3 uNormalMatrix;
uniform vec4 uColour;
uniform vec3 uToLight;
uniform vec3 uLightColour;
uniform vec3 uAmbient;
uniform float uUnlit;
out vec4 vFront;
out vec4 vBack;
out vec2 vUv;
void main() {
    vec3 n = normalize(uNormalMatrix * aNormal);
    float d = dot(n, uToLight);
    vec3 front = mix(uAmbient + uLightColour * max(d, 0.0), vec3(1.0), uUnlit);
    vec3 back = mix(uAmbient + uLightColour * max(-d, 0.0), vec3(1.0), uUnlit);
    vFront = vec4(uColour.rgb * front, uColour.a);
    vBack = vec4(uColour.rgb * back, uColour.a);
    vUv = aUv;
    gl_Position = uViewProjection * (uModel * vec4(aPosition, 1.0));
}
)";

inline constexpr const char* kMeshFragmentPlain = R"(#version 300 es
precision mediump float;
in vec4 vFront;
in vec4 vBack;
out vec4 fragColour;
void main() {
    fragColour = gl_FrontFacing ? vFront : vBack;
}
)";

inline constexpr const char* kMeshFragmentTextured = R"(#version 300 es
precision mediump float;
in vec4 vFront;
in vec4 vBack;
in highp vec2 vUv;
uniform sampler2D uTexture;
out vec4 fragColour;
void main() {
    fragColour = (gl_FrontFacing ? vFront : vBack) * texture(uTexture, vUv);
}
)";

// 2D quads. aParams.x is the shade (0 solid, 1 texture, 2 distance-field glyph), aParams.y the
// radial fill (< 0 none, 0..1 clockwise, 2..3 anticlockwise). Glyph UVs arrive in atlas texels
// because the atlas can grow during a frame.
inline constexpr const char* kQuadVertex = R"(#version 300 es
layout(location = 0) in vec2 aPosition;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec2 aLocal;
layout(location = 3) in vec4 aColour;
layout(location = 4) in vec2 aParams;
uniform vec2 uViewportSize;
uniform sampler2D uTexture;
out vec2 vUv;
out vec2 vLocal;
out vec4 vColour;
flat out vec2 vParams;
void main() {
    vec2 ndc = aPosition / uViewportSize * 2.0 - 1.0;
    gl_Position = vec4(ndc.x, -ndc.y, 0.0, 1.0);
    vUv = aParams.x > 1.5 ? aUv / vec2(textureSize(uTexture, 0)) : aUv;
    vLocal = aLocal;
    vColour = aColour;
    vParams = aParams;
}
)";

inline constexpr const char* kQuadFragment = R"(#version 300 es
precision highp float;
in vec2 vUv;
in vec2 vLocal;
in vec4 vColour;
flat in vec2 vParams;
uniform sampler2D uTexture;
out vec4 fragColour;
const float kTwoPi = 6.28318530718;
void main() {
    if (vParams.y >= 0.0) {
        vec2 d = vLocal - 0.5;
        float turn = atan(d.x, -d.y) / kTwoPi;  // 0 at 12 o'clock, clockwise on screen
        if (turn < 0.0) turn += 1.0;
        float amount = vParams.y;
        if (amount >= 2.0) {
            amount -= 2.0;
            turn = 1.0 - turn;
        }
        if (turn > amount) discard;
    }
    vec4 c = vColour;
    if (vParams.x > 1.5) {
        float dist = texture(uTexture, vUv).r;
        float w = max(fwidth(dist) * 0.7, 1.0 / 255.0);
        c.a *= smoothstep(0.5 - w, 0.5 + w, dist);
    } else if (vParams.x > 0.5) {
        c *= texture(uTexture, vUv);
    }
    if (c.a <= 0.0) discard;
    fragColour = c;
}
)";

}  // namespace ph::shaders
