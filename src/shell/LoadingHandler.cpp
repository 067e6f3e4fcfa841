// LoadingHandler.cpp -- the loading screen.
#include "shell/LoadingHandler.h"

#include <algorithm>

#include "platform/face/Game.h"
#include "shell/GameManager.h"
#include "shell/SceneNames.h"

// Holds the loading screen for a fixed wait, then loads the next scene while a bar follows the
// progress. Start picks the target and wait from the game manager's flag, and LoadScene runs on
// over later frames.
void LoadingHandler::Describe(ph::TypeBuilder<LoadingHandler>& t) {
    t.Field("Logo", &LoadingHandler::Logo);
    t.Field("FillImg", &LoadingHandler::FillImg);
}

void LoadingHandler::Start() {
    GameManager* gm = GameManager::instance.Live("LoadingHandler start");
    // Without a live manager this is false, so the gameplay scene is loaded after 2 seconds.
    bool fromMainMenu = gm && gm->ChangingSceneFromMainMenu;
    const char* target = fromMainMenu ? scenes::kModeSelection : scenes::kGameplay;
    float wait = fromMainMenu ? 4.0f : 2.0f;
    StartRoutine(LoadScene(target, wait));
    if (ph::GameObject* logo = Logo.Live("LoadingHandler logo pulse"))
        ph::Tween::ScaleTo(*logo, 1.0f, 0.5f).SetLoops(-1, ph::LoopMode::Yoyo);
    if (gm) gm->LoadingStart();
}

ph::Routine LoadingHandler::LoadScene(std::string name, float timedelay) {
    co_await ph::WaitSeconds{timedelay};
    auto load = ph::game::LoadSceneAsync(name);
    while (!load->isDone()) {
        // Looked up afresh each frame, so a missing bar never stops the wait. Progress 0.45 fills
        // half.
        if (ph::Image* bar = FillImg.Get())
            bar->fillAmount = std::clamp(load->progress() / 0.9f, 0.0f, 1.0f);
        co_await ph::NextFrame{};
    }
}
