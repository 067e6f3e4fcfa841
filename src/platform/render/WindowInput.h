// WindowInput.h -- turns platform events into InputEvents and controls pointer, text input and
// URLs.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include <glm/vec2.hpp>

#include "platform/render/InputEvent.h"
#include "platform/render/PixelRect.h"
#include "platform/render/RenderStatus.h"

namespace ph {

class Window;

// Event pump and input controls, main thread only. Opens game controllers as they connect and
// closes them as they go. Works with no window (events only; positions then use the coordinate
// space set by SetCoordinateSpace), which is how it runs under tests.
class WindowInput {
public:
    // Starts the event and controller systems. `window` (optional, not owned, must outlive the
    // WindowInput) gives the pixel scale and the on-screen keyboard.
    static RenderResult<std::unique_ptr<WindowInput>> Create(Window* window = nullptr);
    ~WindowInput();
    WindowInput(const WindowInput&) = delete;
    WindowInput& operator=(const WindowInput&) = delete;

    // Appends every pending event, oldest first, to `events` (which it does not clear).
    void Poll(std::vector<InputEvent>& events);

    // Without a window: the window size (screen coordinates) and drawable size (pixels) used to
    // turn event coordinates into drawable pixels. Ignored while a window is attached.
    void SetCoordinateSpace(glm::ivec2 windowSize, glm::ivec2 drawableSize);

    // Pointer lock: the cursor is hidden and held, MouseMove reports only deltas.
    RenderStatus SetPointerLocked(bool locked);
    bool IsPointerLocked() const;
    void SetCursorVisible(bool visible);
    bool IsCursorVisible() const;

    // Text entry: TextInput / TextEditing events arrive only between these calls; on phones
    // starting it asks for the on-screen keyboard.
    void StartTextInput();
    void StopTextInput();
    bool IsTextInputActive() const;
    // Where the edited text is on screen (drawable pixels), so input method windows avoid it.
    void SetTextInputRect(const PixelRect& rect);
    bool HasScreenKeyboard() const;      // the platform has an on-screen keyboard
    bool IsScreenKeyboardShown() const;  // it is showing now (needs a window)

    int ControllerCount() const;

    // Opens an address in the system browser. The caller checks the scheme is one it allows;
    // this refuses empty addresses, control characters and a leading '-' (which the opener
    // would read as an option). Unsupported when the platform cannot open it.
    static RenderStatus OpenUrl(const std::string& url);

private:
    struct Impl;
    explicit WindowInput(std::unique_ptr<Impl> impl);
    std::unique_ptr<Impl> m_impl;
};

}  // namespace ph
