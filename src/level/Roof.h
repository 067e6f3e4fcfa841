// Roof.h -- a house's roof, hidden while the camera that draws the view is above it: the opening
// shots and the result views look down into the rooms.
#pragma once

#include "platform/face/Game.h"

// On the roof's root object: shows or hides its children (the slopes) as the main camera's
// height crosses `hideAbove` metres.
class Roof : public ph::Component {
public:
    float hideAbove = 5;

    void Update(float dt) override;
    bool Shown() const { return m_shown == 1; }

    static void Describe(ph::TypeBuilder<Roof>& t);

private:
    int m_shown = -1;  // -1 before the first frame
};
