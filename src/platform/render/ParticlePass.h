// ParticlePass.h -- the recorded particle bursts of a frame and their drawing; render-module
// internal (Renderer::DrawParticles records, EndFrame draws after each camera's meshes).
#pragma once

#include <GLES3/gl3.h>

#include <cstdint>
#include <span>
#include <vector>

#include <glm/mat4x4.hpp>

#include "platform/render/GlProgram.h"
#include "platform/render/ParticleQuad.h"
#include "platform/render/RenderStatus.h"

namespace ph {

// Every particle of the frame goes into one instance buffer, uploaded once; each recorded burst
// is one instanced draw of a four-corner strip over its range of that buffer. Particles are
// unlit, tested against the depth buffer and never write it, drawn after the camera's blended
// meshes in the order they were recorded.
class ParticlePass {
public:
    ParticlePass() = default;
    ~ParticlePass();
    ParticlePass(const ParticlePass&) = delete;
    ParticlePass& operator=(const ParticlePass&) = delete;

    RenderStatus Create();
    void Clear();
    void Record(std::uint16_t camera, std::span<const ParticleQuad> quads,
                const ParticleStyle& style);
    // Uploads the frame's particles (once, before the first camera draws).
    void Upload();
    // Draws the bursts recorded for one camera; returns the draw calls made.
    int Draw(std::uint16_t camera, const glm::mat4& view, const glm::mat4& projection);
    int Count() const { return int(m_quads.size()); }

private:
    struct Burst {
        std::uint16_t camera;
        std::uint32_t first, count;
        ParticleStyle style;
    };
    GlProgram m_program;
    GLint m_uView = -1, m_uProjection = -1, m_uRound = -1;
    GLuint m_vao = 0, m_cornerVbo = 0, m_instanceVbo = 0;
    std::vector<ParticleQuad> m_quads;
    std::vector<Burst> m_bursts;
};

}  // namespace ph
