// LevelHandler.h -- level selection: open and locked levels of the chosen mode.
#pragma once

#include <vector>

#include "platform/face/Game.h"

// Controller of the scene "Level". The scene shows every level locked (level control hidden and
// not pressable, watch-video control shown); the start hook opens levels 0 to the mode's
// completed count. The game manager hands a rewarded video's reward to `instance`.
class LevelHandler : public ph::Component {
public:
    static inline ph::Ref<LevelHandler> instance;

    std::vector<ph::Ref<ph::Button>> LevelButton;  // one per level of a mode, by level number
    std::vector<ph::Ref<ph::Button>> WatchBtn;     // parallel to LevelButton, at least as long
    int32_t WatchSelectedLevel = 0;                // the level whose watch control was pressed last

    void Awake() override;
    void Start() override;

    // Click; chooses the level and goes to the loading screen; offers an interstitial.
    void ChangeLevel(int32_t levelIndex);
    // Remembers the level and asks for a rewarded video.
    void WatchVideo(int32_t levelindex);
    // The reward: one temporary play of the remembered level.
    void Reward();
    // Click; back to mode selection.
    void BackBtn();
    // The lock sound of a locked level.
    void LockBtn();

    static void Describe(ph::TypeBuilder<LevelHandler>& t);
};
