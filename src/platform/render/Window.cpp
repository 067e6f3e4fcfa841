// Window.cpp -- SDL window and OpenGL ES 3.0 context creation, with headless-friendly failures.
#include "platform/render/WindowImpl.h"

#include <GLES3/gl3.h>
#include <dlfcn.h>
#include <link.h>

#include <algorithm>
#include <string>

#include "platform/core/Log.h"

namespace ph {
namespace {

// Opens an SDL window with an OpenGL ES 3.0 context and wraps the calls that size, title, switch
// and present it. Create records each resource in an Impl as it is obtained, and the Impl's
// destructor releases just what was recorded, so a failed step can return its status without
// clean-up of its own. Sizes and the fullscreen state are asked of SDL on each call; vsync is
// remembered here, as last accepted by the driver.
const char* kHeadlessHint = "run with --headless to play without a window";

// Reads SDL's last error, so call it straight after the failing SDL call, before another can
// replace the text.
RenderStatus NoDisplay(const std::string& what) {
    return RenderStatus::Fail(RenderError::NoDisplay, "no display: " + what + " (" +
                                                          SDL_GetError() + "); " + kHeadlessHint);
}

// Unlike NoDisplay it adds no SDL error, since a driver with the wrong version is not an SDL
// failure; callers put the error into the text where there is one.
RenderStatus NoContext(const std::string& what) {
    return RenderStatus::Fail(RenderError::NoGlContext,
                              "no OpenGL ES 3.0: " + what + "; " + kHeadlessHint);
}

#if defined(__SANITIZE_ADDRESS__)
#define PH_LEAK_CHECKED 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define PH_LEAK_CHECKED 1
#endif
#endif

// In leak-checked builds, keeps every library loaded so far (the GL driver above all) in memory
// to the end of the process. The driver keeps a few small buffers for the life of the process;
// unloaded at exit, it leaves them unreachable and nameless in the leak report, where they could
// not be told from ours. Pinned, they stay reachable from the driver and are not reported.
void KeepDriverLoadedForLeakReports() {
#ifdef PH_LEAK_CHECKED
    // This has to run once the context exists, because only then is the driver among the loaded
    // libraries.
    dl_iterate_phdr(
        [](dl_phdr_info* info, size_t, void*) {
            // The main program is listed with an empty name and has nothing to pin.
            if (info->dlpi_name != nullptr && info->dlpi_name[0] != '\0') {
                // RTLD_NOLOAD finds a library only if it is already in memory, and RTLD_NODELETE
                // then keeps it there, so nothing new is loaded.
                dlopen(info->dlpi_name, RTLD_NOW | RTLD_NOLOAD | RTLD_NODELETE);
            }
            // A non-zero return would end the walk at this library.
            return 0;
        },
        nullptr);
#endif
}

void RequestContext(int msaaSamples) {
    // The attributes are global to SDL and outlive a window. Without the reset, multisampling
    // asked for by an earlier window would carry over to one that wants none. They must be set
    // before the window is created, as SDL picks the pixel format then.
    SDL_GL_ResetAttributes();
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 8);
    if (msaaSamples > 0) {
        SDL_GL_SetAttribute(SDL_GL_MULTISAMPLEBUFFERS, 1);
        SDL_GL_SetAttribute(SDL_GL_MULTISAMPLESAMPLES, msaaSamples);
    }
}

std::string GlString(GLenum name) {
    // glGetString returns null when it fails, for instance with no current context, and a
    // std::string can't be built from null.
    const auto* s = reinterpret_cast<const char*>(glGetString(name));
    return s ? s : "";
}

}  // namespace

// Releases in reverse order of creation: the context needs its window, and both need the video
// system. Each test allows for a Create that stopped halfway.
Window::Impl::~Impl() {
    if (context) SDL_GL_DeleteContext(context);
    if (window) SDL_DestroyWindow(window);
    if (videoInitialised) SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

Window::Window(std::unique_ptr<Impl> impl) : m_impl(std::move(impl)) {}
// Defaulted here rather than in the header because the unique_ptr needs the complete Impl to
// delete it.
Window::~Window() = default;

RenderResult<std::unique_ptr<Window>> Window::Create(const WindowConfig& config) {
    auto impl = std::make_unique<Impl>();
    SDL_SetHint(SDL_HINT_ANDROID_TRAP_BACK_BUTTON, "1");  // the back button arrives as a key
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return NoDisplay("the video system did not start");
    // Set only after success, so that the destructor gives back only a reference that was really
    // taken.
    impl->videoInitialised = true;

    RequestContext(config.msaaSamples);
    Uint32 flags = SDL_WINDOW_OPENGL;
    if (config.resizable) flags |= SDL_WINDOW_RESIZABLE;
    if (config.highDpi) flags |= SDL_WINDOW_ALLOW_HIGHDPI;
    if (config.hidden) flags |= SDL_WINDOW_HIDDEN;
    if (config.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    impl->window =
        SDL_CreateWindow(config.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                         std::max(config.width, 1), std::max(config.height, 1), flags);
    if (impl->window == nullptr) return NoDisplay("the window could not be opened");

    impl->context = SDL_GL_CreateContext(impl->window);
    if (impl->context == nullptr) {
        return NoContext(std::string("the context could not be created (") + SDL_GetError() + ")");
    }
    if (SDL_GL_MakeCurrent(impl->window, impl->context) != 0) {
        return NoContext(std::string("the context could not be made current (") + SDL_GetError() +
                         ")");
    }
    KeepDriverLoadedForLeakReports();
    // Stays 0 if the driver doesn't know this query, as before ES 3.0, and the check below then
    // fails as it should.
    GLint major = 0;
    glGetIntegerv(GL_MAJOR_VERSION, &major);
    const std::string version = GlString(GL_VERSION);
    // The major number alone would let a desktop GL 4 context through; ES version strings start
    // with "OpenGL ES", and rfind from position 0 matches only there.
    if (major < 3 || version.rfind("OpenGL ES", 0) != 0) {
        return NoContext("the driver offers '" + version + "'");
    }

    std::unique_ptr<Window> window(new Window(std::move(impl)));
    // A refused swap interval is not fatal: the window is still usable, so it is only logged and
    // Vsync goes on reporting false.
    if (RenderStatus vsync = window->SetVsync(config.vsync); !vsync) {
        Log::Warning(std::string("window: vsync stays as the driver set it: ") + vsync.message);
    }
    Log::Info("window: " + window->GlRenderer() + ", " + version + ", driver " +
              window->VideoDriver());
    return window;
}

glm::ivec2 Window::Size() const {
    int w = 0, h = 0;
    SDL_GetWindowSize(m_impl->window, &w, &h);
    return {w, h};
}

glm::ivec2 Window::DrawableSize() const {
    int w = 0, h = 0;
    SDL_GL_GetDrawableSize(m_impl->window, &w, &h);
    return {w, h};
}

float Window::PixelScale() const {
    const glm::ivec2 size = Size();
    // A drawable 2560 wide in a window 1280 wide gives 2. A zero width would divide by zero, so it
    // counts as unscaled.
    return size.x > 0 ? float(DrawableSize().x) / float(size.x) : 1.0f;
}

void Window::SetTitle(std::string_view title) {
    // A string_view need not end in a null character, which SDL expects, hence the copy.
    SDL_SetWindowTitle(m_impl->window, std::string(title).c_str());
}

RenderStatus Window::SetVsync(bool on) {
    if (SDL_GL_SetSwapInterval(on ? 1 : 0) != 0) {
        return RenderStatus::Fail(RenderError::Unsupported,
                                  std::string("swap interval: ") + SDL_GetError());
    }
    m_impl->vsync = on;
    return RenderStatus::Success();
}

bool Window::Vsync() const {
    return m_impl->vsync;
}

RenderStatus Window::SetFullscreen(bool on) {
    if (SDL_SetWindowFullscreen(m_impl->window, on ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) != 0) {
        return RenderStatus::Fail(RenderError::Unsupported,
                                  std::string("fullscreen: ") + SDL_GetError());
    }
    return RenderStatus::Success();
}

bool Window::IsFullscreen() const {
    // The desktop flag contains the plain fullscreen bit, so either kind of fullscreen counts.
    return (SDL_GetWindowFlags(m_impl->window) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0;
}

void Window::Swap() {
    SDL_GL_SwapWindow(m_impl->window);
}

std::string Window::GlVersion() const {
    return GlString(GL_VERSION);
}
std::string Window::GlRenderer() const {
    return GlString(GL_RENDERER);
}
std::string Window::VideoDriver() const {
    const char* d = SDL_GetCurrentVideoDriver();
    return d ? d : "";
}

}  // namespace ph
