// TestPictures.cpp -- PNG files for the presentation tests.
#include "platform/render/PixelImage.h"

#include <string>

namespace ph::test {

void WritePicture(const std::string& path, int width, int height, const uint8_t rgba[4]) {
    PixelImage image;
    image.width = width;
    image.height = height;
    image.rgba.resize(size_t(width) * size_t(height) * 4);
    for (size_t i = 0; i < image.rgba.size(); ++i) image.rgba[i] = rgba[i % 4];
    (void)WritePng(path, image);
}

}  // namespace ph::test
