// AudioClipRef.h -- a reference to a clip by name in content (a field "MainMenuClip":
// "MainMenuClip").
#pragma once

#include <memory>
#include <string>

#include "platform/audio/AudioClip.h"
#include "platform/core/TypeInfo.h"

namespace ph {

// Scene fields hold clips as shared pointers; content names them. A name is the file
// audio/<Name>.wav of the content folder; null means no clip.
using AudioClipRef = std::shared_ptr<const AudioClip>;

// The clip for a name: the WAV file audio/<name>.wav of the content being read on this thread
// (see Content::Reading), or else of the running engine's content. Read once per file and run
// (the engine keeps the cache) and shared afterwards (thread-safe). nullptr for a name with no
// file, an unreadable file, or a name that is not a plain file name (letters, digits, '_' and
// '-' only).
AudioClipRef FindClip(std::string_view name);
// The same in a given content folder.
AudioClipRef FindClip(const std::string& contentDir, std::string_view name);

template <>
struct CustomValue<AudioClipRef> {
    static constexpr const char* kName = "audio clip";
    static bool Assign(AudioClipRef& out, const Value& v, std::string& error);
    static Value Read(const AudioClipRef& in);
};

}  // namespace ph
