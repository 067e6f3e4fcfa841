// Window.h -- the game window and its OpenGL ES 3.0 context.
#pragma once

#include <memory>
#include <string>
#include <string_view>

#include <glm/vec2.hpp>

#include "platform/render/RenderStatus.h"

namespace ph {

// How the window opens. Sizes are in screen coordinates; on high-density screens the drawable
// (what the renderer draws into) has more pixels, see Window::DrawableSize.
struct WindowConfig {
    std::string title;  // the app's own, from its options
    int width = 1280;   // landscape 16:9 by default
    int height = 720;
    bool resizable = true;
    bool vsync = true;
    bool fullscreen = false;  // borderless, at the desktop's resolution
    bool hidden = false;      // open without showing (tests, offscreen captures)
    bool highDpi = true;      // ask for a full-resolution drawable on high-density screens
    int msaaSamples = 0;      // 0: no multisampling (software GL pays a lot for it)
};

// One window with a current OpenGL ES 3.0 context, for the main thread only.
//
// Owns the SDL video subsystem reference and the GL context; destroy every Renderer made on it
// first. Never throws and never exits: with no display or no GL the factory returns a status
// whose message tells the player to run with --headless.
class Window {
public:
    // Opens the window and makes its context current. Fails with NoDisplay (no video device or
    // no window) or NoGlContext (no OpenGL ES 3.0).
    static RenderResult<std::unique_ptr<Window>> Create(const WindowConfig& config = {});
    ~Window();
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    glm::ivec2 Size() const;          // screen coordinates
    glm::ivec2 DrawableSize() const;  // pixels the GL framebuffer has
    float PixelScale() const;         // drawable pixels per screen coordinate (1 on most desktops)

    void SetTitle(std::string_view title);
    // Turns waiting for the display refresh on or off; Unsupported when the driver refuses.
    RenderStatus SetVsync(bool on);
    bool Vsync() const;
    // Switches between borderless desktop fullscreen and the windowed size.
    RenderStatus SetFullscreen(bool on);
    RenderStatus ToggleFullscreen() { return SetFullscreen(!IsFullscreen()); }
    bool IsFullscreen() const;

    // Presents the frame just drawn. Read pixels back (Renderer::ReadPixels) before this.
    void Swap();

    std::string GlVersion() const;    // e.g. "OpenGL ES 3.2 Mesa 22.3.6"
    std::string GlRenderer() const;   // e.g. "llvmpipe (LLVM 15.0.6, 256 bits)"
    std::string VideoDriver() const;  // e.g. "x11", "wayland", "offscreen"

private:
    friend class WindowInput;  // reads the SDL window for pixel scale and the on-screen keyboard
    struct Impl;
    explicit Window(std::unique_ptr<Impl> impl);
    std::unique_ptr<Impl> m_impl;
};

}  // namespace ph
