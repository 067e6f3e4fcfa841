// CollectableObjects.h -- the player's hands: the aiming ray, the tool buttons and their reactions.
#pragma once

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

    static void Describe(ph::TypeBuilder<CollectableObjects>& t);
};
