// ScreenTests.cpp -- screenshots of the real menu, taken by the game itself, checked by pixels.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>

#include "platform/render/PixelImage.h"

namespace test {
namespace {

namespace fs = std::filesystem;

class ScreenTest : public ::testing::Test {
protected:
    void SetUp() override {
        dir = fs::temp_directory_path() / ("ph-screens-" + std::to_string(::getpid()));
        fs::create_directories(dir);
    }
    void TearDown() override { fs::remove_all(dir); }

    // Runs the game headless with a script; true when every command passed.
    bool Play(const std::string& script) {
        fs::path file = dir / "run.script";
        std::ofstream(file) << script;
        std::string command = std::string("\"") + PH_GAME_BINARY +
                              "\" --headless --seed 1 --prefs \"" +
                              (dir / "prefs.sqlite3").string() + "\" --script \"" + file.string() +
                              "\" > \"" + (dir / "out.txt").string() + "\" 2>&1";
        return std::system(command.c_str()) == 0;
    }
    std::string Output() {
        std::ifstream in(dir / "out.txt");
        return std::string(std::istreambuf_iterator<char>(in), {});
    }
    // Pixels of `shot` inside a rectangle that are nearly white (the menu's light text colour).
    int LightPixels(const ph::PixelImage& shot, int x0, int y0, int x1, int y1) {
        int n = 0;
        for (int y = y0; y < y1 && y < shot.height; ++y)
            for (int x = x0; x < x1 && x < shot.width; ++x) {
                const uint8_t* p = shot.Pixel(x, y);
                if (p[0] > 200 && p[1] > 200 && p[2] > 200) ++n;
            }
        return n;
    }
    fs::path dir;
};

TEST_F(ScreenTest, TheMainMenuDrawsThePlayersName) {
    std::string named = (dir / "named.png").string(), blank = (dir / "blank.png").string();
    bool ok = Play(
        "wait-scene MainMenu 11\n"
        "set GameManager.Gdata.PlayerName \"Zo\\u00eb \\\"Q\\\"\"\n"
        "call MainMenuHandler.ShowName\n"
        "wait 0.1\n"
        "screenshot " +
        named +
        "\n"
        "set GameManager.Gdata.PlayerName \"\"\n"
        "call MainMenuHandler.ShowName\n"
        "wait 0.1\n"
        "screenshot " +
        blank + "\n");
    if (!ok && Output().find("screenshot") != std::string::npos && !fs::exists(named))
        GTEST_SKIP() << "no GL here to draw a screenshot: "
                     << Output().substr(Output().rfind('\n', Output().size() - 2));
    ASSERT_TRUE(ok) << Output();
    auto a = ph::LoadImageFile(named);
    auto b = ph::LoadImageFile(blank);
    ASSERT_TRUE(a.Ok() && b.Ok());
    ASSERT_EQ(a.Value().width, 1280);
    // The name sits in the badge at the top left, right of its caption.
    int withName = LightPixels(a.Value(), 140, 36, 370, 84);
    int without = LightPixels(b.Value(), 140, 36, 370, 84);
    EXPECT_GT(withName, 150) << "the typed name is drawn";
    EXPECT_LT(without, 10) << "an empty name draws nothing there";
    // Elsewhere (the still settings button) the two screens are the same picture.
    int differing = 0;
    for (int y = 545; y < 605; ++y)
        for (int x = 270; x < 500; ++x)
            if (std::memcmp(a.Value().Pixel(x, y), b.Value().Pixel(x, y), 3) != 0) ++differing;
    EXPECT_EQ(differing, 0);
}

}  // namespace
}  // namespace test
