// LevelHandler.h -- level selection: open and locked levels of the chosen mode.
#pragma once

#include <vector>

#include "platform/core/Component.h"
#include "platform/ui/Button.h"

class LevelHandler : public ph::Component {
public:
    static inline ph::Ref<LevelHandler> instance;

    std::vector<ph::Ref<ph::Button>> LevelButton;
    std::vector<ph::Ref<ph::Button>> WatchBtn;
    int32_t WatchSelectedLevel = 0;

    void Awake() override;
    void Start() override;

    void ChangeLevel(int32_t levelIndex);
    void WatchVideo(int32_t levelindex);
    void Reward();
    void BackBtn();
    void LockBtn();

    static void Describe(ph::TypeBuilder<LevelHandler>& t);
};
