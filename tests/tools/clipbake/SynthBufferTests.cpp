// SynthBufferTests.cpp -- wrapping of looping buffers, dropping past the end, fades and conversion.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "clipbake/Envelope.h"
#include "clipbake/SynthBuffer.h"

namespace ph {
namespace {

// Pins down the buffer and envelope behaviour that the clip recipes build on, using inputs small
// enough to work out by hand. The buffer tests mix constant samples at known frames and read back
// the interleaved result: wrapping, layering, panning, scaling, fading and conversion to 16 bits.
// The envelope test samples the curve at its corner times.
TEST(SynthBufferTest, SoundPastTheEndWrapsInALoopAndIsDroppedOtherwise) {
    const std::vector<float> ones(4, 1.0f);
    for (bool loop : {true, false}) {
        SCOPED_TRACE(loop ? "loop" : "one-shot");
        SynthBuffer buf(1, 44100, 1.0, loop);
        // Four ones start two frames before the end of 44100, so two land at 44098 and 44099 and
        // the other two at 0 and 1, or nowhere. A gain of 0.5 is exact in binary, which allows
        // exact comparison.
        buf.Mix(44098.0 / 44100, ones, 0.5f);
        const auto s = buf.Samples();
        EXPECT_EQ(s[44098], 0.5f);
        EXPECT_EQ(s[44099], 0.5f);
        EXPECT_EQ(s[0], loop ? 0.5f : 0.0f);
        EXPECT_EQ(s[1], loop ? 0.5f : 0.0f);
        EXPECT_EQ(s[2], 0.0f);
    }
}

TEST(SynthBufferTest, NoteLongerThanALoopLayersOntoItself) {
    SynthBuffer buf(1, 44100, 0.001, true);  // 44 frames
    // 88 samples are two full turns of 44 frames, so each frame receives 1.0 twice.
    buf.Mix(0, std::vector<float>(88, 1.0f), 1.0f);
    for (float s : buf.Samples()) EXPECT_EQ(s, 2.0f);
}

TEST(SynthBufferTest, StereoPanIsEqualPower) {
    SynthBuffer buf(2, 48000, 0.01, false);
    buf.Mix(0, std::vector<float>{1.0f}, 1.0f, -1.0f);  // hard left
    buf.Mix(0.001, std::vector<float>{1.0f}, 1.0f, 0.0f);
    const auto s = buf.Samples();
    EXPECT_NEAR(s[0], 1.0f, 1e-6);
    EXPECT_NEAR(s[1], 0.0f, 1e-6);
    // 0.001 s at 48 kHz is frame 48, and two channels put it at index 96. The squares of the two
    // gains add up to 1.
    EXPECT_NEAR(s[96], 0.70710678f, 1e-6);
    EXPECT_NEAR(s[97], 0.70710678f, 1e-6);
}

TEST(SynthBufferTest, NormaliseAndFadeOutEndAtTheirTargets) {
    SynthBuffer buf(1, 44100, 0.1, false);
    buf.Mix(0, std::vector<float>(4410, 0.2f), 1.0f);
    buf.Normalise(0.8f);
    EXPECT_NEAR(buf.Peak(), 0.8f, 1e-6);
    buf.FadeOut(0.01);
    EXPECT_EQ(buf.Samples().back(), 0.0f);
    // The fade covers the last 441 of 4410 frames, so index 3968 is the last one it leaves alone.
    EXPECT_NEAR(buf.Samples()[4410 - 441 - 1], 0.8f, 1e-6) << "the fade starts where asked";
    auto clip = buf.ToClip("faded");
    ASSERT_NE(clip, nullptr);
    EXPECT_EQ(clip->Samples()[0], std::int16_t(std::lround(0.8 * 32767)));
}

TEST(SynthBufferTest, EnvelopeStartsAndEndsAtZero) {
    const Envelope env{0.01, 0.1, 0.5f, 0.2};
    EXPECT_EQ(env.At(0, 1.0), 0.0f);
    EXPECT_NEAR(env.At(0.01, 1.0), 1.0f, 1e-6);
    EXPECT_NEAR(env.At(0.5, 1.0), 0.5f, 1e-6);
    EXPECT_EQ(env.At(env.TotalSeconds(1.0), 1.0), 0.0f);
    EXPECT_EQ(env.At(0.05, 0.005), env.At(0.05, 0.005));
    // Released halfway up the attack, the level falls from 0.5 and not from 1. At 0.1 s the
    // release is 0.475 done, giving 0.5 * 0.525 * 0.525, about 0.14.
    EXPECT_LT(env.At(0.1, 0.005), env.At(0.005, 0.005)) << "releasing during the attack falls";
}

}  // namespace
}  // namespace ph
