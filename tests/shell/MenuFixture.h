// MenuFixture.h -- opens one of the menu scenes of the real content, with the managers of a boot.
#pragma once

#include <string>

#include "GameFixture.h"
#include "platform/core/GameObject.h"
#include "platform/ui/Button.h"
#include "services/GameAnalyticsManager.h"
#include "services/MonetizationManager.h"
#include "services/SoundManager.h"
#include "shell/GameManager.h"

namespace test {

class MenuFixture : public GameFixture {
protected:
    // Boots, lets `prepare` set up the run state, opens `scene` and runs its start hooks.
    template <class Prepare>
    void OpenScene(const std::string& scene, Prepare prepare) {
        Boot();
        Frames(1);
        prepare(Manager());
        Manager().ChangeScene(scene, false);
        Frames(2);
        ClearLog();
    }
    void OpenScene(const std::string& scene) {
        OpenScene(scene, [](GameManager&) {});
    }

    GameManager& Manager() { return *GameManager::instance.Get(); }
    ph::GameObject* At(const std::string& path) {
        ph::GameObject* go = engine->Find(path);
        EXPECT_NE(go, nullptr) << path;
        return go;
    }
    ph::Button* ButtonAt(const std::string& path) {
        ph::GameObject* go = At(path);
        return go ? go->GetComponent<ph::Button>() : nullptr;
    }
    // Presses as the script command `click` does; false when the control is missing or refuses.
    bool Click(const std::string& path) {
        ph::Button* b = ButtonAt(path);
        return b && b->Press();
    }
    bool Active(const std::string& path) {
        ph::GameObject* go = At(path);
        return go && go->activeInHierarchy();
    }
    float Scale(const std::string& path) {
        ph::GameObject* go = At(path);
        return go ? go->localScale().x : -1;
    }
    // Effects played on the sound player's foreground channel and still sounding.
    int EffectsSounding() { return Sounds()->Foreground()->oneShotCount(); }

    // Removes the ad manager (or the analytics reporter): each call the game manager would make
    // on it then leaves one "no live ... skipped WHAT" line, which shows what was asked for.
    void WithoutAds() { Remove(OrvaneMonetization::MonetizationManager::instance.Get()); }
    void WithoutAnalytics() { Remove(GameAnalyticsManager::instance.Get()); }

private:
    void Remove(ph::Component* c) {
        ASSERT_NE(c, nullptr);
        engine->Destroy(*c->gameObject());
        Frames(1);
        ClearLog();
    }
};

}  // namespace test
