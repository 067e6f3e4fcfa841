// AudioDevice.h -- opens the audio output (SDL_mixer) with a dummy and a simulated fallback.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

namespace ph {

class AudioVoices;

// What the device ended up driving.
enum class AudioBackend {
    Output,     // a real output driver: sound is heard
    Dummy,      // SDL's dummy driver: mixed in real time, never heard (headless runs, CI)
    Simulated,  // nothing opened: playback is bookkeeping driven by Update() alone
};

// Which clock decides when a channel's clip has ended and where it is.
//  Engine: playing state and position advance only by the seconds passed to Update(). Scripted
//          runs that go faster than real time see the same end times on every run and machine.
//          Sound is cut when the engine clock ends a clip, and a clip that is not looping is
//          never heard past its end, so what is heard never runs ahead of the game's state.
//          The default, and the only choice in Simulated mode.
//  Mixer:  state follows what the mixer has actually consumed (real time, the audio thread's
//          own pace): right for a windowed game that must line things up with what is heard.
//          Not deterministic. Clips that could not get a mixer channel still follow Update().
enum class AudioClock { Engine, Mixer };

struct AudioDeviceOptions {
    int sampleRateHz = 44100;  // requested output rate; the driver may choose another
    int mixerChannels = 32;    // clips that can sound at once [Limit: 1..256]
    int bufferFrames = 1024;   // mixer buffer; latency is about bufferFrames / rate
    AudioClock clock = AudioClock::Engine;
    bool simulate = false;  // true: open nothing and simulate (e.g. a --no-audio run)
    std::string fallbackDriver = "dummy";  // SDL driver tried when the normal choice fails
};

// Mixing cost measured inside the mixer callback (channels, effects and metering; not SDL's
// own format conversion). Counted since the device opened or the last ResetMixStats().
struct AudioMixStats {
    double cpuSeconds = 0;    // audio-thread CPU time spent mixing
    double audioSeconds = 0;  // seconds of output mixed
    std::uint64_t buffers = 0;
    float outputPeak = 0;  // largest |sample| written, 0..1 (16-bit output only; else 0)
};

// The process's audio output. One may be open at a time: SDL_mixer is process-wide state and the
// device owns all of it (every mixer channel, the music hook and the post-mix hook; nothing
// else should call Mix_* while it is open). Channels made on it (AudioChannel) share its voice
// table; they outlive it safely and go quiet when it closes.
// Thread-safety: use from one thread (the engine's main thread).
class AudioDevice {
public:
    // Opens the output. If the usual driver cannot be opened it falls back to
    // options.fallbackDriver, and if that fails too, to Simulated mode; it logs exactly one line
    // saying what it opened (and why it fell back). Never blocks for long, never throws.
    // Returns nullptr (and logs) only if another device is already open.
    static std::unique_ptr<AudioDevice> Open(const AudioDeviceOptions& options = {});
    // The open device, or nullptr. Not an owner.
    static AudioDevice* Current();

    ~AudioDevice();  // stops every clip, closes the mixer and SDL's audio subsystem
    AudioDevice(const AudioDevice&) = delete;
    AudioDevice& operator=(const AudioDevice&) = delete;

    // Advances the engine clock by the frame's unscaled delta (seconds, < 0 treated as 0) and
    // ends clips that finished. Call once per frame, after the game's ticks. In Mixer mode it
    // still ends clips and releases mixer channels, and advances clips that have none.
    void Update(double deltaSeconds);

    AudioBackend Backend() const;
    AudioClock Clock() const;
    const std::string& DriverName() const;  // SDL driver name; "" in Simulated mode
    int SampleRateHz() const;               // output rate actually in use
    int MixerChannels() const;
    double ClockSeconds() const;  // total seconds passed to Update()

    int ActiveVoiceCount() const;  // clips playing or paused, on all channels
    int MixerVoiceCount() const;   // of those, the ones holding a mixer channel (sounding)

    AudioMixStats MixStats() const;
    void ResetMixStats();

private:
    friend class AudioChannel;  // attaches to the voice table

    explicit AudioDevice(std::shared_ptr<AudioVoices> voices);
    std::shared_ptr<AudioVoices> m_voices;
    bool m_ownsMixer = false;     // SDL audio and SDL_mixer were opened by this device
    bool m_forcedDriver = false;  // the fallback driver hint was set and must be reset
};

}  // namespace ph
