// AudioChannelTests.cpp -- the channel's state machine on the dummy driver and in simulated mode.
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <limits>
#include <ostream>
#include <thread>

#include "AudioTestSupport.h"
#include "platform/audio/AudioChannel.h"
#include "platform/audio/AudioDevice.h"

namespace ph {

// GoogleTest finds this through the namespace of AudioBackend, so it has to stand in ph itself and
// not in the unnamed namespace below. It makes failure messages show a readable backend name.
void PrintTo(AudioBackend backend, std::ostream* os) {
    *os << (backend == AudioBackend::Dummy ? "Dummy" : "Simulated");
}

namespace {

using test::Tone;
using namespace std::chrono_literals;

// Actions are plain data so that a story can be written as a table. ChannelTest::Apply turns each
// value into a call, so a new action needs a case there too.
enum class Op {
    Play,
    Stop,
    Pause,
    Resume,
    Advance,
    LoopOn,
    LoopOff,
    Disable,
    Enable,
    SetLongClip,
    ClearClip
};

// One action and the state expected right after it.
struct Step {
    Op op;
    double seconds;  // for Advance
    bool playing;
    bool paused;
    // Rows keep two rules: playing and paused are never both true, and the position is 0 whenever
    // both are false, since stopping or ending rewinds.
    double position;
};

// Steps build on each other, so a row's position depends on the rows before it. In the looping
// story, 1.25 s on a 1 s clip gives 0.25, and another 3.0 s makes three whole passes and lands on
// 0.25 again.
struct Story {
    const char* name;
    std::vector<Step> steps;
};

// Every story starts with a fresh channel holding a 1 s clip, loop off, enabled.
const std::vector<Story> kStories = {
    {"Play starts the clip from the start",
     {{Op::Play, 0, true, false, 0}, {Op::Advance, 0.25, true, false, 0.25}}},
    {"Stop ends playback and rewinds",
     {{Op::Play, 0, true, false, 0},
      {Op::Advance, 0.3, true, false, 0.3},
      {Op::Stop, 0, false, false, 0},
      {Op::Advance, 0.1, false, false, 0}}},
    {"Pause holds the position and Resume continues from it",
     {{Op::Play, 0, true, false, 0},
      {Op::Advance, 0.3, true, false, 0.3},
      {Op::Pause, 0, false, true, 0.3},
      {Op::Advance, 0.5, false, true, 0.3},
      {Op::Resume, 0, true, false, 0.3},
      {Op::Advance, 0.2, true, false, 0.5}}},
    {"Play while paused restarts from the start",
     {{Op::Play, 0, true, false, 0},
      {Op::Advance, 0.4, true, false, 0.4},
      {Op::Pause, 0, false, true, 0.4},
      {Op::Play, 0, true, false, 0}}},
    {"Play while playing restarts from the start",
     {{Op::Play, 0, true, false, 0},
      {Op::Advance, 0.6, true, false, 0.6},
      {Op::Play, 0, true, false, 0}}},
    {"A clip without loop ends at its length",
     {{Op::Play, 0, true, false, 0},
      {Op::Advance, 0.9, true, false, 0.9},
      {Op::Advance, 0.2, false, false, 0}}},
    {"A looping clip wraps and keeps playing",
     {{Op::LoopOn, 0, false, false, 0},
      {Op::Play, 0, true, false, 0},
      {Op::Advance, 1.25, true, false, 0.25},
      {Op::Advance, 3.0, true, false, 0.25}}},
    {"Turning loop off lets the current pass finish",
     {{Op::LoopOn, 0, false, false, 0},
      {Op::Play, 0, true, false, 0},
      {Op::Advance, 1.5, true, false, 0.5},
      {Op::LoopOff, 0, true, false, 0.5},
      {Op::Advance, 0.4, true, false, 0.9},
      {Op::Advance, 0.2, false, false, 0}}},
    {"Turning loop on while playing carries the clip past its end",
     {{Op::Play, 0, true, false, 0},
      {Op::Advance, 0.5, true, false, 0.5},
      {Op::LoopOn, 0, true, false, 0.5},
      {Op::Advance, 0.75, true, false, 0.25}}},
    {"A disabled channel stops and stays silent until enabled",
     {{Op::Play, 0, true, false, 0},
      {Op::Advance, 0.2, true, false, 0.2},
      {Op::Disable, 0, false, false, 0},
      {Op::Play, 0, false, false, 0},
      {Op::Enable, 0, false, false, 0},
      {Op::Play, 0, true, false, 0}}},
    {"Disabling a paused channel stops it",
     {{Op::Play, 0, true, false, 0},
      {Op::Pause, 0, false, true, 0},
      {Op::Disable, 0, false, false, 0},
      {Op::Enable, 0, false, false, 0},
      {Op::Resume, 0, false, false, 0}}},
    {"Pause and Resume do nothing when nothing plays",
     {{Op::Pause, 0, false, false, 0},
      {Op::Resume, 0, false, false, 0},
      {Op::Play, 0, true, false, 0},
      {Op::Resume, 0, true, false, 0}}},
    {"Pause after the clip ended does nothing",
     {{Op::Play, 0, true, false, 0},
      {Op::Advance, 1.5, false, false, 0},
      {Op::Pause, 0, false, false, 0},
      {Op::Stop, 0, false, false, 0}}},
    {"A new clip takes effect at the next Play",
     {{Op::Play, 0, true, false, 0},
      {Op::Advance, 0.5, true, false, 0.5},
      {Op::SetLongClip, 0, true, false, 0.5},
      {Op::Advance, 0.6, false, false, 0},
      {Op::Play, 0, true, false, 0},
      {Op::Advance, 2.0, true, false, 2.0}}},
    {"Play without a clip plays nothing",
     {{Op::ClearClip, 0, false, false, 0},
      {Op::Play, 0, false, false, 0},
      {Op::Advance, 0.1, false, false, 0}}},
};

// Runs each test once per backend with the same expectations. Channel time moves only through
// Update here, so the results do not depend on how fast real audio is mixed.
class ChannelTest : public ::testing::TestWithParam<AudioBackend> {
protected:
    void SetUp() override {
        AudioDeviceOptions options;
        options.simulate = GetParam() == AudioBackend::Simulated;
        m_device = AudioDevice::Open(options);
        ASSERT_NE(m_device, nullptr);
        // If the device opened in another mode than the one asked for, the test would pass or fail
        // under the wrong label, so it stops here.
        ASSERT_EQ(m_device->Backend(), GetParam());
    }
    void TearDown() override { m_device.reset(); }

    void Apply(AudioChannel& channel, const Step& step) {
        switch (step.op) {
            case Op::Play: channel.Play(); break;
            case Op::Stop: channel.Stop(); break;
            case Op::Pause: channel.Pause(); break;
            case Op::Resume: channel.Resume(); break;
            // This is the one action that goes to the device instead of the channel, because time
            // advances for all its voices together.
            case Op::Advance: m_device->Update(step.seconds); break;
            case Op::LoopOn: channel.SetLoop(true); break;
            case Op::LoopOff: channel.SetLoop(false); break;
            case Op::Disable: channel.SetEnabled(false); break;
            case Op::Enable: channel.SetEnabled(true); break;
            // The clip already playing keeps its own length. In the story that uses this, 0.5 s
            // plus 0.6 s runs past the old 1 s clip and ends it; only the next Play picks up the 3
            // s clip, which is still going at 2.0 s.
            case Op::SetLongClip: channel.SetClip(m_long); break;
            case Op::ClearClip: channel.SetClip(nullptr); break;
        }
    }

    // Dummy output keeps this environment choice however the tests are started.
    test::EnvOverride m_driver{"SDL_AUDIODRIVER", "dummy"};
    // Opened in SetUp, when the members are already built, so the driver override above is in
    // force before the device is created.
    std::unique_ptr<AudioDevice> m_device;
    std::shared_ptr<const AudioClip> m_clip = Tone(1.0, "one-second");
    std::shared_ptr<const AudioClip> m_long = Tone(3.0, "three-seconds");
    std::shared_ptr<const AudioClip> m_short = Tone(0.2, "blip");
};

TEST_P(ChannelTest, StateMachineFollowsEachStory) {
    for (const Story& story : kStories) {
        SCOPED_TRACE(story.name);
        // A new channel per story gives every story the default loop and enabled state. Its
        // destructor runs at the end of each pass, which the voice count after the loop relies on.
        AudioChannel channel(*m_device, "story");
        channel.SetClip(m_clip);
        for (std::size_t i = 0; i < story.steps.size(); ++i) {
            SCOPED_TRACE("step " + std::to_string(i + 1));
            const Step& step = story.steps[i];
            Apply(channel, step);
            EXPECT_EQ(channel.IsPlaying(), step.playing);
            EXPECT_EQ(channel.IsPaused(), step.paused);
            // Positions are sums and wraps of doubles such as 0.3 + 0.2, so they are compared with
            // a small tolerance instead of exactly.
            EXPECT_NEAR(channel.PositionSeconds(), step.position, 1e-6);
        }
    }
    EXPECT_EQ(m_device->ActiveVoiceCount(), 0) << "channels going away stop their clips";
}

TEST_P(ChannelTest, PlayReportsWhetherSomethingStarted) {
    AudioChannel channel(*m_device);
    EXPECT_FALSE(channel.Play()) << "no clip";
    channel.SetClip(m_clip);
    EXPECT_TRUE(channel.Play());
    channel.SetEnabled(false);
    // The clip is still set and played a moment ago, so the refusal can only come from the channel
    // being disabled.
    EXPECT_FALSE(channel.Play());
}

TEST_P(ChannelTest, ClipsSoundOnTheMixerOnlyWhenThereIsOne) {
    AudioChannel channel(*m_device);
    channel.SetClip(m_clip);
    channel.Play();
    channel.PlayOneShot(m_short);
    EXPECT_EQ(m_device->ActiveVoiceCount(), 2);
    // The device counts its own voices in both modes, but simulated mode has no mixer behind them.
    // The clip and the one-shot therefore show up as 2 on the dummy driver and 0 in simulation.
    EXPECT_EQ(m_device->MixerVoiceCount(), GetParam() == AudioBackend::Simulated ? 0 : 2);
}

TEST_P(ChannelTest, OneShotPlaysOnTopWithoutChangingTheClip) {
    AudioChannel channel(*m_device, "fx");
    channel.SetClip(m_clip);
    EXPECT_TRUE(channel.PlayOneShot(m_short, 0.5f));
    EXPECT_EQ(channel.Clip(), m_clip);
    EXPECT_FALSE(channel.IsPlaying()) << "a one-shot is not the channel's clip";
    EXPECT_EQ(channel.OneShotCount(), 1);
    // 0.25 s is just longer than the 0.2 s blip, so the one-shot must be over after a single
    // update.
    m_device->Update(0.25);
    EXPECT_EQ(channel.OneShotCount(), 0) << "one-shots never loop, even on a looping channel";

    channel.SetLoop(true);
    channel.Play();
    // Moves the clip away from 0 first. If a one-shot restarted it, the position checked below
    // would be 0 instead of 0.3.
    m_device->Update(0.3);
    channel.PlayOneShot(m_short);
    channel.PlayOneShot(m_short);
    EXPECT_EQ(channel.OneShotCount(), 2);
    EXPECT_TRUE(channel.IsPlaying());
    EXPECT_NEAR(channel.PositionSeconds(), 0.3, 1e-6) << "the clip is not restarted";
    channel.Stop();
    EXPECT_EQ(channel.OneShotCount(), 0) << "Stop also stops one-shots";
}

TEST_P(ChannelTest, PauseHoldsOneShotsToo) {
    AudioChannel channel(*m_device);
    channel.PlayOneShot(m_short);
    channel.Pause();
    // No clip was set on this channel, so a lone one-shot is enough for it to count as paused.
    EXPECT_TRUE(channel.IsPaused());
    // This is five times the length of the blip, so it would be gone if paused time counted. After
    // Resume, 0.25 s is enough to finish it.
    m_device->Update(1.0);
    EXPECT_EQ(channel.OneShotCount(), 1);
    channel.Resume();
    m_device->Update(0.25);
    EXPECT_EQ(channel.OneShotCount(), 0);
}

TEST_P(ChannelTest, OneShotIsRefusedWhenDisabledOrWithoutAClip) {
    AudioChannel channel(*m_device);
    EXPECT_FALSE(channel.PlayOneShot(nullptr));
    channel.PlayOneShot(m_short);
    channel.SetEnabled(false);
    EXPECT_EQ(channel.OneShotCount(), 0) << "disabling stops one-shots";
    EXPECT_FALSE(channel.PlayOneShot(m_short));
    EXPECT_EQ(m_device->ActiveVoiceCount(), 0);
}

TEST_P(ChannelTest, VolumeAndSpatialBlendAreClampedToZeroOne) {
    struct Case {
        float in;
        float out;
    };
    // NaN is false in every ordered comparison, so a clamp made of simple comparisons can let it
    // through; the rule here is that it becomes 0. Infinity is clamped to 1 like any other value
    // that is too large.
    const Case cases[] = {{-1.0f, 0.0f},
                          {0.0f, 0.0f},
                          {0.25f, 0.25f},
                          {1.0f, 1.0f},
                          {3.0f, 1.0f},
                          {std::numeric_limits<float>::quiet_NaN(), 0.0f},
                          {std::numeric_limits<float>::infinity(), 1.0f}};
    AudioChannel channel(*m_device);
    channel.SetClip(m_clip);
    channel.Play();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.in);
        channel.SetVolume(c.in);
        EXPECT_EQ(channel.Volume(), c.out);
        channel.SetSpatialBlend(c.in);
        EXPECT_EQ(channel.SpatialBlend(), c.out);
    }
    EXPECT_TRUE(channel.IsPlaying()) << "volume changes do not interrupt playback";
}

TEST_P(ChannelTest, MovedChannelKeepsPlayingAndTheOldOneIsInert) {
    AudioChannel a(*m_device, "music");
    a.SetClip(m_clip);
    a.SetLoop(true);
    a.Play();
    AudioChannel b(std::move(a));
    EXPECT_TRUE(b.IsPlaying());
    EXPECT_EQ(b.Name(), "music");
    EXPECT_FALSE(a.IsPlaying());  // NOLINT(bugprone-use-after-move): moved-from is detached
    // The clip was set on this object before the move, so the refusal shows that it gave up its
    // playback and not just its voice.
    EXPECT_FALSE(a.Play());
    // 2.5 s is past the end of the 1 s clip, so b can only still be playing if the loop setting
    // moved along with the voice.
    m_device->Update(2.5);
    EXPECT_TRUE(b.IsPlaying());
}

TEST_P(ChannelTest, ChannelOutlivingItsDeviceGoesQuiet) {
    AudioChannel channel(*m_device);
    channel.SetClip(m_clip);
    channel.Play();
    // The device goes while the channel still holds a playing clip. Every call below, and the
    // channel's own destructor, must cope without it; TearDown then resets a pointer that is
    // already empty.
    m_device.reset();
    EXPECT_FALSE(channel.IsPlaying());
    EXPECT_EQ(channel.PositionSeconds(), 0);
    EXPECT_FALSE(channel.Play());
    EXPECT_FALSE(channel.PlayOneShot(m_short));
}

TEST_P(ChannelTest, ClipsComingAndGoingKeepPlayingCleanly) {
    // Each clip gets a converted mixer copy that is dropped once nobody holds the clip.
    AudioChannel channel(*m_device);
    for (int i = 0; i < 40; ++i) {
        // Each round makes a new clip object, with lengths growing from 0.05 s to 0.089 s, so no
        // round can reuse the converted copy of an earlier one.
        channel.SetClip(Tone(0.05 + 0.001 * i));
        ASSERT_TRUE(channel.Play());
        channel.PlayOneShot(Tone(0.02));
        m_device->Update(0.01);
        // After only 0.01 s both voices are still sounding when the channel lets go of its clip,
        // so playback has to keep the samples alive by itself. The 0.1 s that follows outlasts
        // even the longest clip.
        channel.SetClip(nullptr);
        m_device->Update(0.1);
        EXPECT_FALSE(channel.IsPlaying());
    }
    channel.SetClip(m_clip);
    EXPECT_TRUE(channel.Play());
    // A single mixer voice shows that none of the 40 rounds left one behind.
    EXPECT_EQ(m_device->MixerVoiceCount(), GetParam() == AudioBackend::Simulated ? 0 : 1);
}

INSTANTIATE_TEST_SUITE_P(Backends, ChannelTest,
                         ::testing::Values(AudioBackend::Dummy, AudioBackend::Simulated),
                         [](const auto& info) {
                             // The returned text becomes part of the test name, where GoogleTest
                             // accepts only letters, digits and underscores.
                             return info.param == AudioBackend::Dummy ? "Dummy" : "Simulated";
                         });

// --- what the mixer actually outputs (dummy driver, real time, short waits) -----------------

class MixerOutputTest : public ::testing::Test {
protected:
    void SetUp() override {
        AudioDeviceOptions options;
        options.bufferFrames = 512;
        // The clock is read here, when the device is opened. A derived fixture must therefore
        // choose it in its constructor, which runs before SetUp.
        options.clock = m_clock;
        m_device = AudioDevice::Open(options);
        ASSERT_NE(m_device, nullptr);
        ASSERT_EQ(m_device->Backend(), AudioBackend::Dummy);
    }
    // Peak of what the mixer writes during the next `seconds` of real time. A buffer the mixer
    // was already filling when a setting changed still carries the old setting, so the
    // measurement starts after two buffer periods (512 frames at 44.1 kHz are 11.6 ms).
    float PeakOver(double seconds) {
        std::this_thread::sleep_for(std::chrono::milliseconds(25));
        // Resetting after the wait is what drops the old peak; done earlier, a buffer still mixed
        // with the previous setting would count in the result.
        m_device->ResetMixStats();
        std::this_thread::sleep_for(std::chrono::duration<double>(seconds));
        return m_device->MixStats().outputPeak;
    }
    // Waits (real time, bounded) until the channel stops playing; returns the seconds waited.
    double WaitUntilStopped(const AudioChannel& channel, double timeoutSeconds) {
        const auto start = std::chrono::steady_clock::now();
        while (channel.IsPlaying()) {
            const std::chrono::duration<double> waited = std::chrono::steady_clock::now() - start;
            // On a timeout the returned time is above the limit, so callers that compare it with a
            // smaller bound fail instead of hanging.
            if (waited.count() > timeoutSeconds) break;
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    }

    // With the engine clock a channel's state moves only when Update is called, while the mixer
    // keeps running in real time. Several tests below use that gap on purpose.
    AudioClock m_clock = AudioClock::Engine;
    test::EnvOverride m_driver{"SDL_AUDIODRIVER", "dummy"};
    std::unique_ptr<AudioDevice> m_device;
};

TEST_F(MixerOutputTest, PlayingClipReachesTheOutputAtItsVolume) {
    AudioChannel channel(*m_device);
    channel.SetClip(Tone(2.0));
    channel.Play();
    EXPECT_NEAR(PeakOver(0.08), 0.5f, 0.02f);
    channel.SetVolume(0.25f);
    // The tone peaks at 0.5 at full volume, so a volume of 0.25 gives 0.5 * 0.25 = 0.125.
    EXPECT_NEAR(PeakOver(0.08), 0.125f, 0.01f);
    channel.SetVolume(0.0f);
    EXPECT_EQ(PeakOver(0.06), 0.0f);
}

TEST_F(MixerOutputTest, DisabledOrPausedChannelIsSilent) {
    AudioChannel channel(*m_device);
    channel.SetClip(Tone(2.0));
    channel.Play();
    channel.Pause();
    EXPECT_EQ(PeakOver(0.06), 0.0f);
    channel.Resume();
    EXPECT_GT(PeakOver(0.06), 0.4f);
    channel.SetEnabled(false);
    EXPECT_EQ(PeakOver(0.06), 0.0f);
    channel.PlayOneShot(Tone(1.0));
    EXPECT_EQ(PeakOver(0.06), 0.0f);
}

TEST_F(MixerOutputTest, ClipWithoutLoopIsNotHeardAgainAfterItsEnd) {
    // The mixer plays every clip as an endless loop; the channel must cut the second pass even
    // when the engine clock has not been advanced to the end yet.
    AudioChannel channel(*m_device);
    channel.SetClip(Tone(0.03));
    channel.Play();
    // 120 ms would hold four passes of the 30 ms clip, so a voice that kept looping would be heard
    // clearly in the measurement that follows.
    std::this_thread::sleep_for(std::chrono::milliseconds(120));
    EXPECT_EQ(PeakOver(0.08), 0.0f);
    EXPECT_TRUE(channel.IsPlaying()) << "engine clock: still playing until Update says so";
}

TEST_F(MixerOutputTest, LoopTurnedOnAfterTheSoundRanOutSoundsAgain) {
    // The engine clock runs behind real time here: the mixer pass is over but the clip is
    // still playing for the game, so looping it must make it audible again.
    AudioChannel channel(*m_device);
    channel.SetClip(Tone(0.03));
    channel.Play();
    std::this_thread::sleep_for(std::chrono::milliseconds(120));
    // The silence has to be there first; otherwise the sound measured after SetLoop could be the
    // first pass still running.
    ASSERT_EQ(PeakOver(0.05), 0.0f);
    channel.SetLoop(true);
    EXPECT_GT(PeakOver(0.08), 0.4f);
}

class MixerClockTest : public MixerOutputTest {
protected:
    // Set in the constructor because the inherited SetUp reads it when it opens the device.
    // Everything else works as in the base fixture, but time now follows the mixer and not Update.
    MixerClockTest() { m_clock = AudioClock::Mixer; }
};

TEST_F(MixerClockTest, ShortClipEndsByItselfInRealTime) {
    AudioChannel channel(*m_device);
    channel.SetClip(Tone(0.1));
    ASSERT_TRUE(channel.Play());
    std::this_thread::sleep_for(std::chrono::milliseconds(40));
    EXPECT_TRUE(channel.IsPlaying());
    EXPECT_GT(channel.PositionSeconds(), 0.0);
    const double waited = WaitUntilStopped(channel, 2.0);
    EXPECT_FALSE(channel.IsPlaying());
    // About 60 ms of the clip are left at this point, so one second leaves ample room for a slow
    // machine while still catching a clip that never ends.
    EXPECT_LT(waited, 1.0);
    EXPECT_EQ(channel.PositionSeconds(), 0.0);
    // No time passes in this call. On the mixer clock the channel already reports the end by
    // itself, but its voice is given back only by an update.
    m_device->Update(0);
    EXPECT_EQ(m_device->ActiveVoiceCount(), 0) << "Update releases the ended clip";
}

TEST_F(MixerClockTest, LoopingClipKeepsPlayingAndWraps) {
    AudioChannel channel(*m_device);
    channel.SetClip(Tone(0.05));
    channel.SetLoop(true);
    channel.Play();
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    m_device->Update(0.2);
    EXPECT_TRUE(channel.IsPlaying());
    // 200 ms are four passes of the 50 ms clip, so a position that did not wrap would be near 0.2.
    // The tiny margin allows for rounding at the end of a pass.
    EXPECT_LT(channel.PositionSeconds(), 0.05 + 1e-9);
    channel.SetLoop(false);
    EXPECT_LT(WaitUntilStopped(channel, 2.0), 1.0) << "the current pass finishes";
}

TEST_F(MixerClockTest, OneShotEndsByItselfInRealTime) {
    AudioChannel channel(*m_device);
    channel.PlayOneShot(Tone(0.05));
    EXPECT_EQ(channel.OneShotCount(), 1);
    const auto start = std::chrono::steady_clock::now();
    // Update is never called here, so the count can fall only through the mixer's own progress.
    // The two-second limit keeps a one-shot that never ends from hanging the test.
    while (channel.OneShotCount() > 0 && std::chrono::steady_clock::now() - start < 2s) {
        std::this_thread::sleep_for(5ms);
    }
    EXPECT_EQ(channel.OneShotCount(), 0);
}

TEST_F(MixerClockTest, PausedClipHoldsItsPosition) {
    AudioChannel channel(*m_device);
    channel.SetClip(Tone(1.0));
    channel.Play();
    std::this_thread::sleep_for(std::chrono::milliseconds(60));
    channel.Pause();
    std::this_thread::sleep_for(std::chrono::milliseconds(30));  // lets a mix in flight land
    const double held = channel.PositionSeconds();
    EXPECT_GT(held, 0.0);
    std::this_thread::sleep_for(std::chrono::milliseconds(80));
    // Compared exactly, because a paused position must not creep forward by even one buffer.
    EXPECT_EQ(channel.PositionSeconds(), held);
    channel.Resume();
    std::this_thread::sleep_for(std::chrono::milliseconds(60));
    EXPECT_GT(channel.PositionSeconds(), held);
}

}  // namespace
}  // namespace ph
