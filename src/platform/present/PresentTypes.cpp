// PresentTypes.cpp -- the touch-control kit's registration and the media content check.
#include "platform/present/PresentTypes.h"

#include <string>
#include <vector>

#include "platform/content/Content.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/graphics/MeshRenderer.h"
#include "platform/present/ContentFiles.h"
#include "platform/present/TouchControls.h"
#include "platform/ui/Image.h"

namespace ph {
namespace {

// One file an object names, and where it names it.
void CheckFile(const std::string& contentDir, const std::string& file, const GameObject& object,
               const char* field, const std::string& name, MediaKind kind,
               std::vector<ContentError>& out) {
    std::string error;
    // Both steps write to the same error. An unresolved name skips the decode, so the message
    // reported is that of the step that failed.
    auto path = ResolveContentFile(contentDir, name, error);
    if (path && CheckMediaFile(kind, *path, error)) return;
    const char* what = kind == MediaKind::Model ? "model" : "picture";
    out.push_back(ContentError{file, object.Path(), field,
                               std::string(what) + " '" + name + "': " + error, false});
}

// Checks the object's own components, then its children recursively. Errors are collected and do
// not stop the walk, so one load reports all the broken files of a scene. Whether a component is
// enabled plays no part.
void CheckObject(const std::string& contentDir, const std::string& file, const GameObject& object,
                 std::vector<ContentError>& out) {
    for (const auto& c : object.Components()) {
        if (auto* mesh = dynamic_cast<const MeshRenderer*>(c.get())) {
            // Unlike the texture and the sprite, the mesh has no test for an empty name: one that
            // IsPrimitive does not accept is reported as "no file named".
            if (!MeshRenderer::IsPrimitive(mesh->mesh))
                CheckFile(contentDir, file, object, "MeshRenderer.mesh", mesh->mesh,
                          MediaKind::Model, out);
            if (!mesh->texture.empty())
                CheckFile(contentDir, file, object, "MeshRenderer.texture", mesh->texture,
                          MediaKind::Picture, out);
        } else if (auto* image = dynamic_cast<const Image*>(c.get())) {
            if (!image->sprite.empty())
                CheckFile(contentDir, file, object, "Image.sprite", image->sprite,
                          MediaKind::Picture, out);
        }
    }
    for (const GameObject* child : object.Children()) CheckObject(contentDir, file, *child, out);
}

}  // namespace

void RegisterPresentTypes() {
    // Called for its effect alone; the record it returns is not needed here.
    RecordOf<TouchControls>();
}

void AddMediaContentChecks(Content& content) {
    // The folder is captured by value when the validator is added, so the check does not depend on
    // the Content object being reachable later.
    content.AddValidator(
        [dir = content.directory()](const Scene& scene, std::vector<ContentError>& out) {
            for (const GameObject* root : scene.Roots()) CheckObject(dir, scene.file(), *root, out);
        });
}

}  // namespace ph
