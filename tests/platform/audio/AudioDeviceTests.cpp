// AudioDeviceTests.cpp -- opening the output: fallbacks, one device at a time, busy mixer channels.
#include <gtest/gtest.h>

#include "AudioTestSupport.h"
#include "platform/audio/AudioChannel.h"
#include "platform/audio/AudioDevice.h"

namespace ph {
namespace {

using test::EnvOverride;
using test::LogCapture;
using test::Tone;

// Plays a 0.5 s clip and checks it plays, then ends when the engine clock passes its length.
void ExpectChannelsWork(AudioDevice& device) {
    // The channel is local, so it is gone before the caller closes the device it refers to.
    AudioChannel channel(device, "check");
    channel.SetClip(Tone(0.5));
    // A failed ASSERT leaves only this helper; the calling test carries on after it.
    ASSERT_TRUE(channel.Play());
    device.Update(0.4);
    EXPECT_TRUE(channel.IsPlaying());
    EXPECT_NEAR(channel.PositionSeconds(), 0.4, 1e-6);
    // The total is now 0.6 s against a 0.5 s clip. Time moves by the deltas passed in, so nothing
    // here waits in real time.
    device.Update(0.2);
    EXPECT_FALSE(channel.IsPlaying());
}

TEST(AudioDeviceTest, UnusableDriverFallsBackToDummyWithOneLogLine) {
    // Set before Open, which has to see it, and declared before the device, so the old value
    // returns only after the device is closed.
    EnvOverride driver("SDL_AUDIODRIVER", "nonexistent");
    LogCapture log;
    auto device = AudioDevice::Open();
    ASSERT_NE(device, nullptr);
    ASSERT_EQ(log.lines.size(), 1u);
    // One line has to carry both facts: the driver fallen back to and the one that failed.
    EXPECT_NE(log.lines[0].find("dummy"), std::string::npos) << log.lines[0];
    EXPECT_NE(log.lines[0].find("nonexistent"), std::string::npos) << "says why: " << log.lines[0];
    EXPECT_EQ(device->Backend(), AudioBackend::Dummy);
    EXPECT_EQ(device->DriverName(), "dummy");
    EXPECT_EQ(device->MixerChannels(), 32);
    ExpectChannelsWork(*device);
    EXPECT_EQ(log.lines.size(), 1u) << "playing logs nothing";
}

TEST(AudioDeviceTest, FallbackDriverFailingToo_SimulatesWithOneLogLine) {
    EnvOverride driver("SDL_AUDIODRIVER", "nonexistent");
    LogCapture log;
    AudioDeviceOptions options;
    options.fallbackDriver = "also-nonexistent";
    // Asks for the mixer clock on purpose, to show below that the device changes it when there is
    // no mixer.
    options.clock = AudioClock::Mixer;
    auto device = AudioDevice::Open(options);
    ASSERT_NE(device, nullptr);
    ASSERT_EQ(log.lines.size(), 1u);
    EXPECT_NE(log.lines[0].find("simulated"), std::string::npos) << log.lines[0];
    EXPECT_EQ(device->Backend(), AudioBackend::Simulated);
    EXPECT_EQ(device->Clock(), AudioClock::Engine) << "without a mixer only the engine clock runs";
    // With no mixer channels at all, the playback check still has to pass on Update alone.
    EXPECT_EQ(device->MixerChannels(), 0);
    ExpectChannelsWork(*device);
}

TEST(AudioDeviceTest, FallbackLeavesTheDriverChoiceAsItFoundIt) {
    {
        // Inside this block the device is destroyed first and the variable restored second, so
        // closing happens while the override is still in force.
        EnvOverride driver("SDL_AUDIODRIVER", "nonexistent");
        auto fallback = AudioDevice::Open();
        ASSERT_EQ(fallback->Backend(), AudioBackend::Dummy);
    }
    EnvOverride driver("SDL_AUDIODRIVER", "nonexistent");
    LogCapture log;
    auto again = AudioDevice::Open();
    ASSERT_EQ(log.lines.size(), 1u);
    // Had the first device left the dummy driver selected, this open would succeed at once and its
    // log line would not contain this text.
    EXPECT_NE(log.lines[0].find("no usable audio device"), std::string::npos)
        << "the forced fallback driver was reset on close: " << log.lines[0];
}

TEST(AudioDeviceTest, DummyDriverOpensNormallyWithOneLogLine) {
    EnvOverride driver("SDL_AUDIODRIVER", "dummy");
    LogCapture log;
    auto device = AudioDevice::Open();
    ASSERT_NE(device, nullptr);
    ASSERT_EQ(log.lines.size(), 1u);
    // Backend is Dummy after a fallback too, so only the wording of the log line tells a normal
    // open apart.
    EXPECT_EQ(log.lines[0].find("no usable"), std::string::npos) << log.lines[0];
    EXPECT_EQ(device->Backend(), AudioBackend::Dummy);
    EXPECT_GT(device->SampleRateHz(), 0);
    ExpectChannelsWork(*device);
}

TEST(AudioDeviceTest, RequestedSimulationOpensNothing) {
    AudioDeviceOptions options;
    // No driver override is needed, as this path must not touch a driver.
    options.simulate = true;
    auto device = AudioDevice::Open(options);
    ASSERT_NE(device, nullptr);
    EXPECT_EQ(device->Backend(), AudioBackend::Simulated);
    EXPECT_EQ(device->DriverName(), "");
    EXPECT_EQ(device->MixStats().buffers, 0u);
    ExpectChannelsWork(*device);
}

TEST(AudioDeviceTest, OnlyOneDeviceIsOpenAtATime) {
    EnvOverride driver("SDL_AUDIODRIVER", "dummy");
    // Holds only if no earlier test in the process left a device open.
    EXPECT_EQ(AudioDevice::Current(), nullptr);
    auto first = AudioDevice::Open();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(AudioDevice::Current(), first.get());
    LogCapture log;
    // The second request gets null and one log line instead of a share of the open device.
    EXPECT_EQ(AudioDevice::Open(), nullptr);
    EXPECT_EQ(log.lines.size(), 1u);
    // Destroying the device frees the single slot, which the next Open needs.
    first.reset();
    EXPECT_EQ(AudioDevice::Current(), nullptr);
    auto second = AudioDevice::Open();
    EXPECT_NE(second, nullptr);
}

TEST(AudioDeviceTest, ClipsBeyondTheMixerChannelsStillPlayByTheEngineClock) {
    EnvOverride driver("SDL_AUDIODRIVER", "dummy");
    AudioDeviceOptions options;
    options.mixerChannels = 4;
    auto device = AudioDevice::Open(options);
    ASSERT_EQ(device->MixerChannels(), 4);
    LogCapture log;
    // Growing the vector can move channels that are already playing, so the voice counts below
    // also depend on playback surviving a move.
    std::vector<AudioChannel> channels;
    for (int i = 0; i < 6; ++i) {
        channels.emplace_back(*device, "c" + std::to_string(i));
        channels.back().SetClip(Tone(0.5));
        EXPECT_TRUE(channels.back().Play());
    }
    EXPECT_EQ(device->ActiveVoiceCount(), 6);
    // Four of the six clips get a mixer channel; the other two are only timed.
    EXPECT_EQ(device->MixerVoiceCount(), 4);
    EXPECT_EQ(log.lines.size(), 1u) << "one warning, not one per clip";
    device->Update(0.6);
    for (const AudioChannel& c : channels) EXPECT_FALSE(c.IsPlaying());
    EXPECT_EQ(device->ActiveVoiceCount(), 0);
    channels[0].Play();
    EXPECT_EQ(device->MixerVoiceCount(), 1) << "freed mixer channels are reused";
}

TEST(AudioDeviceTest, NegativeOrNanDeltaDoesNotMoveTheClock) {
    AudioDeviceOptions options;
    options.simulate = true;
    auto device = AudioDevice::Open(options);
    AudioChannel channel(*device);
    channel.SetClip(Tone(1.0));
    channel.Play();
    device->Update(-5.0);
    // NaN fails every ordered comparison, so it needs its own check; once added to a clock it
    // would never go away.
    device->Update(std::nan(""));
    EXPECT_EQ(channel.PositionSeconds(), 0.0);
    EXPECT_EQ(device->ClockSeconds(), 0.0);
}

}  // namespace
}  // namespace ph
