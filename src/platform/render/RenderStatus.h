// RenderStatus.h -- the status and result types every window, renderer, text and file call returns.
#pragma once

#include <optional>
#include <string>
#include <utility>

namespace ph {

// What went wrong, for callers that branch on the kind of failure; the message says the rest.
enum class RenderError {
    None,
    NoDisplay,        // no video driver or window could be opened: run headless instead
    NoGlContext,      // a window opened but no OpenGL ES 3.0 context could be made
    FileNotFound,     // a file named by the caller does not exist or cannot be opened
    BadFile,          // a file exists but its contents could not be used
    GlError,          // a GL object (shader, buffer, texture) could not be created
    InvalidArgument,  // the caller passed a stale handle, an empty image or a bad size
    Unsupported,      // the platform cannot do what was asked (pointer lock, opening a URL)
};

// Success, or a failure with a one-line message that names the file or the cause.
struct RenderStatus {
    RenderError code = RenderError::None;
    std::string message;

    bool Ok() const { return code == RenderError::None; }
    explicit operator bool() const { return Ok(); }

    static RenderStatus Success() { return {}; }
    static RenderStatus Fail(RenderError code, std::string message) {
        return {code, std::move(message)};
    }
};

// A value, or the status saying why there is none. Never throws.
template <class T>
class RenderResult {
public:
    RenderResult(T value) : m_value(std::move(value)) {}  // NOLINT: implicit on purpose
    // A failure. A status that says success but carries no value reads as InvalidArgument.
    RenderResult(RenderStatus failure) : m_status(std::move(failure)) {  // NOLINT
        if (m_status.Ok()) m_status = RenderStatus::Fail(RenderError::InvalidArgument, "no value");
    }

    bool Ok() const { return m_value.has_value(); }
    explicit operator bool() const { return Ok(); }
    const RenderStatus& Status() const { return m_status; }

    // The value. [Limit: only when Ok()]
    T& Value() & { return *m_value; }
    const T& Value() const& { return *m_value; }
    T&& Value() && { return std::move(*m_value); }
    T* operator->() { return &*m_value; }
    const T* operator->() const { return &*m_value; }

private:
    std::optional<T> m_value;
    RenderStatus m_status;
};

}  // namespace ph
