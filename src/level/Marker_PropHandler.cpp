// Marker_PropHandler.cpp -- what each prank zone does when the player walks in and out.
#include "level/Marker_PropHandler.h"

#include "level/CollectableObjects.h"
#include "level/GamePlayHandler.h"
#include "level/LevelTools.h"
#include "level/UIManager.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Tween.h"
#include "platform/physics/Collider.h"
#include "platform/ui/Image.h"
#include "shell/GameManager.h"

namespace {

void ShowButton(const ph::Ref<ph::Button>& b, bool on) {
    if (ph::Button* button = b.Get()) button->gameObject()->SetActive(on);
}

void TaskDone() {
    if (GamePlayHandler* g = GamePlayHandler::instance.Live("GamePlayHandler.TaskDone")) g->TaskDone();
}

bool IsPlayer(const ph::Collider& other) { return other.gameObject() && other.gameObject()->tag == "Player"; }

}  // namespace

void Marker_PropHandler::Describe(ph::TypeBuilder<Marker_PropHandler>& t) {
    t.Field("CmpltEffect", &Marker_PropHandler::CmpltEffect);
    t.Field("DoorAxis", &Marker_PropHandler::DoorAxis);
    t.Operation("DicactiveEnv2", &Marker_PropHandler::DicactiveEnv2);
    t.Operation("LevelComplt", &Marker_PropHandler::LevelComplt);
    t.Operation("LevelFail", &Marker_PropHandler::LevelFail);
}

void Marker_PropHandler::SpawnEffect() {
    ph::GameObject* effect = CmpltEffect.Get();
    if (!effect) return;
    effect->SetPosition(gameObject()->Position());
    ph::Engine::Get().Instantiate(*effect, gameObject()->Position());
}

void Marker_PropHandler::OnTriggerEnter(ph::Collider& other) {
    if (!IsPlayer(other)) return;
    const std::string& name = gameObject()->name;
    UIManager* ui = UIManager::instance.Get();
    if (name == "key") {
        KeyZone();
    } else if (name == "Pushpin") {
        SpawnEffect();
        TaskDone();
        CollectableObjects* hands = CollectableObjects::instance.Live("CollectableObjects.PropContainer");
        ph::GameObject* props = hands ? hands->PropContainer.Get() : nullptr;
        if (ph::GameObject* c2 = props ? props->GetChild(2) : nullptr) c2->tag = "Interactables";
        else ph::Log::Warning("Pushpin: the level props have no child 2 to unlock");
        gameObject()->SetActive(false);
    } else if (name == "SofaWire") {
        if (ui && LevelTools::Due(Tool::Hand)) ShowButton(ui->HandBtn, true);
    } else if (name == "Marker") {
        SpawnEffect();
        TaskDone();
        GameManager* gm = GameManager::instance.Get();
        if (gm && gm->Mode == 2 && gm->LevelSelected == 6) {
            GamePlayHandler* g = GamePlayHandler::instance.Get();
            GameLevels* level = g && g->Modes.size() > 2 && g->Modes[2].Levels.size() > 6 ? &g->Modes[2].Levels[6] : nullptr;
            ph::GameObject* props = level ? level->PropContainer.Get() : nullptr;
            if (ph::GameObject* c2 = props ? props->GetChild(2) : nullptr) c2->SetActive(true);
            else ph::Log::Warning("Marker: the level props have no child 2 to show");
            gameObject()->SetActive(false);
        }
    } else if (name == "Chair 2 (2)") {
        if (ui && LevelTools::Due(Tool::BirdNoise)) ShowButton(ui->BirdNoiseBtn, true);
    } else if (name == "RemoteMarker") {
        RemoteZone();
    }
    if (gameObject()->tag == "Teachers") LevelFail();
}

void Marker_PropHandler::KeyZone() {
    Invoke("DicactiveEnv2", 2.0);
    SpawnEffect();
    ph::Log::Info("possssssssssss");
    UIManager* ui = UIManager::instance.Live("UIManager.BlackImage");
    ph::GameObject* layer = ui ? ui->BlackImage.Get() : nullptr;
    ph::Image* black = layer ? layer->GetComponent<ph::Image>() : nullptr;
    if (!black) {
        ph::Log::Warning("key zone: no black fade layer; the entrance is skipped");
        return;
    }
    ph::Ref<ph::Image> fade(black);
    ph::Tween::FadeImage(*black, 1.0f, 3.0f).OnComplete([this, fade] {
        if (GamePlayHandler* g = GamePlayHandler::instance.Live("GamePlayHandler.EnterMansion")) {
            if (ph::GameObject* env = g->M0_Env.Get()) env->SetActive(true);
            g->EnterMansion();
        }
        ph::Image* image = fade.Get();
        if (!image) return;
        ph::Tween::FadeImage(*image, 0.0f, 3.0f).OnComplete([this] {
            if (GamePlayHandler* g = GamePlayHandler::instance.Get())
                if (ph::GameObject* t = g->TimeHandler.Get()) t->SetActive(false);
            Invoke("LevelComplt", 1.0);
            gameObject()->SetActive(false);
        });
    });
}

void Marker_PropHandler::RemoteZone() {
    SpawnEffect();
    TaskDone();
    UIManager* ui = UIManager::instance.Live("UIManager.RemotePanel");
    ph::GameObject* panel = ui ? ui->RemotePanel.Get() : nullptr;
    if (!panel) return;
    ph::Ref<ph::Button> songs = ui->PlaySongsBtn;
    ph::Tween::ScaleTo(*panel, 1.0f, 1.0f).OnComplete([songs] {
        if (ph::Button* b = songs.Get())
            ph::Tween::ScaleTo(*b->gameObject(), 1.4475f, 2.0f).SetLoops(-1, ph::LoopMode::Yoyo);
    });
}

void Marker_PropHandler::OnTriggerExit(ph::Collider& other) {
    if (!IsPlayer(other)) return;
    const std::string& name = gameObject()->name;
    UIManager* ui = UIManager::instance.Get();
    if (!ui) return;
    if (name == "SofaWire") ShowButton(ui->HandBtn, false);
    else if (name == "Chair 2(2)" || name == "Chair 2 (2)") ShowButton(ui->BirdNoiseBtn, false);
}

void Marker_PropHandler::OnCollisionEnter(ph::Collision& collision) {
    if (collision.gameObject && collision.gameObject->tag == "Player") ph::Log::Info("doooooooooooooooor");
}

void Marker_PropHandler::DicactiveEnv2() {
    if (GamePlayHandler* g = GamePlayHandler::instance.Live("Marker_PropHandler.DicactiveEnv2"))
        if (ph::GameObject* env = g->M2_Env.Get()) env->SetActive(false);
}

void Marker_PropHandler::LevelComplt() {
    if (UIManager* ui = UIManager::instance.Live("UIManager.ActiveLevelCompleteCutCam")) ui->ActiveLevelCompleteCutCam();
}

void Marker_PropHandler::LevelFail() {
    // A zone tagged "Teachers" is where the player is seen.
    if (UIManager* ui = UIManager::instance.Live("UIManager.OpenLevelFail"))
        ui->LoseLevel(UIManager::LossCause::Spotted);
}
