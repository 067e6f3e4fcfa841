// Canvas.h -- the root of a user-interface layer, drawn over the 3D view.
#pragma once

#include "platform/core/Component.h"

namespace ph {

// A canvas lays out its children in reference pixels (1280x720 by default) scaled to the
// screen. Canvases draw in order of sortOrder, then scene order; a disabled canvas is neither
// drawn nor hit.
class Canvas : public Component {
public:
    float referenceWidth = 1280;
    float referenceHeight = 720;
    int32_t sortOrder = 0;

    static void Describe(TypeBuilder<Canvas>& t);
};

}  // namespace ph
