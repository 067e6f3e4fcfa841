// CollectableObjects.cpp -- aiming, the tool actions and the scripted reactions by mode and level.
#include "level/CollectableObjects.h"

#include "level/GamePlayHandler.h"
#include "level/LevelTools.h"
#include "level/Marker_PropHandler.h"
#include "level/UIManager.h"
#include "platform/core/Log.h"
#include "platform/core/Tween.h"
#include "platform/graphics/Camera.h"
#include "platform/graphics/MeshRenderer.h"
#include "platform/physics/CharacterController.h"
#include "platform/physics/PhysicsSystem.h"
#include "services/AudioClipsSource.h"
#include "services/SoundManager.h"
#include "shell/GameManager.h"

namespace {

constexpr const char* kCollectable = "Collectable";
constexpr const char* kInteractables = "Interactables";
constexpr const char* kDoors = "Doors";
constexpr const char* kUntagged = "Untagged";

void SetButton(const ph::Ref<ph::Button>& b, bool on) {
    if (ph::Button* button = b.Get()) button->gameObject()->SetActive(on);
}

}  // namespace

void CollectableObjects::Describe(ph::TypeBuilder<CollectableObjects>& t) {
    using C = CollectableObjects;
    t.Field("cross", &C::cross);
    t.Field("FirstTaskDone", &C::FirstTaskDone);
    t.Field("SecondTaskDone", &C::SecondTaskDone);
    t.Field("chk", &C::chk);
    t.Field("PickableObject", &C::PickableObject);
    t.Field("PropContainer", &C::PropContainer);
    t.Field("TaskNo", &C::TaskNo);
    t.Property<float>("rayLength", [](C& c) { return c.rayLength; });
    t.Operation("PlaySongsBtnClick", &C::PlaySongsBtnClick);
    t.Operation("HandBtnClick", &C::HandBtnClick);
    t.Operation("PlierBtnClick", &C::PlierBtnClick);
    t.Operation("CallBtnClick", &C::CallBtnClick);
    t.Operation("OffTeacher", &C::OffTeacher);
    t.Operation("OffTimeLine", &C::OffTimeLine);
    t.Operation("LevelComplt", &C::LevelComplt);
}

void CollectableObjects::Awake() {
    if (!instance.Get()) instance = this;
}

void CollectableObjects::Start() {
    PlaySongsBtnClick();
    HandBtnClick();
    PlierBtnClick();
    CallBtnClick();
    chk = FirstTaskDone = SecondTaskDone = false;
    if (GameLevels* level = GamePlayHandler::CurrentLevel("CollectableObjects start")) PropContainer = level->PropContainer;
    TaskNo = 0;
}

// --- registration -----------------------------------------------------------------------------

void CollectableObjects::PlaySongsBtnClick() {
    if (UIManager* ui = UIManager::instance.Live("UIManager.PlaySongsBtn"))
        if (ph::Button* b = ui->PlaySongsBtn.Live("UIManager.PlaySongsBtn")) b->onClick.AddListener([this] { SongsAction(); });
    PlayClick();
}

void CollectableObjects::HandBtnClick() {
    if (UIManager* ui = UIManager::instance.Live("UIManager.HandBtn"))
        if (ph::Button* b = ui->HandBtn.Live("UIManager.HandBtn")) b->onClick.AddListener([this] { HandAction(); });
}

void CollectableObjects::PlierBtnClick() {
    if (UIManager* ui = UIManager::instance.Live("UIManager.PlierBtn"))
        if (ph::Button* b = ui->PlierBtn.Live("UIManager.PlierBtn")) b->onClick.AddListener([this] { PlierAction(); });
}

void CollectableObjects::CallBtnClick() {
    if (UIManager* ui = UIManager::instance.Live("UIManager.CallBtn"))
        if (ph::Button* b = ui->CallBtn.Live("UIManager.CallBtn")) b->onClick.AddListener([this] { CallAction(); });
    PlayClick();
}

// --- helpers ----------------------------------------------------------------------------------

ph::GameObject* CollectableObjects::C(int k) {
    ph::GameObject* props = PropContainer.Get();
    ph::GameObject* c = props ? props->GetChild(static_cast<size_t>(k)) : nullptr;
    if (!c) ph::Log::Warning("level props have no child " + std::to_string(k) + "; skipped");
    return c;
}

ph::GameObject* CollectableObjects::C(int k, int j) {
    ph::GameObject* p = C(k);
    ph::GameObject* c = p ? p->GetChild(static_cast<size_t>(j)) : nullptr;
    if (p && !c) ph::Log::Warning("level prop " + std::to_string(k) + " has no child " + std::to_string(j) + "; skipped");
    return c;
}

ph::GameObject* CollectableObjects::C(int k, int j, int i) {
    ph::GameObject* p = C(k, j);
    ph::GameObject* c = p ? p->GetChild(static_cast<size_t>(i)) : nullptr;
    if (p && !c)
        ph::Log::Warning("level prop " + std::to_string(k) + "/" + std::to_string(j) + " has no child " +
                         std::to_string(i) + "; skipped");
    return c;
}

ph::GameObject* CollectableObjects::Target() {
    ph::GameObject* t = PickableObject.Get();
    if (!t) ph::Log::Warning("no target in hand (nothing aimed at yet); skipped");
    return t;
}

void CollectableObjects::Show(ph::GameObject* go, bool on) {
    if (go) go->SetActive(on);
}

void CollectableObjects::Retag(ph::GameObject* go, const char* tag) {
    if (go) go->tag = tag;
}

void CollectableObjects::HideHand() {
    if (UIManager* ui = UIManager::instance.Get()) SetButton(ui->HandBtn, false);
}

void CollectableObjects::ShowPlier(bool on) {
    if (on && !LevelTools::Due(Tool::Pliers)) return;  // offered only while the cut is the task
    if (UIManager* ui = UIManager::instance.Get()) SetButton(ui->PlierBtn, on);
}

bool CollectableObjects::InTurn(Tool tool, const char* what) {
    if (LevelTools::Due(tool)) return true;
    ph::Log::Info(std::string(what) + ": not the tool of the current task; nothing done");
    return false;
}

bool CollectableObjects::HoldsUsable() {
    ph::GameObject* t = PickableObject.Get();
    return t && t->activeInHierarchy() && (t->tag == kCollectable || t->tag == kInteractables);
}

void CollectableObjects::TaskDone() {
    if (GamePlayHandler* g = GamePlayHandler::instance.Live("GamePlayHandler.TaskDone")) g->TaskDone();
}

void CollectableObjects::HideTimer() {
    if (GamePlayHandler* g = GamePlayHandler::instance.Live("GamePlayHandler.TimeHandler"))
        if (ph::GameObject* t = g->TimeHandler.Get()) t->SetActive(false);
}

// --- aiming -----------------------------------------------------------------------------------

void CollectableObjects::Update(float) { Aim(); }

void CollectableObjects::Aim() {
    ph::Camera* cam = ph::Camera::Main();
    if (!cam) return;
    ph::GameObject* eye = cam->gameObject();
    const ph::Collider* self = nullptr;
    if (GamePlayHandler* g = GamePlayHandler::instance.Get())
        if (ph::GameObject* p = g->Player.Get()) self = p->GetComponent<ph::CharacterController>();
    auto hit = ph::Physics::Raycast(eye->Position(), eye->Forward(), rayLength, true, self);
    ph::Image* crosshair = cross.Get();
    UIManager* ui = UIManager::instance.Get();
    // The prop aimed at glows gently (the renderer highlights one object and its parts).
    ph::MeshRenderer::SetHighlighted(nullptr);
    if (!hit) {
        if (crosshair) crosshair->color = ph::Color::White();
        return;
    }
    ph::GameObject* go = hit->gameObject;
    const std::string& tag = go->tag;
    if (tag == kCollectable || tag == kInteractables) {
        ph::MeshRenderer::SetHighlighted(go);
        ph::Log::Info("chala");
        if (crosshair) crosshair->color = ph::Color::Red();
        ph::Log::Info(go->name);
        if (ui && LevelTools::Due(Tool::Hand)) SetButton(ui->HandBtn, true);
        PickableObject = go;
        if (go->name == "DoorMate") {
            ph::Tween::MoveLocalAxis(*go, 2, -16.177f, 1.0f);
            go->tag = kUntagged;
            HideHand();
        } else if (go->name == "box with wire (1)") {
            HideHand();
            ShowPlier(true);
        }
    } else if (tag == kDoors) {
        ph::Log::Info("////collectableObject");
        auto* door = go->GetComponent<Marker_PropHandler>();
        if (door) ph::Tween::RotateLocalAdd(*go, door->DoorAxis, 1.0f);
        else ph::Log::Warning("door " + go->Path() + " has no Marker_PropHandler; it stays shut");
        go->tag = kUntagged;
    } else {
        ph::Log::Info("No");
        if (crosshair) crosshair->color = ph::Color::White();
        HideHand();
        ShowPlier(false);
    }
}

// --- tool actions -----------------------------------------------------------------------------

void CollectableObjects::SongsAction() {
    if (!InTurn(Tool::Songs, "songs")) return;
    HideTimer();
    LevelComplt();
}

void CollectableObjects::CallAction() {
    if (!InTurn(Tool::Call, "call")) return;
    if (TaskNo == 4) {
        Show(C(4), false);
        HideTimer();
        LevelComplt();
        return;
    }
    Show(C(3), true);
    ph::Log::Info("////////////////////////////");
    Invoke("OffTeacher", 2.0);
    Invoke("OffTimeLine", 8.0);
    Retag(C(1), kInteractables);
    Retag(C(2), kInteractables);
    TaskDone();
}

void CollectableObjects::PlierAction() {
    if (!InTurn(Tool::Pliers, "pliers")) {
        ShowPlier(false);
        PlayClick();
        return;
    }
    GameManager* gm = GameManager::instance.Live("CollectableObjects plier action");
    int level = gm ? gm->LevelSelected : -1;
    switch (level) {
        case 6:
            Show(C(6), true);
            Show(C(7), true);
            Retag(C(2), kUntagged);
            SecondTaskDone = true;
            HideTimer();
            Invoke("LevelComplt", 7.21);
            break;
        case 5:
            Show(C(7), true);
            Show(C(8), true);
            Retag(Target(), kUntagged);
            SecondTaskDone = true;
            break;
        case 4:
            if (ph::GameObject* t = Target()) {
                ph::GameObject* wire = t->GetChild(2);
                if (wire) wire->SetActive(true);
                else ph::Log::Warning(t->Path() + " has no child 2 to show; skipped");
            }
            break;
        default: break;
    }
    ShowPlier(false);
    TaskDone();
    PlayClick();
}

void CollectableObjects::HandAction() {
    // A used prop (untagged or hidden) left in hand does nothing: the button can stay on screen
    // after some rows, and a press on it must not finish a task the chain has not reached.
    if (!InTurn(Tool::Hand, "hand")) {
        HideHand();
        PlayClick();
        return;
    }
    if (!HoldsUsable()) {
        ph::Log::Info("hand: nothing usable in hand; nothing done");
        PlayClick();
        return;
    }
    if (GameManager* gm = GameManager::instance.Live("CollectableObjects hand action")) {
        switch (gm->Mode) {
            case 0: HandMode0(gm->LevelSelected); break;
            case 1: HandMode1(gm->LevelSelected); break;
            case 2: HandMode2(gm->LevelSelected); break;
            default: break;
        }
    }
    PlayClick();
}

void CollectableObjects::HandMode0(int level) {
    switch (level) {
        case 1:
            ph::Log::Info("/////////////////////////////////////////////");
            Show(C(1), true);
            TaskDone();
            Retag(Target(), kUntagged);
            break;
        case 2:
            if (!FirstTaskDone) {
                Show(Target(), false);
                if (ph::GameObject* c2 = C(2))
                    if (auto* col = c2->GetComponent<ph::Collider>()) col->SetEnabled(true);
                Show(C(2, 0), true);
                FirstTaskDone = true;
                HideHand();
                Retag(Target(), kUntagged);
                TaskDone();
            } else {
                Show(C(2, 0), false);
                Show(C(1), true);
                HideHand();
                Retag(Target(), kUntagged);
                TaskDone();
            }
            break;
        case 3:
        case 4:
            if (!FirstTaskDone) {
                FirstTaskDone = true;
                Show(C(1), true);
                Show(Target(), false);
                HideHand();
                Retag(Target(), kUntagged);
                TaskDone();
            } else {
                Show(C(1), false);
                Show(C(2), true);
                HideHand();
                Retag(Target(), kUntagged);
                TaskDone();
            }
            break;
        case 5:
        case 6:
            if (!FirstTaskDone) {
                FirstTaskDone = true;
                Show(C(1), true);
                Show(Target(), false);
                HideHand();
                TaskDone();
            } else {
                Show(C(1, 0), true);
                HideHand();
                TaskDone();
            }
            break;
        case 7:
            if (!FirstTaskDone) {
                FirstTaskDone = true;
                Show(C(1), true);
                Show(Target(), false);
                HideHand();
                TaskDone();
            } else {
                Show(C(1), false);
                Show(C(2), true);
                HideHand();
                TaskDone();
            }
            break;
        default: break;
    }
}

void CollectableObjects::HandMode1(int level) {
    ph::GameObject* held = gameObject() ? gameObject()->GetChild(0) : nullptr;
    switch (level) {
        case 1:
            Show(C(1), true);
            Show(Target(), false);
            HideHand();
            TaskDone();
            return;
        case 2:
        case 3:
        case 4:
        case 5:
        case 6:
            if (!FirstTaskDone) {
                if (level == 4) {
                    Show(Target(), false);
                    Show(C(1), true);
                    FirstTaskDone = true;
                } else {
                    Show(Target(), false);
                    Retag(C(1), kInteractables);
                    FirstTaskDone = true;
                }
                HideHand();
                TaskDone();
                return;
            }
            if (level <= 4) {
                Show(C(2), true);
                HideHand();
                TaskDone();
                return;
            }
            if (!chk) {
                Show(C(1), false);
                Show(C(2), true);
                ShowPlier(true);
                chk = true;
                HideHand();
                TaskDone();
                return;
            }
            if (level == 5 && SecondTaskDone) {
                Show(C(9), true);
                Show(Target(), false);
                ph::Log::Info("wireeeeeeeeeeeeeeeeeeeee");
            }
            HideHand();
            TaskDone();
            return;
        case 7:
            if (!FirstTaskDone) {
                Show(Target(), false);
                Retag(C(1), kInteractables);
                FirstTaskDone = true;
                Show(C(1), true);
                HideHand();
                TaskDone();
            } else if (!chk) {
                Show(C(1), false);
                Show(C(2), true);
                if (held) held->SetActive(true);
                ShowPlier(true);
                chk = true;
                HideHand();
                TaskDone();
            } else {
                Show(C(3), true);
                if (held) held->SetActive(false);
                if (SoundManager* s = Sounds()) s->PlayEffect(Clip(&AudioClipsSource::FireCracker, "FireCracker"));
                HideHand();
                TaskDone();
            }
            return;
        default: return;
    }
}

void CollectableObjects::HandMode2(int level) {
    auto ending = [this](bool taskFirst) {
        if (taskFirst) {
            TaskDone();
            HideHand();
        } else {
            HideHand();
            TaskDone();
        }
        ++TaskNo;
    };
    switch (level) {
        case 0:
            if (!FirstTaskDone) {
                Retag(C(0), kInteractables);
                Show(C(0, 0), false);
                Show(C(1, 0), true);
                FirstTaskDone = true;
                Retag(Target(), kUntagged);
                TaskDone();
            } else {
                Show(C(2), true);
                Show(C(1, 0), false);
                Retag(Target(), kUntagged);
                TaskDone();
            }
            return;
        case 1:
            if (!FirstTaskDone) {
                Retag(C(1), kInteractables);
                Show(C(1, 0), true);
                Show(Target(), false);
                FirstTaskDone = true;
                TaskDone();
            } else {
                Show(C(2), true);
                Show(C(1, 0), false);
                TaskDone();
            }
            return;
        case 2:
            if (!FirstTaskDone) {
                Retag(C(1), kInteractables);
                Show(Target(), false);
                FirstTaskDone = true;
                Retag(Target(), kUntagged);
                TaskDone();
            } else {
                Show(C(2), true);
                Retag(Target(), kUntagged);
                TaskDone();
            }
            return;
        case 4:
            if (TaskNo == 0) {
                Show(C(1), true);
                Show(C(0, 0), false);
                Retag(C(0), kUntagged);
                FirstTaskDone = true;
            } else if (TaskNo <= 4) {
                Show(C(2), true);
                Retag(C(1), kUntagged);
            }
            ending(true);
            return;
        case 5:
            if (TaskNo == 0) {
                Show(Target(), false);
                Show(C(1, 0), true);
                Retag(C(1), kInteractables);
                Retag(Target(), kUntagged);
            } else if (TaskNo == 1) {
                Show(C(1, 0), false);
                Show(C(1, 1), true);
                Show(C(2), true);
                Retag(Target(), kUntagged);
            } else {
                Retag(Target(), kUntagged);
            }
            ending(false);
            return;
        case 6:
            if (TaskNo == 0) {
                Show(Target(), false);
                Show(C(1), true);
            }
            ending(false);
            return;
        case 7:
            if (TaskNo == 0) {
                Show(Target(), false);
                Retag(C(1), kInteractables);
            } else if (TaskNo == 1) {
                if (ph::GameObject* slide = C(1, 0)) ph::Tween::MoveLocalAxis(*slide, 2, 0.446f, 1.0f);
                Retag(C(1, 0, 0), kInteractables);
            } else if (TaskNo == 2) {
                Show(Target(), false);
                Show(C(2), true);
            }
            ending(false);
            return;
        default: return;
    }
}

// --- delayed calls ----------------------------------------------------------------------------

void CollectableObjects::OffTeacher() {
    GameLevels* level = GamePlayHandler::CurrentLevel("CollectableObjects.OffTeacher");
    if (!level || level->Teacher.empty()) {
        ph::Log::Warning("OffTeacher: the level has no teacher to hide");
        return;
    }
    if (ph::GameObject* t = level->Teacher[0].Get()) t->SetActive(false);
}

void CollectableObjects::OffTimeLine() {
    Show(C(2), false);
    Show(C(3), false);
    Show(C(4), false);
}

void CollectableObjects::LevelComplt() {
    if (UIManager* ui = UIManager::instance.Live("UIManager.ActiveLevelCompleteCutCam")) ui->ActiveLevelCompleteCutCam();
}
