// AudioDevice.cpp -- opening SDL audio and SDL_mixer with the dummy and simulated fallbacks.
#include "platform/audio/AudioDevice.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>

#include "platform/audio/AudioVoices.h"
#include "platform/core/Log.h"

namespace ph {
namespace {

// Opens the audio output and keeps one device at a time as the current one. Unless simulation is
// requested, Open tries the driver SDL picks, then the fallback driver, and settles for simulated
// playback when both fail. What was obtained is recorded in an AudioOutputSpec and handed to a new
// AudioVoices table, to which the device's update and query methods forward. The destructor closes
// that table first, then undoes what Open did to the mixer and the driver hint.
AudioDevice* g_current = nullptr;

// Opens SDL's audio subsystem and the mixer with whatever driver SDL picks now. On failure
// everything it opened is closed again and the reason is returned.
std::string TryOpenMixer(const AudioDeviceOptions& options) {
    // SDL counts subsystem initialisations, so a success here needs exactly one matching quit:
    // below on failure, or in the device's destructor.
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return SDL_GetError();
    const int rate = std::clamp(options.sampleRateHz, 8000, 192000);
    const int frames = std::clamp(options.bufferFrames, 64, 16384);
    if (Mix_OpenAudio(rate, AUDIO_S16SYS, 2, frames) != 0) {
        // Copied before the quit, which could replace SDL's current error text.
        std::string error = Mix_GetError();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        // An empty string means success to the caller, so a failure must carry some text.
        return error.empty() ? "cannot open the mixer" : error;
    }
    return {};
}

}  // namespace

AudioDevice::AudioDevice(std::shared_ptr<AudioVoices> voices) : m_voices(std::move(voices)) {}

std::unique_ptr<AudioDevice> AudioDevice::Open(const AudioDeviceOptions& options) {
    if (g_current) {
        Log::Error("Audio: a device is already open; close it before opening another");
        return nullptr;
    }
    AudioOutputSpec outputFormat;
    outputFormat.clock = options.clock;
    bool opened = false;
    bool forcedDriver = false;
    std::string line;
    if (options.simulate) {
        line = "Audio: playback is simulated (no output opened)";
    } else if (std::string first = TryOpenMixer(options); first.empty()) {
        opened = true;
    } else {
        // SDL reads this hint when audio is initialised, so it must be set before the second
        // attempt. Override priority makes it win over an environment variable.
        SDL_SetHintWithPriority(SDL_HINT_AUDIODRIVER, options.fallbackDriver.c_str(),
                                SDL_HINT_OVERRIDE);
        forcedDriver = true;
        if (std::string second = TryOpenMixer(options); second.empty()) {
            opened = true;
            line = "Audio: no usable audio device (" + first + "); using the " +
                   options.fallbackDriver + " driver";
        } else {
            // Nothing opened with the forced driver, so the hint is dropped now, and clearing the
            // flag keeps the destructor from resetting it again.
            SDL_ResetHint(SDL_HINT_AUDIODRIVER);
            forcedDriver = false;
            line = "Audio: no audio output (" + first + "; " + options.fallbackDriver +
                   " driver: " + second + "); playback is simulated";
        }
    }
    if (opened) {
        int rate = 0;
        int channels = 0;
        Uint16 format = 0;
        // The mixer may open with other values than those requested, so the spec records what it
        // reports.
        Mix_QuerySpec(&rate, &format, &channels);
        outputFormat.sampleRateHz = rate;
        outputFormat.channels = channels;
        // The bit size is part of SDL's format value: 16 bits give 2 bytes.
        outputFormat.bytesPerSample = std::max(1, int(SDL_AUDIO_BITSIZE(format)) / 8);
        outputFormat.s16 = format == AUDIO_S16SYS;
        // Stores the count the mixer returns, which may differ from the one asked for.
        outputFormat.mixerChannels =
            Mix_AllocateChannels(std::clamp(options.mixerChannels, 1, 256));
        const char* driver = SDL_GetCurrentAudioDriver();
        outputFormat.driver = driver ? driver : "";
        outputFormat.backend =
            outputFormat.driver == "dummy" ? AudioBackend::Dummy : AudioBackend::Output;
        // Still empty only when the first attempt succeeded; after a fallback the line already
        // says why.
        if (line.empty()) {
            line = "Audio: " + outputFormat.driver + " driver, " + std::to_string(rate) + " Hz, " +
                   std::to_string(channels) + " output channels, " +
                   std::to_string(outputFormat.mixerChannels) + " mixer channels";
        }
    } else {
        outputFormat.backend = AudioBackend::Simulated;
        // Replaces the requested clock, since no output is running that could drive one.
        outputFormat.clock = AudioClock::Engine;
        outputFormat.sampleRateHz = std::clamp(options.sampleRateHz, 8000, 192000);
        outputFormat.mixerChannels = 0;
    }
    Log::Info(line);
    auto voices = std::make_shared<AudioVoices>(std::move(outputFormat));
    voices->InstallMixHooks();
    std::unique_ptr<AudioDevice> device(new AudioDevice(std::move(voices)));
    device->m_ownsMixer = opened;
    device->m_forcedDriver = forcedDriver;
    g_current = device.get();
    return device;
}

AudioDevice* AudioDevice::Current() {
    return g_current;
}

AudioDevice::~AudioDevice() {
    // Channels share ownership of the table and may outlive the device, so it is closed explicitly
    // instead of relying on its destruction, and while the mixer is still open.
    m_voices->Close();
    // A simulated device opened nothing; quitting here would upset SDL's count for other users of
    // the audio subsystem.
    if (m_ownsMixer) {
        Mix_CloseAudio();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }
    if (m_forcedDriver) SDL_ResetHint(SDL_HINT_AUDIODRIVER);
    if (g_current == this) g_current = nullptr;
}

void AudioDevice::Update(double deltaSeconds) {
    m_voices->Update(deltaSeconds);
}
AudioBackend AudioDevice::Backend() const {
    return m_voices->Output().backend;
}
AudioClock AudioDevice::Clock() const {
    return m_voices->Output().clock;
}
const std::string& AudioDevice::DriverName() const {
    return m_voices->Output().driver;
}
int AudioDevice::SampleRateHz() const {
    return m_voices->Output().sampleRateHz;
}
int AudioDevice::MixerChannels() const {
    return m_voices->Output().mixerChannels;
}
double AudioDevice::ClockSeconds() const {
    return m_voices->ClockSeconds();
}
int AudioDevice::ActiveVoiceCount() const {
    return m_voices->ActiveVoiceCount();
}
int AudioDevice::MixerVoiceCount() const {
    return m_voices->MixerVoiceCount();
}
AudioMixStats AudioDevice::MixStats() const {
    return m_voices->MixStats();
}
void AudioDevice::ResetMixStats() {
    m_voices->ResetMixStats();
}

}  // namespace ph
