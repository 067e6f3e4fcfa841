// AudioVoices.cpp -- voices on SDL_mixer channels: start, stop, pause, end detection, mix metering.
#include "platform/audio/AudioVoices.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <ctime>
#include <iterator>

#include "platform/core/Log.h"

namespace ph {
namespace {

std::int64_t ThreadCpuNs() {
    timespec ts{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
    return std::int64_t(ts.tv_sec) * 1'000'000'000 + ts.tv_nsec;
}

int MixerVolume(float volume) {
    return int(std::lround(std::clamp(volume, 0.0f, 1.0f) * 128));
}

// Runs on the audio thread for each piece of a voice's chunk about to be mixed (device format,
// signed 16-bit, so zero is silence). Counts what was consumed and silences what follows the end
// of a pass that should not loop.
void SDLCALL TapEffect(int, void* stream, int len, void* udata) {
    MixerTap& tap = *static_cast<MixerTap*>(udata);
    auto* bytes = static_cast<Uint8*>(stream);
    const std::uint64_t consumed = tap.consumedBytes.load(std::memory_order_relaxed);
    tap.consumedBytes.store(consumed + std::uint64_t(len), std::memory_order_release);
    if (tap.ended.load(std::memory_order_relaxed)) {
        std::memset(bytes, 0, std::size_t(len));
        return;
    }
    if (tap.loop.load(std::memory_order_relaxed)) return;
    const std::uint64_t offset = consumed % tap.chunkBytes;
    if (consumed > 0 && offset == 0) {  // a new pass is starting: the previous one was the last
        std::memset(bytes, 0, std::size_t(len));
        tap.ended.store(true, std::memory_order_release);
        return;
    }
    if (offset + std::uint64_t(len) >= tap.chunkBytes) {
        const std::uint64_t keep = tap.chunkBytes - offset;
        std::memset(bytes + keep, 0, std::size_t(len) - std::size_t(keep));
        tap.ended.store(true, std::memory_order_release);
    }
}

}  // namespace

AudioVoices::AudioVoices(AudioOutputSpec outputFormat)
    : m_spec(std::move(outputFormat)),
      m_channelOwner(std::size_t(std::max(0, m_spec.mixerChannels)), 0),
      m_taps(std::make_unique<MixerTap[]>(std::size_t(std::max(0, m_spec.mixerChannels)))) {}

AudioVoices::~AudioVoices() = default;  // the device has already closed it (no SDL calls here)

bool AudioVoices::FollowsMixer(const Voice& v) const {
    return m_spec.clock == AudioClock::Mixer && v.mixerChannel >= 0;
}

double AudioVoices::BytesPerSecond() const {
    return double(m_spec.sampleRateHz) * m_spec.channels * m_spec.bytesPerSample;
}

VoiceId AudioVoices::Start(std::shared_ptr<const AudioClip> clip, bool loop, float volume) {
    if (!m_open || !clip) return 0;
    const VoiceId id = m_nextId++;
    Voice v;
    v.loop = loop;
    v.volume = std::clamp(volume, 0.0f, 1.0f);
    if (!m_channelOwner.empty()) {
        Mix_Chunk* chunk = ChunkFor(clip);
        const int channel = chunk ? AcquireMixerChannel() : -1;
        if (channel >= 0 && StartOnMixer(channel, chunk, loop, v.volume)) {
            v.mixerChannel = channel;
            m_channelOwner[std::size_t(channel)] = id;
        }
    }
    v.clip = std::move(clip);
    m_voices.emplace(id, std::move(v));
    return id;
}

bool AudioVoices::StartOnMixer(int channel, Mix_Chunk* chunk, bool loop, float volume) {
    MixerTap& tap = m_taps[std::size_t(channel)];
    tap.consumedBytes.store(0);
    tap.loop.store(loop);
    tap.ended.store(false);
    tap.chunkBytes = std::max<std::uint64_t>(chunk->alen, 1);
    if (Mix_RegisterEffect(channel, TapEffect, nullptr, &tap) == 0) {
        Log::Warning(std::string("Audio: cannot watch mixer channel (") + Mix_GetError() + ")");
        return false;
    }
    Mix_Volume(channel, MixerVolume(volume));
    // Endless on the mixer; the tap ends a pass that should not loop.
    if (Mix_PlayChannel(channel, chunk, -1) < 0) {
        Mix_UnregisterAllEffects(channel);
        Log::Warning(std::string("Audio: mixer refused a clip (") + Mix_GetError() + ")");
        return false;
    }
    return true;
}

int AudioVoices::AcquireMixerChannel() {
    auto freeChannel = [this] {
        auto it = std::find(m_channelOwner.begin(), m_channelOwner.end(), VoiceId(0));
        return it == m_channelOwner.end() ? -1 : int(it - m_channelOwner.begin());
    };
    int channel = freeChannel();
    if (channel < 0) {
        ReleaseEndedMixerVoices();
        channel = freeChannel();
    }
    if (channel < 0 && !m_warnedFull) {
        Log::Warning("Audio: all " + std::to_string(m_channelOwner.size()) +
                     " mixer channels are busy; further clips play silently");
        m_warnedFull = true;
    }
    return channel;
}

Mix_Chunk* AudioVoices::ChunkFor(const std::shared_ptr<const AudioClip>& clip) {
    auto found = m_chunks.find(clip->Id());
    if (found != m_chunks.end()) return found->second.chunk;
    // Through a WAV image so SDL_mixer converts the clip to the output format.
    const std::vector<std::uint8_t> wav = clip->ToWav();
    Mix_Chunk* chunk = Mix_LoadWAV_RW(SDL_RWFromConstMem(wav.data(), int(wav.size())), 1);
    if (!chunk) {
        Log::Warning("Audio: mixer cannot take clip '" + clip->Name() + "' (" + Mix_GetError() +
                     "); it plays silently");
    }
    m_chunks.emplace(clip->Id(), CachedChunk{chunk, clip});  // a failure is remembered too
    return chunk;
}

void AudioVoices::Finish(std::map<VoiceId, Voice>::iterator it) {
    const int channel = it->second.mixerChannel;
    if (channel >= 0) {
        Mix_HaltChannel(channel);
        m_channelOwner[std::size_t(channel)] = 0;
        m_warnedFull = false;
    }
    m_voices.erase(it);
}

// Frees mixer channels whose pass has ended: in Mixer mode those voices are over; in Engine
// mode they keep playing by the engine clock, only without a (by now silent) mixer channel.
void AudioVoices::ReleaseEndedMixerVoices() {
    for (auto it = m_voices.begin(); it != m_voices.end();) {
        auto next = std::next(it);
        Voice& v = it->second;
        if (v.mixerChannel >= 0 && m_taps[std::size_t(v.mixerChannel)].ended.load()) {
            if (m_spec.clock == AudioClock::Mixer) {
                Finish(it);
            } else {
                Mix_HaltChannel(v.mixerChannel);
                m_channelOwner[std::size_t(v.mixerChannel)] = 0;
                v.mixerChannel = -1;
            }
        }
        it = next;
    }
}

void AudioVoices::Stop(VoiceId id) {
    auto it = m_voices.find(id);
    if (it != m_voices.end()) Finish(it);
}

void AudioVoices::SetPaused(VoiceId id, bool paused) {
    auto it = m_voices.find(id);
    if (it == m_voices.end() || it->second.paused == paused) return;
    it->second.paused = paused;
    if (const int channel = it->second.mixerChannel; channel >= 0) {
        if (paused) {
            Mix_Pause(channel);
        } else {
            Mix_Resume(channel);
        }
    }
}

void AudioVoices::SetVolume(VoiceId id, float volume) {
    auto it = m_voices.find(id);
    if (it == m_voices.end()) return;
    it->second.volume = std::clamp(volume, 0.0f, 1.0f);
    if (it->second.mixerChannel >= 0) {
        Mix_Volume(it->second.mixerChannel, MixerVolume(it->second.volume));
    }
}

void AudioVoices::SetLoop(VoiceId id, bool loop) {
    auto it = m_voices.find(id);
    if (it == m_voices.end()) return;
    Voice& v = it->second;
    v.loop = loop;
    if (v.mixerChannel < 0) return;
    MixerTap& tap = m_taps[std::size_t(v.mixerChannel)];
    if (loop && !FollowsMixer(v) && tap.ended.load()) {
        // The engine clock keeps this voice going although its mixer pass already ran out
        // (the game runs behind real time): start the sound again rather than stay silent.
        Mix_HaltChannel(v.mixerChannel);
        Mix_Chunk* chunk = ChunkFor(v.clip);
        if (!chunk || !StartOnMixer(v.mixerChannel, chunk, true, v.volume)) {
            m_channelOwner[std::size_t(v.mixerChannel)] = 0;
            v.mixerChannel = -1;
        }
        return;
    }
    tap.loop.store(loop);
}

bool AudioVoices::IsActive(VoiceId id) const {
    auto it = m_voices.find(id);
    if (it == m_voices.end()) return false;
    const Voice& v = it->second;
    return !(FollowsMixer(v) && m_taps[std::size_t(v.mixerChannel)].ended.load());
}

bool AudioVoices::IsPaused(VoiceId id) const {
    auto it = m_voices.find(id);
    return it != m_voices.end() && it->second.paused;
}

double AudioVoices::PositionSeconds(VoiceId id) const {
    if (!IsActive(id)) return 0;
    const Voice& v = m_voices.at(id);
    if (!FollowsMixer(v)) return v.elapsedSeconds;
    const MixerTap& tap = m_taps[std::size_t(v.mixerChannel)];
    const std::uint64_t offset = tap.consumedBytes.load(std::memory_order_acquire) % tap.chunkBytes;
    return std::min(double(offset) / BytesPerSecond(), v.clip->LengthSeconds());
}

void AudioVoices::Update(double deltaSeconds) {
    const double dt = deltaSeconds > 0 ? deltaSeconds : 0;  // also rejects NaN
    m_clockSeconds += dt;
    for (auto it = m_voices.begin(); it != m_voices.end();) {
        auto next = std::next(it);
        Voice& v = it->second;
        if (FollowsMixer(v)) {
            if (m_taps[std::size_t(v.mixerChannel)].ended.load()) Finish(it);
        } else if (!v.paused) {
            v.elapsedSeconds += dt;
            const double length = v.clip->LengthSeconds();
            if (v.elapsedSeconds >= length) {
                if (v.loop) {
                    v.elapsedSeconds = std::fmod(v.elapsedSeconds, length);
                } else {
                    Finish(it);
                }
            }
        }
        it = next;
    }
    PurgeChunks();
}

// Drops the mixer's copies of clips nobody holds any more. Safe: a voice keeps its clip alive,
// so an expired clip is not on any mixer channel.
void AudioVoices::PurgeChunks() {
    for (auto it = m_chunks.begin(); it != m_chunks.end();) {
        if (it->second.clip.expired()) {
            if (it->second.chunk) Mix_FreeChunk(it->second.chunk);
            it = m_chunks.erase(it);
        } else {
            ++it;
        }
    }
}

void AudioVoices::Close() {
    if (!m_open) return;
    while (!m_voices.empty()) Finish(m_voices.begin());
    for (auto& [id, cached] : m_chunks) {
        if (cached.chunk) Mix_FreeChunk(cached.chunk);
    }
    m_chunks.clear();
    if (m_hooksInstalled) {
        Mix_HookMusic(nullptr, nullptr);
        Mix_SetPostMix(nullptr, nullptr);
        m_hooksInstalled = false;
    }
    m_open = false;
}

int AudioVoices::ActiveVoiceCount() const {
    int n = 0;
    for (const auto& [id, v] : m_voices) n += IsActive(id) ? 1 : 0;
    return n;
}

int AudioVoices::MixerVoiceCount() const {
    int n = 0;
    for (const auto& [id, v] : m_voices) n += (v.mixerChannel >= 0 && IsActive(id)) ? 1 : 0;
    return n;
}

void AudioVoices::InstallMixHooks() {
    if (m_channelOwner.empty() || m_hooksInstalled) return;
    // The music hook runs first in every mixer callback (before the channels), the post-mix
    // hook last; the time between them is the mixing cost.
    Mix_HookMusic(&AudioVoices::MusicHook, this);
    Mix_SetPostMix(&AudioVoices::PostMix, this);
    m_hooksInstalled = true;
}

void SDLCALL AudioVoices::MusicHook(void* self, std::uint8_t*, int) {
    static_cast<AudioVoices*>(self)->m_mixStartNs = ThreadCpuNs();
}

void SDLCALL AudioVoices::PostMix(void* self, std::uint8_t* stream, int len) {
    auto& voices = *static_cast<AudioVoices*>(self);
    int peak = 0;
    if (voices.m_spec.s16) {
        const auto* samples = reinterpret_cast<const Sint16*>(stream);
        for (int i = 0, n = len / int(sizeof(Sint16)); i < n; ++i) {
            peak = std::max(peak, std::abs(int(samples[i])));
        }
    }
    if (peak > voices.m_mixPeak.load(std::memory_order_relaxed)) voices.m_mixPeak.store(peak);
    if (voices.m_mixStartNs != 0) {
        voices.m_mixCpuNs.fetch_add(ThreadCpuNs() - voices.m_mixStartNs);
    }
    voices.m_mixBytes.fetch_add(std::uint64_t(len));
    voices.m_mixBuffers.fetch_add(1);
}

AudioMixStats AudioVoices::MixStats() const {
    AudioMixStats stats;
    stats.cpuSeconds = double(m_mixCpuNs.load()) * 1e-9;
    stats.audioSeconds = double(m_mixBytes.load()) / BytesPerSecond();
    stats.buffers = m_mixBuffers.load();
    stats.outputPeak = float(m_mixPeak.load()) / 32768.0f;
    return stats;
}

void AudioVoices::ResetMixStats() {
    m_mixCpuNs.store(0);
    m_mixBytes.store(0);
    m_mixBuffers.store(0);
    m_mixPeak.store(0);
}

}  // namespace ph
