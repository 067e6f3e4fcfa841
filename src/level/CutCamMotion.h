// CutCamMotion.h -- a slow camera move for the opening shots: glide toward a point, keep looking
// at the house.
#pragma once

#include "platform/face/Game.h"

class CutCamMotion : public ph::Component {
public:
    ph::Vec3 to{0};      // where the camera ends up, world space
    ph::Vec3 lookAt{0};  // what it keeps looking at
    float seconds = 9;   // length of the glide, game time

    void OnEnable() override;
    void Update(float dt) override;

    static void Describe(ph::TypeBuilder<CutCamMotion>& t);

private:
    ph::Vec3 m_from{0};
    float m_elapsed = 0;
};
