// AudioClipTests.cpp -- clip creation from samples and from in-memory WAV files.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <fstream>

#include "AudioTestSupport.h"
#include "platform/audio/AudioClip.h"

namespace ph {
namespace {

// A minimal RIFF WAV with the given format fields and data bytes.
std::vector<std::uint8_t> Wav(int formatTag, int channels, int rate, int bits,
                              const std::vector<std::uint8_t>& data) {
    std::vector<std::uint8_t> out;
    // RIFF stores its integers low byte first, so put(44100, 4) appends 44 AC 00 00 in hex.
    auto put = [&](std::uint32_t v, int n) {
        for (int i = 0; i < n; ++i) out.push_back(std::uint8_t(v >> (8 * i)));
    };
    // Copies exactly four characters and no terminator, so a three-letter id such as "fmt " must
    // carry its trailing space.
    auto tag = [&](const char* t) {
        for (int i = 0; i < 4; ++i) out.push_back(std::uint8_t(t[i]));
    };
    // Bytes in one frame, a sample for every channel: 16-bit stereo gives 2 * 16 / 8 = 4, and at
    // 44100 Hz a byte rate of 176400.
    const int block = channels * bits / 8;
    tag("RIFF");
    // The RIFF size leaves out its own first 8 bytes: 4 for "WAVE", 24 for the format chunk with
    // its header and 8 for the data header make 36, plus the samples.
    put(std::uint32_t(36 + data.size()), 4);
    tag("WAVE");
    tag("fmt ");
    // A fixed 16-byte body puts the format tag at byte 20, the channel count at 22 and the "data"
    // tag at 36. Tests below patch and split files at those offsets, so a change of layout here
    // breaks them.
    put(16, 4);
    put(std::uint32_t(formatTag), 2);
    put(std::uint32_t(channels), 2);
    put(std::uint32_t(rate), 4);
    put(std::uint32_t(rate * block), 4);
    put(std::uint32_t(block), 2);
    put(std::uint32_t(bits), 2);
    tag("data");
    put(std::uint32_t(data.size()), 4);
    out.insert(out.end(), data.begin(), data.end());
    return out;
}

TEST(AudioClipTest, FromSamplesAcceptsOnlyWholeFramesAtSupportedFormats) {
    struct Case {
        const char* what;
        std::size_t samples;
        int channels;
        int rate;
        bool ok;
    };
    // 961 samples are 480 stereo frames and one sample over, which has to be refused rather than
    // rounded down.
    const Case cases[] = {
        {"mono 44.1 kHz", 441, 1, 44100, true},   {"stereo 48 kHz", 960, 2, 48000, true},
        {"no samples", 0, 1, 44100, false},       {"half a stereo frame", 961, 2, 48000, false},
        {"three channels", 300, 3, 44100, false}, {"zero channels", 300, 0, 44100, false},
        {"22.05 kHz", 441, 1, 22050, false},      {"negative rate", 441, 1, -44100, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A new capture for each case keeps the line count below from including earlier refusals.
        test::LogCapture log;
        auto clip = AudioClip::FromSamples("c", std::vector<std::int16_t>(c.samples, 7), c.channels,
                                           c.rate);
        EXPECT_EQ(clip != nullptr, c.ok);
        EXPECT_EQ(log.lines.size(), c.ok ? 0u : 1u) << "a refusal says why";
        // Refused cases stop here, which also keeps the zero-channel case away from the division.
        // For 960 stereo samples the clip has 480 frames and lasts 0.01 s.
        if (clip) {
            EXPECT_EQ(clip->FrameCount(), c.samples / std::size_t(c.channels));
            EXPECT_DOUBLE_EQ(clip->LengthSeconds(), double(clip->FrameCount()) / c.rate);
        }
    }
}

TEST(AudioClipTest, WavRoundTripKeepsEverySample) {
    std::vector<std::int16_t> pcm;
    // Steps of 977 wrapped into the 16-bit range give 2000 different values of both signs,
    // starting at -32768, so a lost, swapped or shifted sample shows up in the comparison.
    for (int i = 0; i < 2000; ++i) pcm.push_back(std::int16_t((i * 977) % 65536 - 32768));
    auto clip = AudioClip::FromSamples("stereo", pcm, 2, 48000);
    ASSERT_NE(clip, nullptr);
    auto back = AudioClip::FromWav("again", clip->ToWav());
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->Name(), "again");
    EXPECT_EQ(back->Channels(), 2);
    EXPECT_EQ(back->SampleRateHz(), 48000);
    // std::equal below reads as many samples from the clip as pcm holds, so the sizes must match
    // first.
    ASSERT_EQ(back->Samples().size(), pcm.size());
    EXPECT_TRUE(std::equal(pcm.begin(), pcm.end(), back->Samples().begin()));
}

TEST(AudioClipTest, WavInOtherFormatsIsConvertedTo16BitAtASupportedRate) {
    struct Case {
        const char* what;
        int formatTag;
        int channels;
        int rate;
        int bits;
        int expectRate;
    };
    // Format tag 1 is integer PCM and 3 is IEEE float. Only the 22.05 kHz case expects another
    // rate; the other two start at a supported one and keep it.
    const Case cases[] = {
        {"8-bit mono 22.05 kHz", 1, 1, 22050, 8, 48000},
        {"float stereo 44.1 kHz", 3, 2, 44100, 32, 44100},
        {"16-bit four channels 48 kHz", 1, 4, 48000, 16, 48000},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const int frames = c.rate / 10;  // 0.1 s of a loud square wave
        std::vector<std::uint8_t> data;
        for (int f = 0; f < frames; ++f) {
            // The level flips every 20 frames, a 40-frame cycle: about 551 Hz at 22050 and 1200 Hz
            // at 48000, low enough to come through resampling.
            const bool high = (f / 20) % 2 == 0;
            for (int ch = 0; ch < c.channels; ++ch) {
                if (c.bits == 8) {
                    // 8-bit WAV samples are unsigned with silence at 128, so 224 and 32 are 96
                    // above and below it, three quarters of full scale like the float case.
                    data.push_back(high ? 224 : 32);
                } else if (c.bits == 16) {
                    const std::int16_t v = high ? 24000 : -24000;
                    // Low byte first again: -24000 is A240 in hex and goes out as 40, then A2.
                    data.push_back(std::uint8_t(v & 0xFF));
                    data.push_back(std::uint8_t((v >> 8) & 0xFF));
                } else {
                    const float v = high ? 0.75f : -0.75f;
                    std::uint8_t b[4];
                    // Copies the float's bytes as the host holds them, which is the file's order
                    // only on a little-endian machine.
                    std::memcpy(b, &v, 4);
                    data.insert(data.end(), b, b + 4);
                }
            }
        }
        auto clip = AudioClip::FromWav("w", Wav(c.formatTag, c.channels, c.rate, c.bits, data));
        ASSERT_NE(clip, nullptr);
        EXPECT_EQ(clip->SampleRateHz(), c.expectRate);
        // Mono stays mono, and four channels are expected to come out as two.
        EXPECT_EQ(clip->Channels(), std::min(c.channels, 2));
        // The 5 ms of slack is 240 frames at 48 kHz, room for a resampler that yields a few frames
        // more or less.
        EXPECT_NEAR(clip->LengthSeconds(), 0.1, 0.005);
        int peak = 0;
        // Widened to int because the magnitude of -32768 does not fit in 16 bits.
        for (std::int16_t s : clip->Samples()) peak = std::max(peak, std::abs(int(s)));
        // Each input peaks near 24000 on the 16-bit scale, so this floor allows some loss of level
        // but not silence or a badly misread format.
        EXPECT_GT(peak, 10000) << "the signal survives conversion";
    }
}

TEST(AudioClipTest, UnreadableWavIsRefusedWithoutACrash) {
    // 200 mono frames behind a valid header; three of the cases below are this file with one thing
    // spoiled.
    const std::vector<std::uint8_t> good = Wav(1, 1, 44100, 16, std::vector<std::uint8_t>(400, 1));
    struct Case {
        const char* what;
        std::vector<std::uint8_t> bytes;
    };
    std::vector<std::uint8_t> badFormat = good;
    // Low byte of the format tag; the high byte is already zero.
    badFormat[20] = 0x55;  // an encoding nobody reads
    std::vector<std::uint8_t> zeroChannels = good;
    // Low byte of the channel count, whose high byte is zero, so the whole count becomes 0 while
    // the other fields stay plausible.
    zeroChannels[22] = 0;
    // Cutting at 30 bytes ends the file inside the format chunk, whose body runs from byte 20 to
    // 35.
    const Case cases[] = {
        {"empty", {}},
        {"not a RIFF file", std::vector<std::uint8_t>(200, 'x')},
        {"header cut short", std::vector<std::uint8_t>(good.begin(), good.begin() + 30)},
        {"unknown encoding", badFormat},
        {"zero channels", zeroChannels},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        test::LogCapture log;
        EXPECT_EQ(AudioClip::FromWav("bad", c.bytes), nullptr);
        EXPECT_EQ(log.lines.size(), 1u);
    }
}

// A file gives the clip its bytes give, whether it is read straight in (plain 16-bit PCM at a
// supported rate, whatever chunks come before the samples) or through the decoder.
TEST(AudioClipTest, AWavFileGivesTheClipItsBytesGive) {
    std::vector<std::uint8_t> pcm;
    // 37 is odd, so the wrapped bytes run through all 256 values. 4410 bytes make 2205 mono
    // frames, but 1102 stereo frames with half a frame over.
    for (int i = 0; i < 4410; ++i) pcm.push_back(std::uint8_t(i * 37));
    const std::vector<std::uint8_t> plain = Wav(1, 2, 44100, 16, pcm);
    // The declared size of 3 leaves out the final zero, which only brings the chunk to an even
    // length. A reader that skips 3 bytes instead of 4 misses the "data" tag.
    const std::uint8_t list[] = {'L', 'I', 'S', 'T', 3, 0, 0, 0, 'a', 'b', 'c', 0};  // padded
    std::vector<std::uint8_t> withList;
    withList.reserve(plain.size() + sizeof list);
    withList.insert(withList.end(), plain.begin(), plain.begin() + 36);  // up to "data"
    withList.insert(withList.end(), std::begin(list), std::end(list));
    withList.insert(withList.end(), plain.begin() + 36, plain.end());
    // Five bytes are two 16-bit frames and one byte that belongs to no frame.
    std::vector<std::uint8_t> oddBytes = Wav(1, 1, 48000, 16, {1, 2, 3, 4, 5});
    struct Case {
        const char* what;
        std::vector<std::uint8_t> bytes;
    };
    const Case cases[] = {
        {"16-bit stereo 44.1 kHz", plain},
        {"a chunk before the samples", withList},
        {"16-bit mono 48 kHz, a stray byte at the end", oddBytes},
        {"8-bit mono 22.05 kHz (decoded)",
         Wav(1, 1, 22050, 8, std::vector<std::uint8_t>(2205, 200))},
        {"16-bit mono 22.05 kHz (resampled)", Wav(1, 1, 22050, 16, pcm)},
    };
    // The process id keeps test runs going on at the same time from writing over each other's
    // file.
    const auto file = std::filesystem::temp_directory_path() /
                      ("ph-clip-file-" + std::to_string(::getpid()) + ".wav");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The stream is a temporary, so it is flushed and closed at the end of this statement,
        // before the file is read back. Truncating matters because a shorter case can follow a
        // longer one.
        std::ofstream(file, std::ios::binary | std::ios::trunc)
            .write(reinterpret_cast<const char*>(c.bytes.data()), std::streamsize(c.bytes.size()));
        const auto fromBytes = AudioClip::FromWav("w", c.bytes);
        const auto fromFile = AudioClip::FromWavFile("w", file.string());
        ASSERT_NE(fromBytes, nullptr);
        ASSERT_NE(fromFile, nullptr);
        EXPECT_EQ(fromFile->Channels(), fromBytes->Channels());
        EXPECT_EQ(fromFile->SampleRateHz(), fromBytes->SampleRateHz());
        // Equal frame and channel counts make the sample comparison below stay within both clips.
        ASSERT_EQ(fromFile->FrameCount(), fromBytes->FrameCount());
        EXPECT_TRUE(std::equal(fromFile->Samples().begin(), fromFile->Samples().end(),
                               fromBytes->Samples().begin()));
    }
    std::filesystem::remove(file);
    test::LogCapture log;
    // The file was removed just above, so this path names nothing.
    EXPECT_EQ(AudioClip::FromWavFile("gone", file.string()), nullptr);
    EXPECT_EQ(log.lines.size(), 1u) << "a missing file says so";
}

TEST(AudioClipTest, EveryClipHasItsOwnId) {
    // Both tones have the same name and samples and are alive together, so the ids cannot come
    // from the content.
    auto a = test::Tone(0.01);
    auto b = test::Tone(0.01);
    EXPECT_NE(a->Id(), b->Id());
}

}  // namespace
}  // namespace ph
