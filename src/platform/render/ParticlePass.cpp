// ParticlePass.cpp -- the particle program and the instanced draws of the frame's bursts.
#include "platform/render/ParticlePass.h"

#include <cstddef>

#include <glm/gtc/type_ptr.hpp>

namespace ph {
namespace {

// Each corner is placed in camera space around the particle's centre, so the square always faces
// the camera; uRound cuts it to a soft disc.
constexpr const char* kVertex = R"(#version 300 es
layout(location = 0) in vec2 aCorner;
layout(location = 1) in vec4 aCentreSize;
layout(location = 2) in vec4 aColour;
uniform mat4 uView;
uniform mat4 uProjection;
out vec2 vCorner;
out vec4 vColour;
void main() {
    vec4 eye = uView * vec4(aCentreSize.xyz, 1.0);
    eye.xy += aCorner * aCentreSize.w;
    gl_Position = uProjection * eye;
    vCorner = aCorner * 2.0;
    vColour = aColour;
}
)";

// vCorner runs from -1 to 1, so its length is the distance from the centre in radii. The edge
// factor is 1 up to 0.6, 0.5 at 0.8 and 0 from 1.0 outwards, which gives the soft rim. With uRound
// at 0 the mix yields 1 everywhere and the whole square is drawn.
constexpr const char* kFragment = R"(#version 300 es
precision mediump float;
in vec2 vCorner;
in vec4 vColour;
uniform float uRound;
out vec4 fragColour;
void main() {
    float edge = mix(1.0, clamp((1.0 - length(vCorner)) * 2.5, 0.0, 1.0), uRound);
    if (edge <= 0.0) discard;
    fragColour = vec4(vColour.rgb, vColour.a * edge);
}
)";

// In triangle strip order: bottom left, bottom right, top left, top right. Corners at 0.5 from the
// centre make a particle exactly `size` across.
constexpr float kCorners[8] = {-0.5f, -0.5f, 0.5f, -0.5f, -0.5f, 0.5f, 0.5f, 0.5f};

}  // namespace

// Works even if Create never ran or failed, since GL ignores the name 0 when deleting.
ParticlePass::~ParticlePass() {
    glDeleteVertexArrays(1, &m_vao);
    glDeleteBuffers(1, &m_cornerVbo);
    glDeleteBuffers(1, &m_instanceVbo);
}

// Builds the program before making any buffers, so a shader failure returns with the GL names
// still 0.
RenderStatus ParticlePass::Create() {
    auto program = GlProgram::Build("particles", kVertex, kFragment);
    if (!program) return program.Status();
    m_program = std::move(program.Value());
    m_uView = m_program.Uniform("uView");
    m_uProjection = m_program.Uniform("uProjection");
    m_uRound = m_program.Uniform("uRound");
    glGenVertexArrays(1, &m_vao);
    glGenBuffers(1, &m_cornerVbo);
    glGenBuffers(1, &m_instanceVbo);
    glBindVertexArray(m_vao);
    glBindBuffer(GL_ARRAY_BUFFER, m_cornerVbo);
    glBufferData(GL_ARRAY_BUFFER, sizeof(kCorners), kCorners, GL_STATIC_DRAW);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, 0, nullptr);
    // Attributes 1 and 2 are enabled here without a pointer, because theirs depends on the burst
    // and is set in Draw. A divisor of 1 moves them on once per particle, while the corner
    // attribute moves per vertex.
    glEnableVertexAttribArray(1);
    glVertexAttribDivisor(1, 1);
    glEnableVertexAttribArray(2);
    glVertexAttribDivisor(2, 1);
    glBindVertexArray(0);
    return RenderStatus::Success();
}

void ParticlePass::Clear() {
    m_quads.clear();
    m_bursts.clear();
}

// Copies the particles, so the caller's span need not outlive the call.
void ParticlePass::Record(std::uint16_t camera, std::span<const ParticleQuad> quads,
                          const ParticleStyle& style) {
    if (quads.empty()) return;
    // The start must be taken before the insert: with 100 particles already stored, a burst of 20
    // gets first = 100 and count = 20.
    m_bursts.push_back({camera, std::uint32_t(m_quads.size()), std::uint32_t(quads.size()), style});
    m_quads.insert(m_quads.end(), quads.begin(), quads.end());
}

// Must run after the last Record and before the first Draw, which reads particles only from this
// buffer.
void ParticlePass::Upload() {
    if (m_quads.empty()) return;
    glBindBuffer(GL_ARRAY_BUFFER, m_instanceVbo);
    glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(m_quads.size() * sizeof(ParticleQuad)), m_quads.data(),
                 GL_STREAM_DRAW);
}

int ParticlePass::Draw(std::uint16_t camera, const glm::mat4& view, const glm::mat4& projection) {
    int calls = 0;
    for (const Burst& b : m_bursts) {
        if (b.camera != camera) continue;
        // Shared state is set at the first matching burst, so a camera without particles changes
        // no GL state and returns 0.
        if (calls == 0) {
            glUseProgram(m_program.Id());
            glUniformMatrix4fv(m_uView, 1, GL_FALSE, glm::value_ptr(view));
            glUniformMatrix4fv(m_uProjection, 1, GL_FALSE, glm::value_ptr(projection));
            glBindVertexArray(m_vao);
            glBindBuffer(GL_ARRAY_BUFFER, m_instanceVbo);
            glEnable(GL_DEPTH_TEST);
            glDepthMask(GL_FALSE);
            glDisable(GL_CULL_FACE);
            glEnable(GL_BLEND);
        }
        // GLES 3.0 has no base instance: the instance attributes point at the burst's range.
        const auto stride = GLsizei(sizeof(ParticleQuad));
        const std::size_t base = std::size_t(b.first) * sizeof(ParticleQuad);
        // Four floats are read from a three-float position on purpose: `size` follows it directly
        // in ParticleQuad and arrives as aCentreSize.w.
        glVertexAttribPointer(
            1, 4, GL_FLOAT, GL_FALSE, stride,
            reinterpret_cast<const void*>(base + offsetof(ParticleQuad, position)));
        glVertexAttribPointer(2, 4, GL_UNSIGNED_BYTE, GL_TRUE, stride,
                              reinterpret_cast<const void*>(base + offsetof(ParticleQuad, rgba)));
        glUniform1f(m_uRound, b.style.round ? 1.0f : 0.0f);
        // Additive bursts add their colour scaled by alpha, and leave the target's alpha as it
        // was.
        if (b.style.additive)
            glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE, GL_ZERO, GL_ONE);
        else
            glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE,
                                GL_ONE_MINUS_SRC_ALPHA);
        glDrawArraysInstanced(GL_TRIANGLE_STRIP, 0, 4, GLsizei(b.count));
        ++calls;
    }
    if (calls > 0) {
        glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
        glDepthMask(GL_TRUE);
        glDisable(GL_BLEND);
        glBindVertexArray(0);
    }
    return calls;
}

}  // namespace ph
