// Marker_PropHandler.h -- prank trigger zones (their reactions are rows for the zone object's
// name) and door data.
#pragma once

#include "platform/face/Game.h"

class Marker_PropHandler : public ph::Component {
public:
    ph::Ref<ph::GameObject> CmpltEffect;  // copied to the zone when a task zone fires
    ph::Vec3 DoorAxis{0};  // doors only: the opening turn, Euler degrees (local axes)

    void OnTriggerEnter(ph::Collider& other) override;
    void OnTriggerExit(ph::Collider& other) override;
    void OnCollisionEnter(ph::Collision& collision) override;

    void DicactiveEnv2();
    void LevelComplt();
    void LevelFail();

    static void Describe(ph::TypeBuilder<Marker_PropHandler>& t);

    // What the rows run: the completion effect copied to the zone; the entrance into the
    // mansion (fade to black, the player inside, fade back, the win a second later); the remote
    // panel opening and the songs button pulsing.
    void SpawnEffect();
    void PlayEntrance();
    void OpenRemotePanel();
};
