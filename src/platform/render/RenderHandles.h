// RenderHandles.h -- weak handles to meshes, textures and fonts owned by the Renderer.
#pragma once

#include <cstdint>

namespace ph {

// A handle names a renderer-owned object by slot and generation. A handle whose object was
// destroyed reads as stale: the renderer ignores it (and logs once) instead of drawing garbage.
// Default-constructed handles are "none".
template <class Tag>
struct RenderHandle {
    std::uint32_t index = 0;
    std::uint32_t generation = 0;  // 0 means none

    bool IsNone() const { return generation == 0; }
    explicit operator bool() const { return generation != 0; }
    bool operator==(const RenderHandle&) const = default;
};

using MeshHandle = RenderHandle<struct MeshHandleTag>;
using TextureHandle = RenderHandle<struct TextureHandleTag>;
using FontHandle = RenderHandle<struct FontHandleTag>;

}  // namespace ph
