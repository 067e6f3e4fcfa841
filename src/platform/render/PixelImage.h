// PixelImage.h -- an RGBA8 image in memory, loaded from or written to PNG files.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/render/RenderStatus.h"

namespace ph {

// Straight-alpha RGBA, 8 bits a channel, rows top first, no padding between rows.
struct PixelImage {
    int width = 0;                   // pixels
    int height = 0;                  // pixels
    std::vector<std::uint8_t> rgba;  // width * height * 4 bytes

    bool Empty() const { return width <= 0 || height <= 0; }
    bool Valid() const {
        return !Empty() && rgba.size() == std::size_t(width) * std::size_t(height) * 4;
    }
    // The pixel at (x, y), y counted from the top. [Limit: inside the image]
    const std::uint8_t* Pixel(int x, int y) const {
        return rgba.data() + (std::size_t(y) * std::size_t(width) + std::size_t(x)) * 4;
    }
};

// Largest width or height LoadImageFile accepts, so a hostile file cannot ask for gigabytes.
inline constexpr int kMaxImageSidePx = 8192;

// Decodes a PNG (or JPEG, TGA, BMP) file to RGBA8. Failures name the file: FileNotFound when it
// cannot be opened, BadFile when it cannot be decoded or is larger than kMaxImageSidePx.
RenderResult<PixelImage> LoadImageFile(const std::string& path);

// Decodes an image held in memory; `name` is used in messages. Same limits as LoadImageFile.
RenderResult<PixelImage> DecodeImage(const std::uint8_t* bytes, std::size_t size,
                                     const std::string& name);

// Writes the image as an RGBA PNG, top row first. Fails with InvalidArgument for an invalid
// image and FileNotFound when the file cannot be written.
RenderStatus WritePng(const std::string& path, const PixelImage& image);

}  // namespace ph
