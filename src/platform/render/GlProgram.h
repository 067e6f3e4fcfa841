// GlProgram.h -- compiles and links a GLSL ES 3.00 program; render-module internal.
#pragma once

#include <GLES3/gl3.h>

#include <string>

#include "platform/render/RenderStatus.h"

namespace ph {

// Owns one linked GL program. Copy deleted; moves transfer the program.
class GlProgram {
public:
    GlProgram() = default;
    ~GlProgram();
    GlProgram(const GlProgram&) = delete;
    GlProgram& operator=(const GlProgram&) = delete;
    GlProgram(GlProgram&& other) noexcept;
    GlProgram& operator=(GlProgram&& other) noexcept;

    // Compiles both stages and links them; GlError with the driver's log on failure.
    static RenderResult<GlProgram> Build(const char* name, const char* vertexSource,
                                         const char* fragmentSource);

    GLuint Id() const { return m_id; }
    GLint Uniform(const char* name) const { return glGetUniformLocation(m_id, name); }

private:
    GLuint m_id = 0;
};

}  // namespace ph
