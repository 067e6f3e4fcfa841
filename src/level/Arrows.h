// Arrows.h -- pickup highlights: props slowly turn and the guide arrow bobs, chosen by name.
#pragma once

#include "platform/face/Game.h"

class Arrows : public ph::Component {
public:
    void Start() override;
    static void Describe(ph::TypeBuilder<Arrows>& t);
};
