// WindowImpl.h -- the window's SDL handles, shared with WindowInput inside the render module only.
#pragma once

#include <SDL.h>

#include "platform/render/Window.h"

namespace ph {

struct Window::Impl {
    SDL_Window* window = nullptr;
    SDL_GLContext context = nullptr;
    bool videoInitialised = false;
    bool vsync = false;

    ~Impl();
};

}  // namespace ph
