// ShowCursor.h -- keeps the pointer visible and free on the screens that carry it.
#pragma once

#include "platform/face/Game.h"

// When enabled and when disabled: the pointer is shown and any pointer lock released (a level
// locks it for looking around; the menus need it free). At most one per scene object.
class ShowCursor : public ph::Component {
public:
    void OnEnable() override { Release(); }
    void OnDisable() override { Release(); }

    static void Describe(ph::TypeBuilder<ShowCursor>&) {}

private:
    static void Release();
};
