// LoadingHandler.h -- the loading screen: waits, then loads its target scene in the background.
#pragma once

#include <string>

#include "platform/face/Game.h"

class LoadingHandler : public ph::Component {
public:
    ph::Ref<ph::GameObject> Logo;  // pulsed between its scene scale and 1
    ph::Ref<ph::Image> FillImg;    // follows the background load

    void Start() override;
    // Waits `timedelay` game seconds, then loads `name` in the background while the bar follows
    // the load's progress (full from 0.9 on).
    ph::Routine LoadScene(std::string name, float timedelay);

    static void Describe(ph::TypeBuilder<LoadingHandler>& t);
};
