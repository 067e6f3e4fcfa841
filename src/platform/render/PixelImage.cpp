// PixelImage.cpp -- PNG decoding and writing through the stb image libraries.
#include "platform/render/PixelImage.h"

#include <cstdio>
#include <fstream>
#include <iterator>
#include <limits>

#include <stb_image.h>
#include <stb_image_write.h>

namespace ph {
namespace {

// Moves pixels between files and RGBA8 memory, with failures returned as a RenderStatus.
// LoadImageFile reads a whole file through this helper and hands the bytes to DecodeImage, which
// also takes bytes already in memory. WritePng goes the other way.
bool ReadFile(const std::string& path, std::vector<std::uint8_t>& out) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    out.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return !in.bad();
}

}  // namespace

RenderResult<PixelImage> DecodeImage(const std::uint8_t* bytes, std::size_t size,
                                     const std::string& name) {
    // stb takes the length as an int, so a larger size has to be refused before the casts below.
    if (bytes == nullptr || size == 0 || size > std::size_t(std::numeric_limits<int>::max())) {
        return RenderStatus::Fail(RenderError::BadFile,
                                  "image '" + name + "' is empty or too large");
    }
    int w = 0, h = 0, comp = 0;
    // Reads only the header, so that the size limit is applied before memory is spent on decoding
    // the pixels.
    if (!stbi_info_from_memory(bytes, int(size), &w, &h, &comp)) {
        return RenderStatus::Fail(RenderError::BadFile, "image '" + name + "' cannot be decoded: " +
                                                            stbi_failure_reason());
    }
    if (w <= 0 || h <= 0 || w > kMaxImageSidePx || h > kMaxImageSidePx) {
        return RenderStatus::Fail(RenderError::BadFile,
                                  "image '" + name + "' is " + std::to_string(w) + "x" +
                                      std::to_string(h) + " pixels, over the size limit");
    }
    // The final 4 makes stb convert to RGBA whatever the file holds; `comp` still reports the
    // file's own channel count.
    stbi_uc* data = stbi_load_from_memory(bytes, int(size), &w, &h, &comp, 4);
    if (data == nullptr) {
        return RenderStatus::Fail(RenderError::BadFile, "image '" + name + "' cannot be decoded: " +
                                                            stbi_failure_reason());
    }
    PixelImage image;
    image.width = w;
    image.height = h;
    // Copies the pixels, 2 * 2 * 4 = 16 bytes for a 2x2 image, because stb's buffer must go back
    // through stbi_image_free.
    image.rgba.assign(data, data + std::size_t(w) * std::size_t(h) * 4);
    stbi_image_free(data);
    return image;
}

// A file that cannot be read gives FileNotFound; an empty one reads fine and is then refused by
// DecodeImage as BadFile.
RenderResult<PixelImage> LoadImageFile(const std::string& path) {
    std::vector<std::uint8_t> bytes;
    if (!ReadFile(path, bytes)) {
        return RenderStatus::Fail(RenderError::FileNotFound,
                                  "image file '" + path + "' cannot be opened");
    }
    return DecodeImage(bytes.data(), bytes.size(), path);
}

RenderStatus WritePng(const std::string& path, const PixelImage& image) {
    if (!image.Valid()) {
        return RenderStatus::Fail(RenderError::InvalidArgument,
                                  "cannot write '" + path + "': the image is empty or malformed");
    }
    // The last argument is the bytes per row: rows are packed without padding, four bytes per
    // pixel.
    if (!stbi_write_png(path.c_str(), image.width, image.height, 4, image.rgba.data(),
                        image.width * 4)) {
        return RenderStatus::Fail(RenderError::FileNotFound,
                                  "cannot write PNG file '" + path + "'");
    }
    return RenderStatus::Success();
}

}  // namespace ph
