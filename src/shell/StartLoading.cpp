// StartLoading.cpp -- the boot screen.
#include "shell/StartLoading.h"

#include "platform/face/Game.h"
#include "shell/GameManager.h"
#include "shell/SceneNames.h"

void StartLoading::Describe(ph::TypeBuilder<StartLoading>& t) {
    t.Field("LoadingFilImage", &StartLoading::LoadingFilImage);
}

void StartLoading::Start() {
    if (GameManager* gm = GameManager::instance.Live("GameManager.DelayOnLoadAds")) {
        gm->DelayOnLoadAds();
        gm->DelayOnShowAds();
    }
    ph::Image* bar = LoadingFilImage.Live("StartLoading boot bar");
    if (!bar) return;
    // A fixed timer: nothing waits for the ads or for the menu to be ready.
    ph::Tween::FillImage(*bar, 1.0f, kBootSeconds).OnComplete([] {
        if (GameManager* gm = GameManager::instance.Live("GameManager.ChangeScene"))
            gm->ChangeScene(scenes::kMainMenu, false);
    });
}
