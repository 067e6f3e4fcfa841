// EventPump.h -- the window's event pump and input controls, reachable from code that also sees
// the engine (whose static input access has the render pump's class name).
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/render/InputEvent.h"
#include "platform/render/PixelRect.h"
#include "platform/render/RenderStatus.h"

namespace ph {

class Window;

// Forwards to the render module's event pump (platform/render/Input.h), one to one; see it for
// the contracts. Main thread only; the window must outlive the pump.
class EventPump {
public:
    static RenderResult<std::unique_ptr<EventPump>> Create(Window* window);
    ~EventPump();
    EventPump(const EventPump&) = delete;
    EventPump& operator=(const EventPump&) = delete;

    void Poll(std::vector<InputEvent>& events);
    RenderStatus SetPointerLocked(bool locked);
    bool IsPointerLocked() const;
    void SetCursorVisible(bool visible);
    bool IsCursorVisible() const;
    void StartTextInput();  // asks for the on-screen keyboard where there is one
    void StopTextInput();
    bool IsTextInputActive() const;
    void SetTextInputRect(const PixelRect& rect);
    // Opens an http or https address in the system browser (the caller checked the scheme).
    static RenderStatus OpenUrl(const std::string& url);

private:
    struct Impl;
    explicit EventPump(std::unique_ptr<Impl> impl);
    std::unique_ptr<Impl> m_impl;
};

}  // namespace ph
