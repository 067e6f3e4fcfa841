// Marker_PropHandler.cpp -- prank zones: walking in or out runs the level's row for the zone's
// name (PranksMode*.cpp); a zone tagged "Teachers" is where the player is seen.
#include "level/Marker_PropHandler.h"

#include "level/CollectableObjects.h"
#include "level/GamePlayHandler.h"
#include "level/PrankRunner.h"
#include "level/UIManager.h"
#include "platform/face/Game.h"

namespace {

// Turns the player's entering and leaving of a trigger zone into a call of PrankRunner::React,
// with the zone object's name as key and this component as owner. The row that is found may call
// back into SpawnEffect, PlayEntrance or OpenRemotePanel, or have a registered operation called
// later by name. Wins and losses are passed on to the UIManager instance, and nothing happens when
// there is none.
bool IsPlayer(const ph::Collider& other) {
    return other.gameObject() && other.gameObject()->tag == "Player";
}

}  // namespace

void Marker_PropHandler::Describe(ph::TypeBuilder<Marker_PropHandler>& t) {
    t.Field("CmpltEffect", &Marker_PropHandler::CmpltEffect);
    t.Field("DoorAxis", &Marker_PropHandler::DoorAxis);
    // Delayed calls find these operations by their text, so a renamed string must also change in
    // the Later rows and in PlayEntrance's Invoke.
    t.Operation("DicactiveEnv2", &Marker_PropHandler::DicactiveEnv2);
    t.Operation("LevelComplt", &Marker_PropHandler::LevelComplt);
    t.Operation("LevelFail", &Marker_PropHandler::LevelFail);
}

void Marker_PropHandler::SpawnEffect() {
    ph::GameObject* effect = CmpltEffect.Get();
    if (!effect) return;
    effect->SetPosition(gameObject()->Position());
    ph::game::Instantiate(*effect, gameObject()->Position());
}

void Marker_PropHandler::OnTriggerEnter(ph::Collider& other) {
    if (!IsPlayer(other)) return;
    PrankRunner::React(Trigger::Enter, *this, gameObject()->name);
    // Comes after the row and does not depend on it: a zone with this tag loses the level even
    // when React found no row.
    if (gameObject()->tag == "Teachers") LevelFail();
}

void Marker_PropHandler::PlayEntrance() {
    UIManager* ui = UIManager::instance.Live("UIManager.BlackImage");
    ph::GameObject* layer = ui ? ui->BlackImage.Get() : nullptr;
    ph::Image* black = layer ? layer->GetComponent<ph::Image>() : nullptr;
    if (!black) {
        ph::Log::Warning("key zone: no black fade layer; the entrance is skipped");
        return;
    }
    // The callback runs three seconds later, when the layer may be gone, so it holds a Ref and
    // asks again instead of keeping the pointer.
    ph::Ref<ph::Image> fade(black);
    // The house is switched while the screen is fully black, so the player does not see the
    // change.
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
            // Counted from the end of the second fade: 3 + 3 + 1 makes the win come about seven
            // seconds after the entrance began.
            Invoke("LevelComplt", 1.0);
            gameObject()->SetActive(false);
        });
    });
}

void Marker_PropHandler::OpenRemotePanel() {
    UIManager* ui = UIManager::instance.Live("UIManager.RemotePanel");
    ph::GameObject* panel = ui ? ui->RemotePanel.Get() : nullptr;
    if (!panel) return;
    ph::Ref<ph::Button> songs = ui->PlaySongsBtn;
    // The pulse waits until the panel has finished opening, and repeats without end because of the
    // -1.
    ph::Tween::ScaleTo(*panel, 1.0f, 1.0f).OnComplete([songs] {
        if (ph::Button* b = songs.Get())
            ph::Tween::ScaleTo(*b->gameObject(), 1.4475f, 2.0f).SetLoops(-1, ph::LoopMode::Yoyo);
    });
}

void Marker_PropHandler::OnTriggerExit(ph::Collider& other) {
    if (IsPlayer(other)) PrankRunner::React(Trigger::Leave, *this, gameObject()->name);
}

void Marker_PropHandler::OnCollisionEnter(ph::Collision& collision) {
    if (collision.gameObject && collision.gameObject->tag == "Player")
        ph::Log::Info("doooooooooooooooor");
}

void Marker_PropHandler::DicactiveEnv2() {
    if (GamePlayHandler* g = GamePlayHandler::instance.Live("Marker_PropHandler.DicactiveEnv2"))
        if (ph::GameObject* env = g->M2_Env.Get()) env->SetActive(false);
}

void Marker_PropHandler::LevelComplt() {
    if (UIManager* ui = UIManager::instance.Live("UIManager.ActiveLevelCompleteCutCam"))
        ui->ActiveLevelCompleteCutCam();
}

void Marker_PropHandler::LevelFail() {
    // A zone tagged "Teachers" is where the player is seen.
    if (UIManager* ui = UIManager::instance.Live("UIManager.OpenLevelFail"))
        ui->LoseLevel(UIManager::LossCause::Spotted);
}
