// AudioClip.cpp -- clip validation, WAV decoding through SDL and WAV encoding.
#include "platform/audio/AudioClip.h"

#include <SDL.h>

#include <algorithm>
#include <atomic>
#include <bit>
#include <cstring>
#include <fstream>
#include <optional>
#include <utility>

#include "platform/core/Log.h"

namespace ph {
namespace {

// Builds immutable clips from raw samples, WAV bytes or a WAV file, and encodes them back to WAV.
// Successful loads end in FromSamples, which checks channels, rate and whole frames before it
// constructs the clip with the next id from this counter. FromWavFile first tries to read plain
// 16-bit PCM straight into the sample buffer, and otherwise hands the whole file to FromWav, where
// SDL decodes and converts it. Factories log a failure and return nullptr.
std::atomic<std::uint64_t> g_nextClipId{1};

bool IsSupportedRate(int hz) {
    return hz == 44100 || hz == 48000;
}

// Appends the low `bytes` bytes of value, least significant first: 0x1234 with 2 bytes gives 0x34,
// 0x12. Shifting makes the result independent of the host's byte order.
void PutLe(std::vector<std::uint8_t>& out, std::uint32_t value, int bytes) {
    for (int i = 0; i < bytes; ++i) out.push_back(std::uint8_t(value >> (8 * i)));
}

// Starts at the last byte, the most significant one, and shifts it up as lower bytes join: 0x34,
// 0x12 becomes 0x12, then 0x1234. The caller must make sure that `bytes` bytes are readable at p.
std::uint32_t GetLe(const std::uint8_t* p, int bytes) {
    std::uint32_t v = 0;
    for (int i = bytes - 1; i >= 0; --i) v = (v << 8) | p[i];
    return v;
}

// Where the samples of a plain 16-bit PCM WAV file lie, found from the first bytes of the file.
struct PcmLayout {
    int channels = 0;
    int rate = 0;
    std::uint64_t dataOffset = 0;
    std::uint64_t dataBytes = 0;
};

// The layout when the file is RIFF/WAVE with a PCM "fmt " chunk of 16-bit samples in one or two
// channels at a supported rate, followed (within `head`) by the header of a "data" chunk that
// lies wholly inside the file; nullopt for anything else (left to SDL's decoder).
std::optional<PcmLayout> PlainPcm16(std::span<const std::uint8_t> head, std::uint64_t fileBytes) {
    // The caller reads the file's little-endian samples directly into int16_t memory, which is
    // only right on a little-endian host.
    if constexpr (std::endian::native != std::endian::little) return std::nullopt;
    if (head.size() < 12 || std::memcmp(head.data(), "RIFF", 4) != 0 ||
        std::memcmp(head.data() + 8, "WAVE", 4) != 0)
        return std::nullopt;
    PcmLayout layout;
    bool format = false;
    std::uint64_t at = 12;
    // A chunk header is a 4-byte tag and a 4-byte size, and both must lie inside head before they
    // are read. Sizes have 32 bits and `at` has 64, so stepping over a huge chunk cannot wrap; it
    // just ends the loop.
    while (at + 8 <= head.size()) {
        const std::uint8_t* chunk = head.data() + at;
        const std::uint64_t size = GetLe(chunk + 4, 4);
        const std::uint64_t body = at + 8;
        if (std::memcmp(chunk, "fmt ", 4) == 0) {
            // The fields read below reach up to offset 16 of the chunk body, so that much must be
            // both declared and present in head.
            if (size < 16 || body + 16 > head.size()) return std::nullopt;
            const std::uint8_t* f = head.data() + body;
            layout.channels = int(GetLe(f + 2, 2));
            layout.rate = int(GetLe(f + 4, 4));
            // Offset 0 holds the format tag, where 1 is PCM, and offset 14 holds the bits per
            // sample.
            if (GetLe(f, 2) != 1 || GetLe(f + 14, 2) != 16 || layout.channels < 1 ||
                layout.channels > AudioClip::kMaxChannels || !IsSupportedRate(layout.rate))
                return std::nullopt;
            format = true;
        } else if (std::memcmp(chunk, "data", 4) == 0) {
            // Data ahead of the format chunk is refused because the layout would still be empty.
            // The size is compared with the whole file, not with head, since the samples usually
            // run far beyond the bytes read so far.
            if (!format || body + size > fileBytes) return std::nullopt;
            layout.dataOffset = body;
            layout.dataBytes = size;
            return layout;
        }
        // RIFF pads chunks to an even length: a 17-byte body starting at 20 puts the next chunk at
        // 20 + 17 + 1 = 38.
        at = body + size + (size & 1);
    }
    return std::nullopt;
}

// Owns a buffer SDL_LoadWAV_RW allocated.
struct WavBuffer {
    Uint8* data = nullptr;
    Uint32 length = 0;
    // Frees SDL's buffer on every return path of FromWav; SDL_FreeWAV accepts null, so a failed
    // load needs no special case.
    ~WavBuffer() { SDL_FreeWAV(data); }
};

}  // namespace

// fetch_add returns the value before the increment, so the first clip gets id 1, and clips made on
// different threads still get different ids.
AudioClip::AudioClip(Key, std::string name, std::vector<std::int16_t> samples, int channels,
                     int sampleRateHz)
    : m_name(std::move(name)),
      m_samples(std::move(samples)),
      m_channels(channels),
      m_sampleRateHz(sampleRateHz),
      m_id(g_nextClipId.fetch_add(1)) {}

std::shared_ptr<const AudioClip> AudioClip::FromSamples(std::string name,
                                                        std::vector<std::int16_t> interleaved,
                                                        int channels, int sampleRateHz) {
    // Has to come before the frame check below, which divides by channels and would fail on 0.
    if (channels < 1 || channels > kMaxChannels) {
        Log::Error("AudioClip '" + name + "': " + std::to_string(channels) +
                   " channels; expected 1 or 2");
        return nullptr;
    }
    if (!IsSupportedRate(sampleRateHz)) {
        Log::Error("AudioClip '" + name + "': " + std::to_string(sampleRateHz) +
                   " Hz; expected 44100 or 48000");
        return nullptr;
    }
    // Rejects a partial frame, for example 5 samples for 2 channels, so that FrameCount() divides
    // evenly.
    if (interleaved.empty() || interleaved.size() % std::size_t(channels) != 0) {
        Log::Error("AudioClip '" + name + "': " + std::to_string(interleaved.size()) +
                   " samples do not make whole frames of " + std::to_string(channels));
        return nullptr;
    }
    return std::make_shared<const AudioClip>(Key{}, std::move(name), std::move(interleaved),
                                             channels, sampleRateHz);
}

std::shared_ptr<const AudioClip> AudioClip::FromWav(std::string name,
                                                    std::span<const std::uint8_t> bytes) {
    // SDL_RWFromConstMem takes its size as an int, so anything larger could not be passed on.
    if (bytes.empty() || bytes.size() > std::size_t(INT32_MAX)) {
        Log::Error("AudioClip '" + name + "': WAV data is empty or too large");
        return nullptr;
    }
    SDL_RWops* rw = SDL_RWFromConstMem(bytes.data(), int(bytes.size()));
    SDL_AudioSpec source{};
    WavBuffer wav;
    // The argument 1 makes SDL close rw itself, also when loading fails, so there is no close
    // here.
    if (!rw || !SDL_LoadWAV_RW(rw, 1, &source, &wav.data, &wav.length)) {
        Log::Error("AudioClip '" + name + "': not a readable WAV (" + SDL_GetError() + ")");
        return nullptr;
    }
    // Mono stays mono and six channels become two. A rate such as 22050 is not supported and is
    // converted to 48000.
    const int outChannels = source.channels > kMaxChannels ? kMaxChannels : source.channels;
    const int outRate = IsSupportedRate(source.freq) ? source.freq : 48000;
    SDL_AudioCVT cvt;
    // The result is negative on error, 0 when source and target formats already match, and 1 when
    // a conversion is needed.
    const int build = SDL_BuildAudioCVT(&cvt, source.format, source.channels, source.freq,
                                        AUDIO_S16SYS, Uint8(outChannels), outRate);
    if (build < 0) {
        Log::Error("AudioClip '" + name + "': cannot convert its WAV format (" + SDL_GetError() +
                   ")");
        return nullptr;
    }
    if (build == 0) {  // already 16-bit at a supported rate: the samples as they are
        std::vector<std::int16_t> samples(wav.length / sizeof(std::int16_t));
        std::memcpy(samples.data(), wav.data, samples.size() * sizeof(std::int16_t));
        // Drops a trailing partial frame, which FromSamples would reject: 7 stereo samples become
        // 6.
        samples.resize(samples.size() - samples.size() % std::size_t(outChannels));
        return FromSamples(std::move(name), std::move(samples), outChannels, outRate);
    }
    // SDL converts in place and intermediate steps can outgrow the input, so the buffer needs
    // len_mult times the source length.
    std::vector<Uint8> work(std::size_t(wav.length) * std::size_t(cvt.len_mult));
    std::memcpy(work.data(), wav.data, wav.length);
    cvt.buf = work.data();
    cvt.len = int(wav.length);
    if (SDL_ConvertAudio(&cvt) != 0) {
        Log::Error("AudioClip '" + name + "': WAV conversion failed (" + SDL_GetError() + ")");
        return nullptr;
    }
    // len_cvt is the size after conversion; the rest of the work buffer is scratch space.
    std::vector<std::int16_t> samples(std::size_t(cvt.len_cvt) / sizeof(std::int16_t));
    std::memcpy(samples.data(), work.data(), samples.size() * sizeof(std::int16_t));
    samples.resize(samples.size() - samples.size() % std::size_t(outChannels));
    return FromSamples(std::move(name), std::move(samples), outChannels, outRate);
}

std::shared_ptr<const AudioClip> AudioClip::FromWavFile(std::string name, const std::string& path) {
    // Opening at the end lets tellg give the file size.
    std::ifstream in(path, std::ios::binary | std::ios::ate);
    const std::streamoff end = in ? std::streamoff(in.tellg()) : -1;
    if (end < 0) {
        Log::Error("AudioClip '" + name + "': cannot read " + path);
        return nullptr;
    }
    const auto fileBytes = std::uint64_t(end);
    // Only the headers are needed here. If the data chunk's header lies beyond these bytes, the
    // file takes the decoder path.
    std::vector<std::uint8_t> head(std::size_t(std::min<std::uint64_t>(fileBytes, 4096)));
    in.seekg(0);
    in.read(reinterpret_cast<char*>(head.data()), std::streamsize(head.size()));
    if (const auto layout = in ? PlainPcm16(head, fileBytes) : std::nullopt) {
        std::vector<std::int16_t> samples(std::size_t(layout->dataBytes / sizeof(std::int16_t)));
        in.seekg(std::streamoff(layout->dataOffset));
        if (in.read(reinterpret_cast<char*>(samples.data()),
                    std::streamsize(samples.size() * sizeof(std::int16_t)))) {
            samples.resize(samples.size() - samples.size() % std::size_t(layout->channels));
            return FromSamples(std::move(name), std::move(samples), layout->channels, layout->rate);
        }
    }
    // Any other encoding, or a file whose header says more than it holds: the whole file
    // through the decoder, which explains what is wrong.
    std::vector<std::uint8_t> bytes(static_cast<std::size_t>(fileBytes));
    // An earlier short read leaves the stream in a failed state, in which seeking and reading
    // would do nothing.
    in.clear();
    in.seekg(0);
    if (!in.read(reinterpret_cast<char*>(bytes.data()), std::streamsize(bytes.size()))) {
        Log::Error("AudioClip '" + name + "': cannot read " + path);
        return nullptr;
    }
    return FromWav(std::move(name), bytes);
}

std::vector<std::uint8_t> AudioClip::ToWav() const {
    const std::uint32_t dataBytes = std::uint32_t(m_samples.size() * sizeof(std::int16_t));
    const std::uint32_t blockAlign = std::uint32_t(m_channels) * 2;
    std::vector<std::uint8_t> out;
    out.reserve(44 + dataBytes);
    for (char c : {'R', 'I', 'F', 'F'}) out.push_back(std::uint8_t(c));
    // The RIFF size leaves out its own 8 leading bytes, so it is the 44-byte header less 8, plus
    // the samples.
    PutLe(out, 36 + dataBytes, 4);
    for (char c : {'W', 'A', 'V', 'E', 'f', 'm', 't', ' '}) out.push_back(std::uint8_t(c));
    PutLe(out, 16, 4);  // fmt chunk size
    PutLe(out, 1, 2);   // PCM
    PutLe(out, std::uint32_t(m_channels), 2);
    PutLe(out, std::uint32_t(m_sampleRateHz), 4);
    // For 48000 Hz stereo this is 48000 * 4 = 192000.
    PutLe(out, std::uint32_t(m_sampleRateHz) * blockAlign, 4);  // bytes per second
    PutLe(out, blockAlign, 2);
    PutLe(out, 16, 2);  // bits per sample
    for (char c : {'d', 'a', 't', 'a'}) out.push_back(std::uint8_t(c));
    PutLe(out, dataBytes, 4);
    // Samples straight into the sized buffer: a music clip has millions of them, and the
    // conversion runs in the frame that first plays the clip.
    const std::size_t header = out.size();
    out.resize(header + dataBytes);
    std::uint8_t* p = out.data() + header;
    for (std::int16_t s : m_samples) {
        // The unsigned copy keeps the two's complement bits: -2 becomes 0xFFFE and is written as
        // 0xFE, 0xFF.
        const auto u = std::uint16_t(s);
        *p++ = std::uint8_t(u & 0xff);
        *p++ = std::uint8_t(u >> 8);
    }
    return out;
}

}  // namespace ph
