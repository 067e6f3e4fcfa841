// PresentTypes.h -- registers the presentation components and adds the content check for the
// models and pictures scenes name.
#pragma once

namespace ph {

class Content;

// Makes the touch-control kit known by name. Call once at start-up, before content is read.
void RegisterPresentTypes();

// Checks every scene as it loads: each model (MeshRenderer.mesh that is not a primitive), texture
// (MeshRenderer.texture) and picture (Image.sprite) must name a file under the content folder
// that exists and decodes. A missing or broken one fails the load with an error naming the file,
// the object and the field. The decoded files stay in MediaLibrary::Shared for the renderer.
void AddMediaContentChecks(Content& content);

}  // namespace ph
