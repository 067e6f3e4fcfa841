// ModalLayer.h -- marks an element as a panel's modal layer, drawn above the screen's own layers.
#pragma once

#include "platform/core/Component.h"

namespace ph {

// On a panel (or the dimmed layer under it): while it is active, the layers the screen itself
// draws over the interface (banner ads) are drawn below it and everything it holds. No fields.
class ModalLayer : public Component {
public:
    static void Describe(TypeBuilder<ModalLayer>& t) { (void)t; }
};

}  // namespace ph
