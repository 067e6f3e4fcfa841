// ToolDock.h -- one context button: the tool the aimed prop (or the current task) takes stands
// in one fixed place at the bottom right; any other tool on offer waits, smaller, above it.
#pragma once

#include "platform/face/Game.h"

// Sits on the HUD's "Tools" object. The tool buttons keep their objects, paths and operations
// (the aiming, the reaction rows and the turn checks still show and hide them); every frame the
// dock only moves the shown ones: the one whose tool finishes the current task (else the first
// shown) to the main place, the others up the column of spare places in the buttons' order.
class ToolDock : public ph::Component {
public:
    ph::Vec2 MainPlace{-125, -100};  // from the bottom right corner, reference pixels
    ph::Vec2 MainSize{170, 110};
    ph::Vec2 SparePlace{-125, -220};  // the lowest spare place; the next ones go up by SpareStep
    ph::Vec2 SpareSize{150, 76};
    float SpareStep = 88;

    void Update(float dt) override;
    // Lays the buttons out now (the frame's end does it too).
    void Arrange();

    static void Describe(ph::TypeBuilder<ToolDock>& t);
};
