// CollectableObjects.cpp -- the player's hands.
#include "level/CollectableObjects.h"

void CollectableObjects::Describe(ph::TypeBuilder<CollectableObjects>& t) {
    t.Field("cross", &CollectableObjects::cross);
    t.Field("FirstTaskDone", &CollectableObjects::FirstTaskDone);
    t.Field("SecondTaskDone", &CollectableObjects::SecondTaskDone);
    t.Field("chk", &CollectableObjects::chk);
    t.Field("PickableObject", &CollectableObjects::PickableObject);
    t.Field("PropContainer", &CollectableObjects::PropContainer);
    t.Field("TaskNo", &CollectableObjects::TaskNo);
}

void CollectableObjects::Awake() {
    if (!instance.Get()) instance = this;
}
