// AudioClipRefTests.cpp -- clip fields name WAV files of the content folder's audio/: read from
// the content being loaded, shared afterwards, and never found outside audio/.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "AudioTestSupport.h"
#include "platform/audio/AudioClipRef.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/AudioSystem.h"
#include "platform/content/Content.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"

namespace ph {
namespace {

namespace fs = std::filesystem;

class AudioClipRefTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The AudioSource type has to be known before a scene that names it is loaded.
        AudioSystem::RegisterTypes();
        m_dir = fs::temp_directory_path() /
                ("ph-cliprefs-" + std::to_string(::getpid()) + "-" +
                 ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(m_dir);
        fs::create_directories(m_dir / "audio");
        std::ofstream(m_dir / "game.json") << R"({"firstScene": "Room"})";
        // The clip carries another name on purpose, so the test can tell that FindClip names a
        // clip after its file and not after the one it was written from.
        Write("Beep", *test::Tone(0.25, "ignored"));
        // A file beside audio/ that a crafted name could reach.
        const auto outside = test::Tone(0.1)->ToWav();
        // This is a complete WAV file, so if "../Outside" were simply joined to the audio path it
        // would load. Finding nothing therefore means the name itself was refused.
        std::ofstream(m_dir / "Outside.wav", std::ios::binary)
            .write(reinterpret_cast<const char*>(outside.data()), std::streamsize(outside.size()));
    }
    void TearDown() override { fs::remove_all(m_dir); }
    void Write(const std::string& name, const AudioClip& clip) {
        const auto bytes = clip.ToWav();
        std::ofstream(m_dir / "audio" / (name + ".wav"), std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    }
    std::string Dir() const { return m_dir.string(); }
    fs::path m_dir;
};

TEST_F(AudioClipRefTest, ANameIsTheWavFileOfAudioReadOnceAndShared) {
    const AudioClipRef clip = FindClip(Dir(), "Beep");
    ASSERT_NE(clip, nullptr);
    EXPECT_EQ(clip->Name(), "Beep") << "the clip is named after its file";
    const auto tone = test::Tone(0.25);
    EXPECT_EQ(clip->Channels(), 1);
    EXPECT_EQ(clip->SampleRateHz(), 44100);
    // std::equal below takes no end for the second range and reads as many samples as the clip
    // has, so the counts must match before it runs.
    ASSERT_EQ(clip->FrameCount(), tone->FrameCount());
    EXPECT_TRUE(std::equal(clip->Samples().begin(), clip->Samples().end(), tone->Samples().begin()))
        << "the samples are the file's, unchanged";
    // This compares pointers, so it holds only if both calls return the same object; an equal copy
    // would fail.
    EXPECT_EQ(FindClip(Dir(), "Beep"), clip) << "the second ask shares the first read";
}

TEST_F(AudioClipRefTest, NamesWithNoFileOrLeadingOutOfAudioFindNothing) {
    // The names cover a missing file, an extension written out, steps up and down the folder tree,
    // an empty name, a space and an absolute path. The last matters because joining an absolute
    // path with std::filesystem discards the folder before it.
    for (const char* name :
         {"Missing", "beep.wav", "../Outside", "..", "", "a/b", "Be ep", "/etc/passwd"}) {
        EXPECT_EQ(FindClip(Dir(), name), nullptr) << name;
    }
    EXPECT_EQ(FindClip("", "Beep"), nullptr) << "no content folder";
}

TEST_F(AudioClipRefTest, ASceneFieldNamesAClipOfTheContentItIsReadFrom) {
    Content content(Dir());
    std::vector<ContentError> errors;
    auto scene = content.LoadSceneText(
        R"({"objects": [{"name": "Radio", "components": [{"type": "AudioSource", "clip": "Beep"}]},
                        {"name": "Quiet", "components": [{"type": "AudioSource", "clip": null}]}]})",
        "scenes/Room.json", errors);
    // The error list can be empty even when no scene came back, so it is checked before its first
    // entry is printed.
    ASSERT_NE(scene, nullptr) << (errors.empty() ? "" : errors[0].ToString());
    EXPECT_EQ(scene->Find("Radio")->GetComponent<AudioSource>()->clip, FindClip(Dir(), "Beep"));
    // An explicit null is a valid value for the field: the scene loads without an error and the
    // source simply has no clip.
    EXPECT_EQ(scene->Find("Quiet")->GetComponent<AudioSource>()->clip, nullptr);
    EXPECT_EQ(Content::Reading(), nullptr) << "only while a field is being filled";

    // Emptied so that the count checked below covers only the second load.
    errors.clear();
    // One clip name that cannot be found is enough to refuse the whole scene; it is not loaded
    // with the field left empty.
    EXPECT_EQ(
        content.LoadSceneText(
            R"({"objects": [{"name": "Radio", "components": [{"type": "AudioSource", "clip": "../Outside"}]}]})",
            "scenes/Bad.json", errors),
        nullptr);
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].message.find("no audio clip named '../Outside'"), std::string::npos)
        << errors[0].ToString();
}

}  // namespace
}  // namespace ph
