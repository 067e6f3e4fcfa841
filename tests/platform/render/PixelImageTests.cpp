// ImageTests.cpp -- PNG writing and reading, and the statuses for missing and broken files.
#include "platform/render/PixelImage.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include "CaseNames.h"
#include "TempDir.h"

namespace ph {
namespace {

using test::PrintTo;

// Writes images to PNG and reads them back, then checks the status given for bad input on both
// sides. Checker makes the test picture: red follows the column, green the row, blue alternates
// and alpha is 100 plus the column. A flipped, transposed or shifted result therefore differs from
// the original. The failing cases check the error code, and most also look for the file's name in
// the message.
PixelImage Checker(int w, int h) {
    PixelImage image;
    image.width = w;
    image.height = h;
    image.rgba.resize(std::size_t(w * h * 4));
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            std::uint8_t* p = &image.rgba[std::size_t((y * w + x) * 4)];
            p[0] = std::uint8_t(x * 40);
            p[1] = std::uint8_t(y * 40);
            p[2] = (x + y) % 2 ? 255 : 0;
            p[3] = std::uint8_t(100 + x);
        }
    }
    return image;
}

TEST(ImageFiles, PngRoundTripKeepsPixelsAndRowOrder) {
    test::TempDir dir;
    const PixelImage original = Checker(5, 3);
    ASSERT_TRUE(WritePng(dir.Path("checker.png"), original).Ok());
    auto loaded = LoadImageFile(dir.Path("checker.png"));
    ASSERT_TRUE(loaded.Ok()) << loaded.Status().message;
    EXPECT_EQ(loaded->width, 5);
    EXPECT_EQ(loaded->height, 3);
    EXPECT_EQ(loaded->rgba, original.rgba);
    // Green is the row times 40, so row 2 reads 80. Had the rows been flipped it would read 0.
    EXPECT_EQ(loaded->Pixel(0, 2)[1], 80) << "row 2 is the third row from the top";
}

struct BadImageCase {
    const char* what;
    std::string contents;  // empty: the file is not created
    RenderError expected;
};

class BadImageFile : public testing::TestWithParam<BadImageCase> {};

// One test covers both a file that is absent and files that exist but do not decode, which must
// give different codes.
TEST_P(BadImageFile, GivesAStatusNamingTheFile) {
    test::TempDir dir;
    if (!GetParam().contents.empty()) dir.Write("sprite.png", GetParam().contents);
    auto loaded = LoadImageFile(dir.Path("sprite.png"));
    ASSERT_FALSE(loaded.Ok()) << GetParam().what;
    EXPECT_EQ(loaded.Status().code, GetParam().expected) << GetParam().what;
    EXPECT_NE(loaded.Status().message.find("sprite.png"), std::string::npos)
        << loaded.Status().message;
}

// The signature holds no zero byte, so the std::string made from the literal keeps all 8 bytes.
INSTANTIATE_TEST_SUITE_P(
    Cases, BadImageFile,
    testing::Values(BadImageCase{"missing file", "", RenderError::FileNotFound},
                    BadImageCase{"not an image", "this is a text file, not a PNG",
                                 RenderError::BadFile},
                    BadImageCase{"PNG signature with nothing after it", "\x89PNG\r\n\x1a\n",
                                 RenderError::BadFile}),
    test::CaseName<BadImageCase>);

TEST(ImageFiles, OversizedImagesAreRefusedBeforeDecoding) {
    // A PNG header claiming 100000 x 4 pixels, with no pixel data at all.
    const unsigned char header[] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n', 0,    0, 0,
                                    13,   'I', 'H', 'D', 'R',  0,    1,    0x86, 0xA0, 0, 0,
                                    0,    4,   8,   6,   0,    0,    0,    0,    0,    0, 0};
    // The width bytes 0, 1, 0x86, 0xA0 make 65536 + 34304 + 160 = 100000. The data comes from
    // memory, so the name in the message can come only from the last argument.
    auto decoded = DecodeImage(header, sizeof(header), "huge.png");
    ASSERT_FALSE(decoded.Ok());
    EXPECT_EQ(decoded.Status().code, RenderError::BadFile);
    EXPECT_NE(decoded.Status().message.find("huge.png"), std::string::npos);
}

TEST(ImageFiles, WritingFailsCleanly) {
    test::TempDir dir;
    EXPECT_EQ(WritePng(dir.Path("empty.png"), PixelImage{}).code, RenderError::InvalidArgument);
    PixelImage wrongSize = Checker(4, 4);
    // One byte short: a 4 x 4 image needs 64 bytes and now has 63, so the size no longer matches
    // the pixels.
    wrongSize.rgba.pop_back();
    EXPECT_EQ(WritePng(dir.Path("short.png"), wrongSize).code, RenderError::InvalidArgument);
    // WritePng does not create missing folders, and reports them as FileNotFound.
    RenderStatus s = WritePng(dir.Path("no/such/folder/shot.png"), Checker(2, 2));
    EXPECT_EQ(s.code, RenderError::FileNotFound);
    EXPECT_NE(s.message.find("shot.png"), std::string::npos);
}

}  // namespace
}  // namespace ph
