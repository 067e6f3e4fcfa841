// GameClipsTests.cpp -- the game's clips: present, plausible, audible, unclipped, seamless.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <set>
#include <string>

#include "clipbake/GameClips.h"

namespace ph {
namespace {

// Holds the game's clips to a table of bounds and to checks on their samples. The fixture
// synthesises every listed clip once for the suite into a shared map; the tests read that map and
// call Make again only for the second sample rate, the repeat run and the rejected names. The
// table drives the shape, one-shot and loop tests, so a row's loop flag decides which check of its
// ends a clip gets. A new clip needs a row, because the two counts must match. Length bounds are
// inclusive.
struct Expected {
    const char* name;
    double minSeconds;
    double maxSeconds;
    int channels;
    bool loop;
};

const Expected kExpected[] = {
    {"MainMenuClip", 8, 16, 2, true},
    {"GamePlayClip", 8, 16, 2, true},
    {"FireCracker", 0.3, 2, 1, false},
    {"GenericButtonClick", 0.02, 0.3, 1, false},
    {"LockButtonClick", 0.05, 0.4, 1, false},
    {"LevelFailedClip", 1.5, 2.5, 1, false},
    {"LevelSuccessClip", 1.5, 2.5, 1, false},
    {"BirdNoiseClip", 1.0, 2.0, 1, false},
    {"PhoneRingToneClip", 1.5, 2.5, 1, false},
    {"SongsClip", 3.0, 5.0, 2, false},
    {"HeartbeatClip", 0.4, 0.8, 1, false},
    // The prank moments' effects: short and small.
    {"PopClip", 0.1, 0.4, 1, false},
    {"SplashClip", 0.3, 1, 1, false},
    {"FizzClip", 0.3, 1, 1, false},
    {"RipClip", 0.2, 0.6, 1, false},
    {"SqueakClip", 0.2, 0.5, 1, false},
    {"BangClip", 0.4, 1, 1, false},
    {"SparkleClip", 0.4, 1, 1, false},
    {"ThudClip", 0.15, 0.4, 1, false},
    {"PowerDownClip", 0.5, 1, 1, false},
};

// One channel of a clip as floats in -1..1.
std::vector<float> Channel(const AudioClip& clip, int channel) {
    std::vector<float> out(clip.FrameCount());
    const auto s = clip.Samples();
    for (std::size_t i = 0; i < out.size(); ++i) {
        // Samples are interleaved by frame: in a stereo clip, frame 3 of channel 1 is s[3 * 2 + 1]
        // = s[7]. Dividing by 32768 maps -32768 to exactly -1 and keeps 32767 just below 1.
        out[i] = float(s[i * std::size_t(clip.Channels()) + std::size_t(channel)]) / 32768.0f;
    }
    return out;
}

// The 99th percentile of |x[i+1] - x[i]|: how far a typical loud moment moves per sample.
float TypicalStep(const std::vector<float>& x) {
    // Needs at least two samples, since an empty x would wrap the unsigned size.
    std::vector<float> steps(x.size() - 1);
    for (std::size_t i = 0; i + 1 < x.size(); ++i) steps[i] = std::abs(x[i + 1] - x[i]);
    // Only the element at the 99% position has to be in its sorted place, so a full sort is
    // avoided. With 200 steps that is index 198, the second largest, so one freak jump can't set
    // the limit.
    std::nth_element(steps.begin(), steps.begin() + std::ptrdiff_t(steps.size() * 99 / 100),
                     steps.end());
    return steps[steps.size() * 99 / 100];
}

class GameClipsTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        // Long stereo clips are costly to render, so this happens once per suite and not once per
        // test.
        for (std::string_view name : GameClips::Names())
            s_clips[std::string(name)] = GameClips::Make(name);
    }
    static void TearDownTestSuite() { s_clips.clear(); }
    static std::map<std::string, std::shared_ptr<const AudioClip>> s_clips;
};
std::map<std::string, std::shared_ptr<const AudioClip>> GameClipsTest::s_clips;

TEST_F(GameClipsTest, EveryClipExistsWithPlausibleShape) {
    // Equal counts, together with the lookup of each expected name below, also catch a clip that
    // was added without a row.
    ASSERT_EQ(GameClips::Names().size(), std::size(kExpected));
    for (const Expected& e : kExpected) {
        SCOPED_TRACE(e.name);
        const auto& clip = s_clips[e.name];
        ASSERT_NE(clip, nullptr);
        EXPECT_EQ(clip->Name(), e.name);
        EXPECT_EQ(clip->SampleRateHz(), 44100);
        EXPECT_EQ(clip->Channels(), e.channels);
        EXPECT_GE(clip->LengthSeconds(), e.minSeconds);
        EXPECT_LE(clip->LengthSeconds(), e.maxSeconds);
        EXPECT_EQ(GameClips::IsLoop(e.name), e.loop);
    }
}

TEST_F(GameClipsTest, EveryClipIsAudibleAndNeverClips) {
    for (const auto& [name, clip] : s_clips) {
        SCOPED_TRACE(name);
        double sum = 0;
        int peak = 0;
        for (std::int16_t s : clip->Samples()) {
            sum += double(s) * s;
            // Widened to int first, because the magnitude of -32768 doesn't fit in 16 bits.
            peak = std::max(peak, std::abs(int(s)));
        }
        const double rms = std::sqrt(sum / double(clip->Samples().size())) / 32768.0;
        EXPECT_GT(rms, 0.02) << "not silent";
        EXPECT_GT(peak, 32768 / 4) << "loud enough to hear";
        EXPECT_LT(peak, 32767) << "no sample at full scale: nothing was clipped";
    }
}

TEST_F(GameClipsTest, OneShotClipsStartAndEndInSilence) {
    for (const Expected& e : kExpected) {
        if (e.loop) continue;
        SCOPED_TRACE(e.name);
        const auto& clip = s_clips[e.name];
        for (int c = 0; c < clip->Channels(); ++c) {
            const std::vector<float> x = Channel(*clip, c);
            // The start may reach about 327 of 32768 steps, as an attack can already be under way;
            // the end, after a fade, is held to about 32.
            EXPECT_LT(std::abs(x.front()), 0.01f) << "no click when it starts";
            EXPECT_LT(std::abs(x.back()), 0.001f) << "no click when it stops";
        }
    }
}

TEST_F(GameClipsTest, LoopsJoinWithoutAStepAtBothRates) {
    for (int rate : {44100, 48000}) {
        for (const Expected& e : kExpected) {
            if (!e.loop) continue;
            SCOPED_TRACE(std::string(e.name) + " at " + std::to_string(rate));
            // The shared map holds 44.1 kHz clips, so the other rate is rendered on the spot.
            const auto clip = rate == 44100 ? s_clips[e.name] : GameClips::Make(e.name, rate);
            ASSERT_NE(clip, nullptr);
            for (int c = 0; c < clip->Channels(); ++c) {
                const std::vector<float> x = Channel(*clip, c);
                const float jump = std::abs(x.front() - x.back());
                // In playback the first sample follows the last, so that jump may be no larger
                // than a normal loud step. The extra 2/32768 covers the rounding of both samples
                // to 16 bits.
                EXPECT_LE(jump, TypicalStep(x) + 2.0f / 32768) << "channel " << c;
            }
        }
    }
}

TEST_F(GameClipsTest, SynthesisIsDeterministic) {
    for (const auto& [name, clip] : s_clips) {
        SCOPED_TRACE(name);
        const auto again = GameClips::Make(name);
        // Must stop the test on a mismatch: std::equal below takes no end for the second range and
        // would read past it.
        ASSERT_EQ(again->Samples().size(), clip->Samples().size());
        EXPECT_TRUE(
            std::equal(clip->Samples().begin(), clip->Samples().end(), again->Samples().begin()));
        EXPECT_NE(again->Id(), clip->Id()) << "each call makes a new clip";
    }
}

TEST_F(GameClipsTest, UnknownNamesAndRatesGiveNothing) {
    EXPECT_EQ(GameClips::Make("NoSuchClip"), nullptr);
    EXPECT_EQ(GameClips::Make("mainmenuclip"), nullptr) << "names are exact";
    EXPECT_EQ(GameClips::Make(""), nullptr);
    EXPECT_EQ(GameClips::Make("FireCracker", 22050), nullptr);
    EXPECT_FALSE(GameClips::IsLoop("NoSuchClip"));
    const auto names = GameClips::Names();
    // A set drops duplicates, so equal sizes prove that no name is listed twice.
    EXPECT_EQ(std::set<std::string_view>(names.begin(), names.end()).size(), names.size());
}

}  // namespace
}  // namespace ph
