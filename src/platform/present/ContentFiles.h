// ContentFiles.h -- naming model and picture files of the content folder, and checking them,
// without the decoded types (so interface code that has its own Image can use it).
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace ph {

// The full path of a file named relative to the content folder ("models/chair.gltf"), or nullopt
// with the reason in `error` when the name is empty, absolute, climbs out with "..", or holds a
// backslash or a control character: content never reaches a file outside its folder.
std::optional<std::string> ResolveContentFile(const std::string& contentDir, std::string_view name,
                                              std::string& error);

enum class MediaKind { Model, Picture };

// True when the file at a full path exists and decodes as a glTF model or a picture; false with
// the reason (naming the file). Decodes through MediaLibrary::Shared, which keeps the result.
bool CheckMediaFile(MediaKind kind, const std::string& path, std::string& error);
// Forgets every decoded file, so the next check reads the files again (tests that rewrite them).
void ClearMediaFiles();

}  // namespace ph
