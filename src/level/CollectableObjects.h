// CollectableObjects.h -- the player's hands: the aiming ray and the tool buttons, whose presses
// run the level's reaction rows (Pranks.h).
#pragma once

#include "level/LevelTools.h"
#include "platform/face/Game.h"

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
    void HideHand();
    void ShowPlier(bool on);
    // Whether `tool` finishes the current task; one line naming `what` when it does not.
    bool InTurn(Tool tool, const char* what);
    // Whether the hand's target is still usable (active and tagged for the hand).
    bool HoldsUsable();
};
