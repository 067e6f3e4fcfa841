// StartLoading.h -- the boot screen: a 10-second bar, then the main menu.
#pragma once

#include "platform/face/Game.h"

class StartLoading : public ph::Component {
public:
    ph::Ref<ph::Image> LoadingFilImage;  // the boot bar; its scene fill is the starting point

    static constexpr float kBootSeconds = 10.0f;

    void Start() override;

    static void Describe(ph::TypeBuilder<StartLoading>& t);
};
