// RenderShaders.h -- GLSL ES 3.00 sources of the mesh and 2D programs; render-module internal.
#pragma once

namespace ph::shaders {

// Meshes: one directional light (Lambert) plus ambient and up to four lamps, computed per
// vertex: the primitives are flat-faced or finely divided, so this matches per-pixel light for a
// directional source and keeps the fragment work of software GL to a colour (and a texture fetch
// when textured). A lamp fades as (1 - (d / range)^2)^2 and lights a quarter of its colour all
// round (the light a room bounces) plus the rest on faces turned to it. Distance fog is a
// per-vertex factor mixed in per pixel (light fog over the open ground). A textured material with
// uTile > 0 takes its UVs from the world position on the plane its face looks along, one repeat
// per uTile metres, so boxes of any size show floorboards, tiles and bricks at their real scale.
// SHADOWED splits the sun's share from the rest so the fragment stage can scale it by the shadow
// map (one filtered comparison: 2 x 2 texels); the position in the map is per vertex.
// Both stages are written without their #version line and built in eight variants:
// TEXTURED samples uTexture, TWO_SIDED also lights back faces (double-sided materials), SHADOWED
// as above. Every varying left out is interpolation software GL does not do for each pixel.
inline constexpr const char* kMeshVertexBody = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUv;
layout(location = 3) in vec4 aColour;  // times uColour (a merged piece's own colour)
uniform mat4 uModel;
uniform mat4 uViewProjection;
uniform mat3 uNormalMatrix;
uniform vec4 uColour;
uniform vec3 uToLight;
uniform vec3 uLightColour;
uniform vec3 uAmbient;
uniform float uUnlit;
uniform float uGlow;
uniform vec3 uEye;
uniform vec3 uFog;  // start (m), end (m), most (0..1)
uniform vec4 uPointPosition[4];  // xyz, w: 1 / range^2 (0: no lamp)
uniform vec3 uPointColour[4];
out vec4 vFront;
out float vFog;
#ifdef TWO_SIDED
out vec4 vBack;
#endif
#ifdef TEXTURED
uniform float uTile;
out vec2 vUv;
#endif
#ifdef SHADOWED
uniform mat4 uShadowMatrix;
out vec3 vShadow;
out vec3 vSunFront;
#ifdef TWO_SIDED
out vec3 vSunBack;
#endif
#endif
vec3 Lamps(vec3 world, vec3 n) {
    vec3 sum = vec3(0.0);
    for (int i = 0; i < 4; ++i) {
        vec3 to = uPointPosition[i].xyz - world;
        float q = dot(to, to) * uPointPosition[i].w;
        float fade = clamp(1.0 - q, 0.0, 1.0);
        float facing = max(dot(n, to) * inversesqrt(max(dot(to, to), 1e-4)), 0.0);
        sum += uPointColour[i] * (fade * fade * (0.25 + 0.75 * facing));
    }
    return sum;
}
void main() {
    vec4 colour = uColour * aColour;
    vec3 n = normalize(uNormalMatrix * aNormal);
    vec4 world = uModel * vec4(aPosition, 1.0);
    float d = dot(n, uToLight);
    vec3 rest = uAmbient + Lamps(world.xyz, n);
#ifdef SHADOWED
    vec3 front = mix(rest, vec3(1.0), uUnlit);
    vFront = vec4(colour.rgb * front + uGlow, colour.a);
    vSunFront = colour.rgb * uLightColour * (max(d, 0.0) * (1.0 - uUnlit));
#ifdef TWO_SIDED
    vec3 back = mix(uAmbient + Lamps(world.xyz, -n), vec3(1.0), uUnlit);
    vBack = vec4(colour.rgb * back + uGlow, colour.a);
    vSunBack = colour.rgb * uLightColour * (max(-d, 0.0) * (1.0 - uUnlit));
#endif
    vec4 s = uShadowMatrix * world;
    vShadow = s.xyz / s.w;
#else
    vec3 front = mix(rest + uLightColour * max(d, 0.0), vec3(1.0), uUnlit);
    vFront = vec4(colour.rgb * front + uGlow, colour.a);
#ifdef TWO_SIDED
    vec3 back = mix(uAmbient + Lamps(world.xyz, -n) + uLightColour * max(-d, 0.0), vec3(1.0),
                    uUnlit);
    vBack = vec4(colour.rgb * back + uGlow, colour.a);
#endif
#endif
#ifdef TEXTURED
    vec3 a = abs(n);
    vec2 plane = a.y >= a.x && a.y >= a.z ? world.xz : (a.x >= a.z ? world.zy : world.xy);
    vUv = uTile > 0.0 ? vec2(plane.x, -plane.y) / uTile : aUv;
#endif
    float dist = length(world.xyz - uEye);
    vFog = clamp((dist - uFog.x) / max(uFog.y - uFog.x, 0.001), 0.0, 1.0) * uFog.z;
    gl_Position = uViewProjection * world;
}
)";

inline constexpr const char* kMeshFragmentBody = R"(
precision mediump float;
in vec4 vFront;
in float vFog;
uniform vec3 uFogColour;
#ifdef TWO_SIDED
in vec4 vBack;
#endif
#ifdef TEXTURED
in highp vec2 vUv;
uniform sampler2D uTexture;
#endif
#ifdef SHADOWED
in highp vec3 vShadow;
in vec3 vSunFront;
#ifdef TWO_SIDED
in vec3 vSunBack;
#endif
uniform highp sampler2DShadow uShadowMap;
#endif
out vec4 fragColour;
void main() {
#ifdef TWO_SIDED
    vec4 c = gl_FrontFacing ? vFront : vBack;
#else
    vec4 c = vFront;
#endif
#ifdef SHADOWED
#ifdef TWO_SIDED
    vec3 sun = gl_FrontFacing ? vSunFront : vSunBack;
#else
    vec3 sun = vSunFront;
#endif
    float lit = texture(uShadowMap, vShadow);
    highp vec3 off = abs(vShadow - 0.5);
    lit = max(max(off.x, off.y), off.z) > 0.5 ? 1.0 : lit;
    c.rgb += sun * lit;
#endif
#ifdef TEXTURED
    c *= texture(uTexture, vUv);
#endif
    fragColour = vec4(mix(c.rgb, uFogColour, vFog), c.a);
}
)";

// The shadow map: depth only, seen from the sun.
inline constexpr const char* kShadowVertex = R"(#version 300 es
layout(location = 0) in vec3 aPosition;
uniform mat4 uModelLight;
void main() { gl_Position = uModelLight * vec4(aPosition, 1.0); }
)";
inline constexpr const char* kShadowFragment = R"(#version 300 es
precision mediump float;
void main() {}
)";

// The scaled 3D view stretched over the drawable (a 2D quad, placed by kQuadVertex): a bare
// texture fetch, where the 2D fragment stage would shade every pixel for glyphs and fills too.
inline constexpr const char* kCopyFragment = R"(#version 300 es
precision mediump float;
in vec2 vUv;
uniform sampler2D uTexture;
out vec4 fragColour;
void main() { fragColour = texture(uTexture, vUv); }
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

// The 2D fragment stage without its #version line, built in variants: RADIAL_FILL for radial
// fills, and SOLID, TEXTURE or GLYPH for a run of quads of that one shade. Software GL runs both
// sides of every branch, so the mixed variant fetches the texture once and selects, only radial
// quads pay for atan, and a run of plain panels (a full-screen dim among them) samples nothing.
inline constexpr const char* kQuadFragmentBody = R"(
precision highp float;
in vec2 vUv;
in vec2 vLocal;
in vec4 vColour;
flat in vec2 vParams;
uniform sampler2D uTexture;
out vec4 fragColour;
const float kTwoPi = 6.28318530718;
void main() {
#ifdef RADIAL_FILL
    vec2 d = vLocal - 0.5;
    float turn = atan(d.x, -d.y) / kTwoPi;  // 0 at 12 o'clock, clockwise on screen
    turn += turn < 0.0 ? 1.0 : 0.0;
    bool anticlockwise = vParams.y >= 2.0;
    float amount = anticlockwise ? vParams.y - 2.0 : vParams.y;
    if ((anticlockwise ? 1.0 - turn : turn) > amount) discard;
#endif
#if defined(SOLID)
    fragColour = vColour;
#elif defined(TEXTURE)
    fragColour = vColour * texture(uTexture, vUv);
#elif defined(GLYPH)
    float field = texture(uTexture, vUv).r;
    float w = max(fwidth(field) * 0.7, 1.0 / 255.0);
    fragColour = vec4(vColour.rgb, vColour.a * smoothstep(0.5 - w, 0.5 + w, field));
#else
    vec4 t = texture(uTexture, vUv);
    float w = max(fwidth(t.r) * 0.7, 1.0 / 255.0);
    vec4 glyph = vec4(1.0, 1.0, 1.0, smoothstep(0.5 - w, 0.5 + w, t.r));
    fragColour = vColour * (vParams.x > 1.5 ? glyph : (vParams.x > 0.5 ? t : vec4(1.0)));
#endif
}
)";

}  // namespace ph::shaders
