// AudioTestSupport.h -- audio test helpers: test tones, log capture, environment overrides.
#pragma once

#include <cmath>
#include <cstdlib>
#include <memory>
#include <numbers>
#include <optional>
#include <string>
#include <vector>

#include "platform/audio/AudioClip.h"
#include "platform/core/Log.h"

namespace ph::test {

// A mono 440 Hz sine of the given length at half scale (so the mixer output is easy to see).
inline std::shared_ptr<const AudioClip> Tone(double seconds, std::string name = "tone") {
    const auto frames = std::size_t(std::llround(seconds * 44100));
    std::vector<std::int16_t> pcm(frames);
    for (std::size_t i = 0; i < frames; ++i) {
        pcm[i] = std::int16_t(16384 * std::sin(2 * std::numbers::pi * 440 * double(i) / 44100));
    }
    return AudioClip::FromSamples(std::move(name), std::move(pcm), 1, 44100);
}

// Collects every log line written while it lives.
class LogCapture {
public:
    LogCapture()
        : m_id(Log::AddSink([this](std::string_view line) { lines.emplace_back(line); })) {}
    ~LogCapture() { Log::RemoveSink(m_id); }
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;
    std::vector<std::string> lines;

private:
    int m_id;
};

// Sets an environment variable for its lifetime and puts the old value back.
class EnvOverride {
public:
    EnvOverride(const char* name, const char* value) : m_name(name) {
        if (const char* old = std::getenv(name)) m_old = old;
        setenv(name, value, 1);
    }
    ~EnvOverride() {
        if (m_old) {
            setenv(m_name.c_str(), m_old->c_str(), 1);
        } else {
            unsetenv(m_name.c_str());
        }
    }
    EnvOverride(const EnvOverride&) = delete;
    EnvOverride& operator=(const EnvOverride&) = delete;

private:
    std::string m_name;
    std::optional<std::string> m_old;
};

}  // namespace ph::test
