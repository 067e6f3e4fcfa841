// LevelHandler.cpp -- level selection.
#include "shell/LevelHandler.h"

#include "platform/core/GameObject.h"
#include "shell/GameManager.h"
#include "shell/SceneNames.h"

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
    if (!instance.Get()) instance = this;
}

void LevelHandler::Start() {
    GameManager* gm = GameManager::instance.Live("LevelHandler start");
    if (!gm) return;
    if (gm->Mode >= 0 && gm->Mode <= 2 && gm->Gdata) {
        const int32_t counts[] = {gm->Gdata->M0LevelCompleted, gm->Gdata->M1LevelCompleted,
                                  gm->Gdata->M2LevelCompleted};
        int64_t c = counts[gm->Mode];
        for (size_t i = 0; i < LevelButton.size() && static_cast<int64_t>(i) <= c; ++i) {
            if (ph::Button* b = LevelButton[i].Get()) {
                b->gameObject()->SetActive(true);
                b->interactable = true;
            }
            if (i < WatchBtn.size())
                if (ph::Button* w = WatchBtn[i].Get()) w->gameObject()->SetActive(false);
        }
    }
    gm->LevelSelectionStart();
}

void LevelHandler::ChangeLevel(int32_t levelIndex) {
    GameManager* gm = GameManager::instance.Live("LevelHandler.ChangeLevel");
    if (!gm) return;
    gm->LevelSelected = levelIndex;
    gm->ChangeScene(scenes::kLoading, false);
    gm->LevelSelectionAd();
}

void LevelHandler::WatchVideo(int32_t levelindex) {
    WatchSelectedLevel = levelindex;
    if (GameManager* gm = GameManager::instance.Live("GameManager.RewardedAD")) gm->RewardedAD();
}

void LevelHandler::Reward() {
    if (GameManager* gm = GameManager::instance.Live("LevelHandler.Reward")) gm->TempGameplay = true;
    ChangeLevel(WatchSelectedLevel);
}

void LevelHandler::BackBtn() {
    if (GameManager* gm = GameManager::instance.Live("GameManager.ChangeScene"))
        gm->ChangeScene(scenes::kModeSelection, false);
}

void LevelHandler::LockBtn() {}
