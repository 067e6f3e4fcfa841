// MediaLibrary.cpp -- content file names made safe, and the decode-once cache behind them.
#include "platform/present/MediaLibrary.h"

#include <filesystem>

#include "platform/core/Engine.h"

namespace ph {
namespace {

// Decodes outside the lock (decoding a large picture takes milliseconds); when two threads race
// for the same file the first result stored is the one everybody gets.
template <class T, class Load>
std::shared_ptr<const T> Lookup(std::mutex& mutex, auto& map, const std::string& path,
                                std::string& error, Load load) {
    {
        // A remembered failure counts as a hit too: its data is null and its stored message is
        // handed out again. A good entry overwrites the caller's error with an empty string.
        std::lock_guard lock(mutex);
        if (auto it = map.find(path); it != map.end()) {
            error = it->second.error;
            return it->second.data;
        }
    }
    auto result = load(path);
    // The map parameter is a reference, so decltype gives a reference type, which has to be
    // stripped before mapped_type can be named.
    typename std::remove_reference_t<decltype(map)>::mapped_type entry;
    if (result)
        entry.data = std::make_shared<const T>(std::move(result.Value()));
    else
        entry.error = result.Status().message;
    std::lock_guard lock(mutex);
    // emplace leaves an entry that is already there alone. A thread that lost the race drops its
    // own decode here and returns the winner's data and message, which is why both are read
    // through the iterator and not from the moved-from entry.
    auto [it, inserted] = map.emplace(path, std::move(entry));
    (void)inserted;
    error = it->second.error;
    return it->second.data;
}

}  // namespace

// Works on the text of the name alone and never looks at the disk, so a missing file passes here
// and fails later in Model or Picture. With the folder "content", the name "models/./a.glb" gives
// "content/models/a.glb".
std::optional<std::string> ResolveContentFile(const std::string& contentDir, std::string_view name,
                                              std::string& error) {
    namespace fs = std::filesystem;
    if (name.empty()) {
        error = "no file named";
        return std::nullopt;
    }
    // The bytes are read as unsigned so that UTF-8 bytes above 0x7F pass; as signed chars they
    // would be negative and count as control characters.
    for (unsigned char c : name) {
        if (c < 0x20 || c == 0x7F || c == '\\') {
            error = "a content file name may not hold control characters or backslashes";
            return std::nullopt;
        }
    }
    fs::path relative{std::string(name)};
    // The leading slash is tested as well because on Windows "/a.png" has no drive and so is not
    // absolute, yet joining it would still drop the content folder.
    if (relative.is_absolute() || name.front() == '/') {
        error = "'" + std::string(name) + "' is not relative to the content folder";
        return std::nullopt;
    }
    // Whole path parts are compared: "a..b.png" is accepted, while "a/../b.png" is refused even
    // though it would end up inside the folder.
    for (const fs::path& part : relative) {
        if (part == "..") {
            error = "'" + std::string(name) + "' leaves the content folder";
            return std::nullopt;
        }
    }
    return (fs::path(contentDir) / relative).lexically_normal().string();
}

MediaLibrary& MediaLibrary::Shared() {
    return Engine::CurrentRunState<MediaLibrary>();
}

std::shared_ptr<const ModelData> MediaLibrary::Model(const std::string& path, std::string& error) {
    return Lookup<ModelData>(m_mutex, m_models, path, error,
                             [](const std::string& p) { return LoadGltfModel(p); });
}

std::shared_ptr<const PixelImage> MediaLibrary::Picture(const std::string& path,
                                                        std::string& error) {
    return Lookup<PixelImage>(m_mutex, m_pictures, path, error,
                              [](const std::string& p) { return LoadImageFile(p); });
}

bool CheckMediaFile(MediaKind kind, const std::string& path, std::string& error) {
    MediaLibrary& media = MediaLibrary::Shared();
    return kind == MediaKind::Model ? media.Model(path, error) != nullptr
                                    : media.Picture(path, error) != nullptr;
}

void ClearMediaFiles() {
    MediaLibrary::Shared().Clear();
}

// Only the library's own references go. Pointers handed out earlier keep their data alive, and the
// next request for a path decodes it again.
void MediaLibrary::Clear() {
    std::lock_guard lock(m_mutex);
    m_models.clear();
    m_pictures.clear();
}

}  // namespace ph
