// LevelHandler.cpp -- level selection: opening the levels of the chosen mode, choosing one, and
// the rewarded temporary play of a locked one.
#include "shell/LevelHandler.h"

#include "platform/face/Game.h"
#include "services/AudioClipsSource.h"
#include "services/SoundManager.h"
#include "shell/GameManager.h"
#include "shell/SceneNames.h"

// Opens the levels the player has reached, then sends the chosen one to the loading scene through
// the game manager. A locked level goes round by a rewarded video: WatchVideo remembers its index,
// and Reward later marks the play as temporary and joins the normal path in ChangeLevel.
void LevelHandler::Describe(ph::TypeBuilder<LevelHandler>& t) {
    t.Field("LevelButton", &LevelHandler::LevelButton);
    t.Field("WatchBtn", &LevelHandler::WatchBtn);
    t.Field("WatchSelectedLevel", &LevelHandler::WatchSelectedLevel);
    t.Operation("ChangeLevel", &LevelHandler::ChangeLevel);
    t.Operation("WatchVideo", &LevelHandler::WatchVideo);
    t.Operation("Reward", &LevelHandler::Reward);
    t.Operation("BackBtn", &LevelHandler::BackBtn);
    t.Operation("LockBtn", &LevelHandler::LockBtn);
}

void LevelHandler::Awake() {
    // The first handler stays registered; a later one is not destroyed, just not reachable through
    // `instance`.
    if (!instance.Get()) instance = this;
}

void LevelHandler::Start() {
    GameManager* gm = GameManager::instance.Live("LevelHandler start");
    if (!gm) return;
    if (gm->Mode >= 0 && gm->Mode <= 2 && gm->Gdata) {
        static constexpr int32_t GameData::*kCounts[] = {
            &GameData::M0LevelCompleted, &GameData::M1LevelCompleted, &GameData::M2LevelCompleted};
        // Levels 0..c are open; a negative count opens none, one past the buttons opens all.
        int64_t c = gm->Gdata->*kCounts[gm->Mode];
        // The signed cast matters: compared as unsigned, a count of -1 would become huge and open
        // every level. With a count of 2, levels 0, 1 and 2 open.
        for (size_t i = 0; i < LevelButton.size() && static_cast<int64_t>(i) <= c; ++i) {
            if (ph::Button* b = LevelButton[i].Get()) {
                b->gameObject()->SetActive(true);
                b->interactable = true;
            }
            if (i < WatchBtn.size())
                if (ph::Button* w = WatchBtn[i].Get()) w->gameObject()->SetActive(false);
        }
    }
    // Runs after any mode, also one with no levels to open, and clears TempGameplay from an
    // earlier reward.
    gm->LevelSelectionStart();
}

void LevelHandler::ChangeLevel(int32_t levelIndex) {
    PlayClick();
    GameManager* gm = GameManager::instance.Live("LevelHandler.ChangeLevel");
    if (!gm) return;
    // Set before the scene change, so that the scenes that follow find the choice.
    gm->LevelSelected = levelIndex;
    gm->ChangeScene(scenes::kLoading, false);
    gm->LevelSelectionAd();
}

void LevelHandler::WatchVideo(int32_t levelindex) {
    WatchSelectedLevel = levelindex;
    if (GameManager* gm = GameManager::instance.Live("GameManager.RewardedAD")) gm->RewardedAD();
}

void LevelHandler::Reward() {
    if (GameManager* gm = GameManager::instance.Live("LevelHandler.Reward"))
        gm->TempGameplay = true;
    // The flag is set first and ChangeLevel leaves it alone, so it is still true when WinLevel
    // checks it.
    ChangeLevel(WatchSelectedLevel);
}

void LevelHandler::BackBtn() {
    PlayClick();
    if (GameManager* gm = GameManager::instance.Live("GameManager.ChangeScene"))
        gm->ChangeScene(scenes::kModeSelection, false);
}

void LevelHandler::LockBtn() {
    if (SoundManager* s = Sounds())
        s->PlayEffect(Clip(&AudioClipsSource::LockButtonClick, "LockButtonClick"));
}
