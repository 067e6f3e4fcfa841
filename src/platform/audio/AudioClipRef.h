// AudioClipRef.h -- a reference to a clip by name in content (a field "MainMenuClip": "MainMenuClip").
#pragma once

#include <memory>
#include <string>

#include "platform/audio/AudioClip.h"
#include "platform/core/TypeInfo.h"

namespace ph {

// Scene fields hold clips as shared pointers; content names them. Names are the game's
// synthesised clips (see GameClips); null means no clip.
using AudioClipRef = std::shared_ptr<const AudioClip>;

// The clip for a name, made once per run (the engine keeps the cache) and shared afterwards
// (thread-safe). nullptr for an unknown name.
AudioClipRef FindClip(std::string_view name);

template <>
struct CustomValue<AudioClipRef> {
    static constexpr const char* kName = "audio clip";
    static bool Assign(AudioClipRef& out, const Value& v, std::string& error);
    static Value Read(const AudioClipRef& in);
};

}  // namespace ph
