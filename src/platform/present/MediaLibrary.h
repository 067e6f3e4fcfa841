// MediaLibrary.h -- models and pictures of the content folder, decoded once a run and shared.
#pragma once

#include <map>
#include <memory>
#include <mutex>
#include <string>

#include "platform/present/ContentFiles.h"
#include "platform/render/ModelData.h"
#include "platform/render/PixelImage.h"

namespace ph {

// Decoded glTF models and images by full path. The content check decodes a scene's files while
// the scene loads (on the loader thread for background loads), and the renderer uploads the
// same decoded data later, so each file is read once a run. Failures are remembered as well:
// a broken file is reported with the same message every time it is asked for.
//
// Thread-safe. Entries live until Clear (or the end of the run); the data is shared and never
// changed, so callers may keep the pointers.
class MediaLibrary {
public:
    // The library of the current engine's run (kept by the engine).
    static MediaLibrary& Shared();

    // The model at a full path; nullptr with the reason (naming the file) when it is missing or
    // broken. The first call for a path decodes it, under no lock other callers wait on.
    std::shared_ptr<const ModelData> Model(const std::string& path, std::string& error);
    // The picture (PNG and the other formats stb_image reads) at a full path, as RGBA8.
    std::shared_ptr<const PixelImage> Picture(const std::string& path, std::string& error);
    // Forgets every entry (tests that rewrite files between loads).
    void Clear();

private:
    template <class T>
    struct Entry {
        std::shared_ptr<const T> data;
        std::string error;
    };
    std::mutex m_mutex;
    std::map<std::string, Entry<ModelData>> m_models;
    std::map<std::string, Entry<PixelImage>> m_pictures;
};

}  // namespace ph
