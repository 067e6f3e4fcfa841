// ContentUntouchedTests.cpp -- a run reads content and never writes it: the level scene opens on
// the committed navigation meshes, and a missing one is baked into the user's cache folder.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <map>
#include <string>

#include "LevelFixture.h"

namespace test {
namespace {

namespace fs = std::filesystem;

// Every file under a folder with its size and modification time.
std::map<std::string, std::pair<std::uintmax_t, fs::file_time_type>> Listing(const fs::path& dir) {
    // Keyed by relative path, so two listings compare equal whatever order the iterator visits the
    // entries in.
    std::map<std::string, std::pair<std::uintmax_t, fs::file_time_type>> out;
    for (const auto& e : fs::recursive_directory_iterator(dir)) {
        const std::string rel = fs::relative(e.path(), dir).string();
        // Folders stay in the listing with size 0, since file_size is meant for regular files.
        // Their write time still gives away a file added to or removed from them.
        out[rel] = {e.is_regular_file() ? e.file_size() : 0, e.last_write_time()};
    }
    return out;
}

class ContentUntouchedTest : public LevelFixture {
protected:
    void SetUp() override {
        LevelFixture::SetUp();
        m_temp = fs::temp_directory_path() /
                 ("ph-content-untouched-" + std::to_string(::getpid()) + "-" +
                  ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // A leftover folder of the same name would spoil the cache checks. Removing a path that
        // does not exist is no error.
        fs::remove_all(m_temp);
        fs::create_directories(m_temp);
    }
    void TearDown() override {
        // Reverse order of SetUp: the base is torn down before the folder its run was pointed at
        // goes away.
        LevelFixture::TearDown();
        fs::remove_all(m_temp);
    }
    fs::path m_temp;
};

TEST_F(ContentUntouchedTest, TheLevelSceneOpensOnTheCommittedMeshesAndWritesNothing) {
    const auto before = Listing(ContentDir());
    // The folder is named but not created, so its existence after the run would prove that
    // something was cached.
    cacheDir = (m_temp / "cache").string();
    Play(1, 5);
    Seconds(2);
    EXPECT_EQ(CountLogged("baking it at run time"), 0) << "content/nav is out of date";
    EXPECT_GE(CountLogged("navigation: scene GamePlay island 2 loaded ("), 1);
    EXPECT_EQ(Listing(ContentDir()), before) << "a run changed content/";
    EXPECT_FALSE(fs::exists(m_temp / "cache")) << "nothing was baked, so nothing is cached";
}

TEST_F(ContentUntouchedTest, AMissingMeshIsBakedIntoTheCacheFolderAndContentStaysAsItWas) {
    const fs::path content = m_temp / "content";
    fs::copy(ContentDir(), content, fs::copy_options::recursive);
    fs::remove(content / "nav" / "GamePlay-1.navtile");
    // Taken after the copy and the removal: copying gives files new times, and removing the tile
    // touches the nav folder. A bake written back into content would differ from this.
    const auto before = Listing(content);
    contentDir = content.string();
    cacheDir = (m_temp / "cache").string();

    Play(1, 5);
    EXPECT_GE(CountLogged("island 1 has no up-to-date baked mesh"), 1);
    // Island 0 still has its tile, so one missing mesh must not cause the others to be baked.
    EXPECT_EQ(CountLogged("island 0 has no up-to-date baked mesh"), 0);
    bool cached = false;
    // The iterator throws if the folder was never made, which fails the test as well.
    for (const auto& e : fs::directory_iterator(m_temp / "cache" / "nav"))
        cached = cached || e.path().extension() == ".bin";
    EXPECT_TRUE(cached) << "the run-time bake is kept in the cache folder";
    EXPECT_EQ(Listing(content), before) << "a run changed content/";

    // The content copy still lacks the tile, so the second run has to find the mesh elsewhere.
    // Clearing the log keeps the first run's lines out of the count.
    ClearLog();
    Play(1, 5);
    EXPECT_GE(CountLogged("island 1 loaded from the cache"), 1) << "the next run reuses it";
    EXPECT_EQ(Listing(content), before);
}

}  // namespace
}  // namespace test
