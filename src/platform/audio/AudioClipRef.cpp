// AudioClipRef.cpp -- the run's cache of named clips.
#include "platform/audio/AudioClipRef.h"

#include <map>
#include <mutex>

#include "platform/audio/GameClips.h"
#include "platform/core/Engine.h"

namespace ph {

namespace {

// Clips made so far in this run (kept by the engine).
struct ClipCache {
    std::mutex mutex;
    std::map<std::string, AudioClipRef, std::less<>> clips;
};

}  // namespace

AudioClipRef FindClip(std::string_view name) {
    ClipCache& state = Engine::CurrentRunState<ClipCache>();
    auto& cache = state.clips;
    std::lock_guard lock(state.mutex);
    if (auto it = cache.find(name); it != cache.end()) return it->second;
    AudioClipRef clip = GameClips::Make(name);
    if (clip) cache.emplace(std::string(name), clip);
    return clip;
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
