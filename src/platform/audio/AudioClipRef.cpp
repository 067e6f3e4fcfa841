// AudioClipRef.cpp -- named clips read from the content folder's audio/, cached by file for the
// run.
#include "platform/audio/AudioClipRef.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <map>
#include <mutex>

#include "platform/content/Content.h"
#include "platform/core/Engine.h"

namespace ph {
namespace {

// A clip name is a file name of its own: nothing that could lead out of audio/.
bool IsPlainName(std::string_view name) {
    return !name.empty() && std::all_of(name.begin(), name.end(), [](char c) {
        return std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '-';
    });
}

// Clips read so far in this run, by file (kept by the engine).
struct ClipCache {
    std::mutex mutex;
    std::map<std::string, AudioClipRef, std::less<>> clips;
};

}  // namespace

AudioClipRef FindClip(const std::string& contentDir, std::string_view name) {
    if (contentDir.empty() || !IsPlainName(name)) return nullptr;
    const std::string path =
        (std::filesystem::path(contentDir) / "audio" / (std::string(name) + ".wav")).string();
    ClipCache& state = Engine::CurrentRunState<ClipCache>();
    auto& cache = state.clips;
    std::lock_guard lock(state.mutex);
    if (auto it = cache.find(path); it != cache.end()) return it->second;
    std::error_code ec;
    if (!std::filesystem::is_regular_file(path, ec)) return nullptr;  // no such clip
    AudioClipRef clip = AudioClip::FromWavFile(std::string(name), path);
    if (clip) cache.emplace(path, clip);
    return clip;
}

AudioClipRef FindClip(std::string_view name) {
    if (const Content* reading = Content::Reading()) return FindClip(reading->directory(), name);
    if (const Engine* engine = Engine::Current())
        return FindClip(engine->options().contentDir, name);
    return nullptr;
}

bool CustomValue<AudioClipRef>::Assign(AudioClipRef& out, const Value& v, std::string& error) {
    if (v.type == Value::Type::Null) {
        out.reset();
        return true;
    }
    if (v.type != Value::Type::String) {
        error = std::string("expected a clip name or null, got ") + v.TypeName();
        return false;
    }
    AudioClipRef clip = FindClip(v.s);
    if (!clip) {
        error = "no audio clip named '" + v.s + "'";
        return false;
    }
    out = std::move(clip);
    return true;
}

Value CustomValue<AudioClipRef>::Read(const AudioClipRef& in) {
    return in ? Value::String(in->Name()) : Value::Null();
}

}  // namespace ph
