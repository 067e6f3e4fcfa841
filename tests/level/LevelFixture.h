// LevelFixture.h -- a level run of the real level scene: boot, choose a level, open the scene.
#pragma once

#include "GameFixture.h"
#include "level/GamePlayHandler.h"
#include "level/TimeHandler.h"
#include "level/UIManager.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "shell/GameManager.h"

namespace test {

class LevelFixture : public GameFixture {
protected:
    // Boots, sets the mode and level, opens the level scene and runs its first frame.
    void OpenLevel(int mode, int level, bool tempPlay = false) {
        Boot();
        Frames(1);
        GameManager* gm = GameManager::instance.Get();
        gm->Mode = mode;
        gm->LevelSelected = level;
        gm->TempGameplay = tempPlay;
        engine->LoadScene("GamePlay");
        Frames(1);  // the scene switch
        ASSERT_EQ(engine->ActiveScene()->name(), "GamePlay") << ContentErrors();
        Frames(1);  // start hooks
    }
    // Opens the level and skips its opening shot: play has started.
    void Play(int mode, int level, bool tempPlay = false) {
        OpenLevel(mode, level, tempPlay);
        Ui().SkipBtnClick();
        Frames(1);
    }
    // The content errors logged so far, to say why a scene did not open.
    std::string ContentErrors() const {
        std::string out;
        for (const auto& line : Log())
            if (line.rfind("content:", 0) == 0) out += line + "\n";
        return out;
    }
    GamePlayHandler& Level() { return *GamePlayHandler::instance.Get(); }
    UIManager& Ui() { return *UIManager::instance.Get(); }
    TimeHandler* Countdown() { return TimeHandler::instance.Get(); }
    GameLevels& Record() { return *GamePlayHandler::CurrentLevel("test"); }
    GameManager& Manager() { return *GameManager::instance.Get(); }
    ph::GameObject* Find(const char* path) { return engine->Find(path); }
    bool Active(const char* path) {
        ph::GameObject* go = Find(path);
        return go && go->activeInHierarchy();
    }
    // Runs until a log line containing `text` appears (or `seconds` pass); returns the game time.
    double RunUntilLogged(std::string_view text, double seconds) {
        double until = engine->clock().unscaledTime + seconds;
        while (!Logged(text) && engine->clock().unscaledTime < until) engine->Step(dt);
        return engine->clock().time;
    }
};

}  // namespace test
