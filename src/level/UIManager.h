// UIManager.h -- the in-level interface: panels, tool buttons, pause, extra time, results.
#pragma once

#include "platform/core/Component.h"

class UIManager : public ph::Component {
public:
    static inline ph::Ref<UIManager> instance;

    void Awake() override;
    void OnWatchVideoSuccessful();

    static void Describe(ph::TypeBuilder<UIManager>& t);
};
