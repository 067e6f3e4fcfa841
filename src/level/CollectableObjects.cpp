// CollectableObjects.cpp -- aiming and the tool actions; what a press does in each level is a
// reaction row (PranksMode*.cpp), run by PrankRunner.
#include "level/CollectableObjects.h"

#include "level/GamePlayHandler.h"
#include "level/LevelTools.h"
#include "level/Marker_PropHandler.h"
#include "level/PrankRunner.h"
#include "level/Subtitles.h"
#include "level/UIManager.h"
#include "platform/face/Game.h"
#include "services/SoundManager.h"
#include "shell/GameManager.h"

namespace {

// Casts a ray from the camera each tick; what it hits decides the crosshair, the tool buttons on
// screen and the prop kept in `PickableObject`. Start ties the buttons to the tool actions, and a
// press first asks LevelTools whether the tool is due, then hands its trigger to PrankRunner. The
// kept prop outlasts the aim, so the hand action checks it again before using it. Tags serve as
// state: a prop or door set to Untagged no longer gets a reaction from the aiming.
constexpr const char* kCollectable = "Collectable";
constexpr const char* kInteractables = "Interactables";
constexpr const char* kDoors = "Doors";
constexpr const char* kUntagged = "Untagged";

// The crosshair differs by shape as well as colour: open arms at rest, a ring with a dot (larger,
// red) on a prop the hand can use.
struct AimLook {
    const char* sprite;
    ph::Color colour;
    float size;  // reference pixels
};
const AimLook kAimResting{"ui/crosshair.png", ph::Color::White(), 34};
const AimLook kAimOnTarget{"ui/crosshair_target.png", ph::Color::Red(), 46};

void ShowAim(ph::Image* crosshair, const AimLook& look) {
    if (!crosshair) return;
    crosshair->color = look.colour;
    // Aim calls this each tick, so the sprite is assigned only when the look really changes.
    if (crosshair->sprite != look.sprite) crosshair->sprite = look.sprite;
    if (auto* rect = crosshair->gameObject()->GetComponent<ph::RectTransform>())
        rect->sizeDelta = ph::Vec2(look.size);
}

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
    // The first live instance keeps the place; a second one does not take it over.
    if (!instance.Get()) instance = this;
}

void CollectableObjects::Start() {
    // Despite their names, these four calls press nothing: they add listeners. Each further call
    // would add another one, and a single press would then run the action more than once.
    PlaySongsBtnClick();
    HandBtnClick();
    PlierBtnClick();
    CallBtnClick();
    chk = FirstTaskDone = SecondTaskDone = false;
    // When no level is found, `PropContainer` keeps the value it already had.
    if (GameLevels* level = GamePlayHandler::CurrentLevel("CollectableObjects start"))
        PropContainer = level->PropContainer;
    TaskNo = 0;
}

// --- registration -----------------------------------------------------------------------------

void CollectableObjects::PlaySongsBtnClick() {
    if (UIManager* ui = UIManager::instance.Live("UIManager.PlaySongsBtn"))
        if (ph::Button* b = ui->PlaySongsBtn.Live("UIManager.PlaySongsBtn"))
            b->onClick.AddListener([this] { SongsAction(); });
    PlayClick();
}

void CollectableObjects::HandBtnClick() {
    if (UIManager* ui = UIManager::instance.Live("UIManager.HandBtn"))
        if (ph::Button* b = ui->HandBtn.Live("UIManager.HandBtn"))
            b->onClick.AddListener([this] { HandAction(); });
}

void CollectableObjects::PlierBtnClick() {
    if (UIManager* ui = UIManager::instance.Live("UIManager.PlierBtn"))
        if (ph::Button* b = ui->PlierBtn.Live("UIManager.PlierBtn"))
            b->onClick.AddListener([this] { PlierAction(); });
}

void CollectableObjects::CallBtnClick() {
    if (UIManager* ui = UIManager::instance.Live("UIManager.CallBtn"))
        if (ph::Button* b = ui->CallBtn.Live("UIManager.CallBtn"))
            b->onClick.AddListener([this] { CallAction(); });
    PlayClick();
}

// --- helpers ----------------------------------------------------------------------------------

void CollectableObjects::HideHand() {
    if (UIManager* ui = UIManager::instance.Get()) SetButton(ui->HandBtn, false);
}

void CollectableObjects::ShowPlier(bool on) {
    // Only showing depends on the task; hiding goes through at any time.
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
    // The tag test is what retires a prop: once it is set to Untagged it fails here, even while it
    // is still visible. A prop under a hidden parent fails too, since the whole hierarchy has to
    // be active.
    return t && t->activeInHierarchy() && (t->tag == kCollectable || t->tag == kInteractables);
}

// --- aiming -----------------------------------------------------------------------------------

void CollectableObjects::Update(float) {
    Aim();
}

void CollectableObjects::Aim() {
    ph::Camera* cam = ph::Camera::Main();
    if (!cam) return;
    ph::GameObject* eye = cam->gameObject();
    // The ray starts at the player's eyes, so the player's own controller is passed along to keep
    // it from being taken for the target.
    const ph::Collider* self = nullptr;
    if (GamePlayHandler* g = GamePlayHandler::instance.Get())
        if (ph::GameObject* p = g->Player.Get()) self = p->GetComponent<ph::CharacterController>();
    auto hit = ph::game::Raycast(eye->Position(), eye->Forward(), rayLength, true, self);
    ph::Image* crosshair = cross.Get();
    UIManager* ui = UIManager::instance.Get();
    // The prop aimed at glows gently (the renderer highlights one object and its parts).
    ph::MeshRenderer::SetHighlighted(nullptr);
    if (!hit) {
        // With nothing in range only the crosshair and the glow go back to rest. The buttons and
        // `PickableObject` stay as they were; it takes a hit on some other, unusable object to
        // hide the hand and the pliers.
        ShowAim(crosshair, kAimResting);
        return;
    }
    ph::GameObject* go = hit->gameObject;
    const std::string& tag = go->tag;
    if (tag == kCollectable || tag == kInteractables) {
        // The highlight was cleared just above, so it has to be set again on each tick of aiming
        // and ends as soon as the aim leaves the prop.
        ph::MeshRenderer::SetHighlighted(go);
        ph::Log::Info("chala");
        ShowAim(crosshair, kAimOnTarget);
        ph::Log::Info(go->name);
        if (ui && LevelTools::Due(Tool::Hand)) SetButton(ui->HandBtn, true);
        // Kept after the aim moves away, so a press on a button that is still showing acts on the
        // last prop aimed at.
        PickableObject = go;
        if (go->name == "DoorMate") {
            // Axis 2 is local z, counted from 0 for x. The mat slides aside by aiming alone, with
            // no press.
            ph::Tween::MoveLocalAxis(*go, 2, -16.177f, 1.0f);
            // Stops the next tick from starting the slide again. It also makes HoldsUsable false
            // for the mat, so a hand press does nothing with it although it is in
            // `PickableObject`.
            go->tag = kUntagged;
            HideHand();
        } else if (go->name == "box with wire (1)") {
            // Has to follow the general branch above, which may just have shown the hand: this
            // prop is worked with the pliers, and ShowPlier offers them only when they are due.
            HideHand();
            ShowPlier(true);
        }
    } else if (tag == kDoors) {
        ph::Log::Info("////collectableObject");
        // A door opens as soon as it is aimed at: `DoorAxis` is added to its rotation over one
        // second.
        auto* door = go->GetComponent<Marker_PropHandler>();
        if (door)
            ph::Tween::RotateLocalAdd(*go, door->DoorAxis, 1.0f);
        else
            ph::Log::Warning("door " + go->Path() + " has no Marker_PropHandler; it stays shut");
        // Without this, each tick of aiming would add another turn. A door without a handler is
        // untagged as well, so its warning is logged once and not on each tick.
        go->tag = kUntagged;
    } else {
        ph::Log::Info("No");
        ShowAim(crosshair, kAimResting);
        HideHand();
        ShowPlier(false);
    }
}

// --- tool actions -----------------------------------------------------------------------------

void CollectableObjects::SongsAction() {
    // Out of turn nothing happens at all, not even the subtitle.
    if (!InTurn(Tool::Songs, "songs")) return;
    Subtitles::Raise("SongsClip");
    PrankRunner::React(Trigger::Songs, *this);
}

void CollectableObjects::CallAction() {
    if (!InTurn(Tool::Call, "call")) return;
    Subtitles::Raise("PhoneRingToneClip");
    PrankRunner::React(Trigger::Call, *this);
}

void CollectableObjects::PlierAction() {
    // A press out of turn also takes the button away; the click sounds in both cases.
    if (InTurn(Tool::Pliers, "pliers"))
        PrankRunner::React(Trigger::Pliers, *this);
    else
        ShowPlier(false);
    PlayClick();
}

void CollectableObjects::HandAction() {
    // A used prop (untagged or hidden) left in hand does nothing: the button can stay on screen
    // after some rows, and a press on it must not finish a task the chain has not reached.
    if (!InTurn(Tool::Hand, "hand")) {
        HideHand();
    } else if (!HoldsUsable()) {
        ph::Log::Info("hand: nothing usable in hand; nothing done");
    } else {
        // The row gets this whole component, and with it the prop in `PickableObject`.
        PrankRunner::React(Trigger::Hand, *this);
    }
    PlayClick();
}

// --- delayed calls ----------------------------------------------------------------------------

void CollectableObjects::OffTeacher() {
    GameLevels* level = GamePlayHandler::CurrentLevel("CollectableObjects.OffTeacher");
    if (!level || level->Teacher.empty()) {
        ph::Log::Warning("OffTeacher: the level has no teacher to hide");
        return;
    }
    // Hides only the first teacher and leaves the projection on the interface alone, unlike
    // GamePlayHandler::DisActivateTeacher, which covers the whole list and the projection.
    if (ph::GameObject* t = level->Teacher[0].Get()) t->SetActive(false);
}

void CollectableObjects::OffTimeLine() {
    ph::GameObject* props = PropContainer.Live("CollectableObjects.OffTimeLine (level props)");
    // Child indexes count from 0, so these are the third, fourth and fifth children of the level's
    // props; a missing one is passed over.
    for (size_t k : {2, 3, 4})
        if (ph::GameObject* c = props ? props->GetChild(k) : nullptr) c->SetActive(false);
}

void CollectableObjects::LevelComplt() {
    if (UIManager* ui = UIManager::instance.Live("UIManager.ActiveLevelCompleteCutCam"))
        ui->ActiveLevelCompleteCutCam();
}
