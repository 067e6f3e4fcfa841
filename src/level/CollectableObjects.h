// CollectableObjects.h -- the player's hands: the aiming ray, the tool buttons and each level's
// scripted reactions to them.
#pragma once

#include "level/LevelTools.h"
#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/ui/Image.h"

class CollectableObjects : public ph::Component {
public:
    static inline ph::Ref<CollectableObjects> instance;

    float rayLength = 3.0f;  // metres
    ph::Ref<ph::Image> cross;
    bool FirstTaskDone = false;
    bool SecondTaskDone = false;
    bool chk = false;
    ph::Ref<ph::GameObject> PickableObject;
    ph::Ref<ph::GameObject> PropContainer;
    int32_t TaskNo = 0;

    void Awake() override;
    void Start() override;
    void Update(float dt) override;

    // Each registers its tool's action on the button (the songs and call ones also click once).
    void PlaySongsBtnClick();
    void HandBtnClick();
    void PlierBtnClick();
    void CallBtnClick();
    void OffTeacher();
    void OffTimeLine();
    void LevelComplt();

    static void Describe(ph::TypeBuilder<CollectableObjects>& t);

private:
    void Aim();
    void HandAction();
    void PlierAction();
    void CallAction();
    void SongsAction();
    void HandMode0(int level);
    void HandMode1(int level);
    void HandMode2(int level);

    // The prop at C[k] (C[k][j], C[k][j][i]), or nullptr with one log line.
    ph::GameObject* C(int k);
    ph::GameObject* C(int k, int j);
    ph::GameObject* C(int k, int j, int i);
    ph::GameObject* Target();  // PickableObject, or nullptr with one log line
    void Show(ph::GameObject* go, bool on);
    void Retag(ph::GameObject* go, const char* tag);
    void HideHand();
    void ShowPlier(bool on);
    void TaskDone();
    void HideTimer();
    // Whether `tool` finishes the current task; one line naming `what` when it does not.
    bool InTurn(Tool tool, const char* what);
    // Whether the hand's target is still usable (active and tagged for the hand).
    bool HoldsUsable();
};
