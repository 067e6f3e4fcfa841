// GlProgram.cpp -- shader compilation with the driver's error log in the returned status.
#include "platform/render/GlProgram.h"

#include <algorithm>
#include <utility>
#include <vector>

namespace ph {
namespace {

// Turns a pair of shader sources into one linked GL program, or into a failure status carrying the
// driver's log. Build compiles the vertex stage, then the fragment stage, then links, and each
// failure releases what the earlier steps made. The GlProgram object owns the resulting id, so a
// GL context must be current both when building and when an object holding a program is destroyed.
std::string InfoLog(GLuint object, bool isProgram) {
    GLint length = 0;
    if (isProgram)
        glGetProgramiv(object, GL_INFO_LOG_LENGTH, &length);
    else
        glGetShaderiv(object, GL_INFO_LOG_LENGTH, &length);
    // The reported length includes the terminator and is 0 when there is no log; one spare byte
    // keeps the buffer a valid empty string then.
    std::vector<char> log(std::size_t(std::max(length, 1)), '\0');
    if (isProgram)
        glGetProgramInfoLog(object, length, nullptr, log.data());
    else
        glGetShaderInfoLog(object, length, nullptr, log.data());
    return std::string(log.data());
}

GLuint Compile(GLenum stage, const char* source, std::string& error) {
    GLuint shader = glCreateShader(stage);
    if (shader == 0) {
        error = "glCreateShader failed";
        return 0;
    }
    glShaderSource(shader, 1, &source, nullptr);
    glCompileShader(shader);
    GLint ok = GL_FALSE;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (ok != GL_TRUE) {
        error = InfoLog(shader, false);
        glDeleteShader(shader);
        return 0;
    }
    return shader;
}

}  // namespace

GlProgram::~GlProgram() {
    if (m_id != 0) glDeleteProgram(m_id);
}

GlProgram::GlProgram(GlProgram&& other) noexcept : m_id(std::exchange(other.m_id, 0)) {}

GlProgram& GlProgram::operator=(GlProgram&& other) noexcept {
    if (this != &other) {
        // The program held so far is deleted first, or its id would be lost. The self-check above
        // keeps that from deleting the very program being moved.
        if (m_id != 0) glDeleteProgram(m_id);
        m_id = std::exchange(other.m_id, 0);
    }
    return *this;
}

RenderResult<GlProgram> GlProgram::Build(const char* name, const char* vs, const char* fs) {
    std::string error;
    GLuint v = Compile(GL_VERTEX_SHADER, vs, error);
    if (v == 0)
        return RenderStatus::Fail(RenderError::GlError,
                                  std::string(name) + " vertex shader: " + error);
    GLuint f = Compile(GL_FRAGMENT_SHADER, fs, error);
    if (f == 0) {
        glDeleteShader(v);
        return RenderStatus::Fail(RenderError::GlError,
                                  std::string(name) + " fragment shader: " + error);
    }
    GlProgram program;
    program.m_id = glCreateProgram();
    glAttachShader(program.m_id, v);
    glAttachShader(program.m_id, f);
    glLinkProgram(program.m_id);
    // Shaders still attached are only marked for deletion here; GL frees them together with the
    // program.
    glDeleteShader(v);
    glDeleteShader(f);
    GLint ok = GL_FALSE;
    glGetProgramiv(program.m_id, GL_LINK_STATUS, &ok);
    if (ok != GL_TRUE) {
        // The local `program` already owns the id, so returning here deletes the unlinked program,
        // after its log has been read.
        return RenderStatus::Fail(RenderError::GlError,
                                  std::string(name) + " link: " + InfoLog(program.m_id, true));
    }
    return program;
}

}  // namespace ph
