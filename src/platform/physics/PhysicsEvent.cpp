// PhysicsEvent.cpp -- names of physics event kinds.
#include "platform/physics/PhysicsEvent.h"

namespace ph {

const char* PhysicsEventKindName(PhysicsEvent::Kind kind) {
    switch (kind) {
        case PhysicsEvent::Kind::TriggerEnter: return "TriggerEnter";
        case PhysicsEvent::Kind::TriggerExit: return "TriggerExit";
        case PhysicsEvent::Kind::ContactBegin: return "ContactBegin";
    }
    return "Unknown";
}

}  // namespace ph
