// MissingDeviceTests.cpp -- the game binary without an audio device, a display, its font or a
// content file: a clear message and a fallback or a clean non-zero exit, never a crash.
#include <gtest/gtest.h>
#include <sched.h>
#include <sys/mount.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>

#include "GameProcess.h"
#include "platform/render/FontAtlas.h"

namespace test {
namespace {

namespace fs = std::filesystem;

class MissingDeviceTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id and the test's name keep tests that run at the same time from sharing a
        // folder or a preference store.
        m_dir = fs::temp_directory_path() /
                ("ph-missing-" + std::to_string(::getpid()) + "-" +
                 ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(m_dir);
        fs::create_directories(m_dir);
        std::ofstream(m_dir / "short.script") << "wait 0.5\nquit\n";
        // Reaching the quit command proves that the menu scene opened within the script's limit.
        std::ofstream(m_dir / "menu.script") << "wait-scene MainMenu 11\nquit\n";
        std::ofstream(m_dir / "level.script")
            << "wait-scene MainMenu 11\ncall GameManager.ChangeScene Gameplay false\n"
               "wait-scene Gameplay 2\n";
    }
    void TearDown() override { fs::remove_all(m_dir); }

    // The dummy drivers let the game run without real devices, so a test that replaces or drops
    // one of them fails only that part.
    GameProcess::Options Headless(const std::string& script) const {
        GameProcess::Options o;
        o.args = {"--headless",
                  "--seed",
                  "1",
                  "--prefs",
                  (m_dir / "prefs.sqlite3").string(),
                  "--script",
                  (m_dir / script).string()};
        o.env = {{"SDL_AUDIODRIVER", "dummy"}, {"SDL_VIDEODRIVER", "dummy"}};
        return o;
    }
    // A copy of the game's content with `change` applied to it.
    std::string ContentWith(const std::function<void(const fs::path&)>& change) const {
        // The change is applied to the copy, never to the source tree. The copy has no overwrite
        // option, so a "content" folder left by an earlier call must be removed first.
        fs::path dir = m_dir / "content";
        fs::copy(std::string(PH_SOURCE_DIR) + "/content", dir, fs::copy_options::recursive);
        change(dir);
        return dir.string();
    }

    fs::path m_dir;
};

TEST_F(MissingDeviceTest, WithNoAudioDeviceTheGameSaysSoAndPlaysOnTheDummyDriver) {
    auto o = Headless("menu.script");
    // Replaces the whole environment list, so the video driver has to be named again; only the
    // audio driver is unusable here.
    o.env = {{"SDL_AUDIODRIVER", "no-such-driver"}, {"SDL_VIDEODRIVER", "dummy"}};
    GameProcess game(o);
    // Exit code 0 means the script got to the main menu and quit normally, so the missing device
    // did not stop the game.
    EXPECT_EQ(game.Wait(120), 0) << game.Output();
    EXPECT_TRUE(game.Said("Audio: no usable audio device")) << game.Output();
}

TEST_F(MissingDeviceTest, WithNoDisplayAWindowedRunExitsWithAMessage) {
    GameProcess::Options o;
    o.args = {"--window", "--prefs", (m_dir / "prefs.sqlite3").string(), "--script",
              (m_dir / "short.script").string()};
    // Removing both display variables leaves no X11 or Wayland server to connect to, and removing
    // SDL_VIDEODRIVER stops a driver chosen in the outer environment, such as "dummy", from
    // opening a window after all.
    o.unsetEnv = {"DISPLAY", "WAYLAND_DISPLAY", "SDL_VIDEODRIVER"};
    o.env = {{"SDL_AUDIODRIVER", "dummy"}};
    GameProcess game(o);
    // A window that can't be opened ends the game with code 4, the same code the font test
    // expects.
    EXPECT_EQ(game.Wait(60), 4) << game.Output();
    EXPECT_TRUE(game.Said("prankhouse: ")) << game.Output();
}

TEST_F(MissingDeviceTest, WithoutItsFontAWindowedRunExitsWithAMessage) {
    // An empty DISPLAY counts as none. Without a display the run would fail before it could show
    // anything about the font.
    if (const char* d = std::getenv("DISPLAY"); !d || !*d)
        GTEST_SKIP() << "no display to open a window on";
    GameProcess::Options o;
    o.args = {"--window", "--prefs", (m_dir / "prefs.sqlite3").string(), "--script",
              (m_dir / "short.script").string()};
    o.env = {{"SDL_AUDIODRIVER", "dummy"}};
    // The child hides the font folder under an empty tmpfs in a mount namespace of its own.
    const std::string fonts = fs::path(ph::kDefaultFontPath).parent_path().string();
    // `fonts` is captured by value, and the function runs in the forked child, so the mounts never
    // touch the test process.
    o.beforeExec = [fonts]() -> std::string {
        // The child needs its own mount namespace first; otherwise the tmpfs would hide the fonts
        // from the rest of the machine. Without the needed rights this fails, and the returned
        // text leads to exit code 125.
        if (::unshare(CLONE_NEWNS) != 0) return std::string("unshare: ") + std::strerror(errno);
        // Mounts may be shared between namespaces, so they are all made private before the tmpfs
        // is added; otherwise it could spread back to the parent's namespace.
        if (::mount("none", "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0)
            return std::string("private mounts: ") + std::strerror(errno);
        if (::mount("tmpfs", fonts.c_str(), "tmpfs", 0, "size=64k") != 0)
            return std::string("tmpfs: ") + std::strerror(errno);
        // An empty string tells GameProcess to go on to exec.
        return {};
    };
    GameProcess game(o);
    int code = game.Wait(60);
    // 125 comes from the preparation step, not from the game, so the machine can't stage this
    // fault and the test is skipped, with the reason in the output.
    if (code == 125) GTEST_SKIP() << "cannot hide the font here: " << game.Output();
    EXPECT_EQ(code, 4) << game.Output();
    EXPECT_TRUE(game.Said("DejaVuSans")) << "the message does not name the font:\n"
                                         << game.Output();
}

// A content folder with a problem: the exit code and the line that says what is wrong.
struct ContentCase {
    const char* what;
    // Damages the copied content folder, whose root it receives.
    std::function<void(const fs::path&)> change;
    const char* script;
    // The cases that only run short.script expect 3; those whose script goes on to open a later
    // scene expect 1.
    int exitCode;
    // Matched as part of a single output line, so prefixes and endings may differ but the text
    // must not be split over two lines.
    const char* said;
};

TEST_F(MissingDeviceTest, ABrokenContentFolderGivesAClearLineAndACleanExit) {
    const ContentCase cases[] = {
        {"a scene the flow opens is missing",
         [](const fs::path& d) { fs::remove(d / "scenes/MainMenu.json"); }, "menu.script", 1,
         "MainMenu: (scene): no scene with this name"},
        {"a data asset is missing",
         [](const fs::path& d) { fs::remove(d / "assets/GameData.json"); }, "short.script", 3,
         "no GameData asset named \"GameData\""},
        {"the first scene is cut short",
         [](const fs::path& d) { std::ofstream(d / "scenes/Boot.json") << "{\"objects\": [{\"na"; },
         "short.script", 3, "scenes/Boot.json: (scene): not valid JSON"},
        {"game.json is missing", [](const fs::path& d) { fs::remove(d / "game.json"); },
         "short.script", 3, "no first scene"},
        {"an included file is missing",
         [](const fs::path& d) { fs::remove(d / "levels/tasks0.json"); }, "level.script", 1,
         "no content file 'levels/tasks0.json' to include"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Clears the previous case's damaged copy, so each case has exactly one fault and the new
        // copy meets no existing files. The preference store beside it is kept from case to case.
        fs::remove_all(m_dir / "content");
        auto o = Headless(c.script);
        // Points the game at the damaged copy instead of its usual content.
        o.args.push_back("--content");
        o.args.push_back(ContentWith(c.change));
        GameProcess game(o);
        // A hang is killed after 120 seconds and returns 137, which matches none of the expected
        // codes.
        int code = game.Wait(120);
        EXPECT_EQ(code, c.exitCode) << game.Output();
        // The exit code alone could come from another fault, so the line naming this one is
        // required too.
        EXPECT_TRUE(game.Said(c.said)) << game.Output();
    }
}

}  // namespace
}  // namespace test
