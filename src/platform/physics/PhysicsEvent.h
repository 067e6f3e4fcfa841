// PhysicsEvent.h -- one trigger or contact event queued by the physics world for the caller.
#pragma once

#include <cstdint>

namespace ph {

// A change in how two ids touch. The ids are ordered (a < b); the caller dispatches the event to
// both sides, each seeing the other id.
struct PhysicsEvent {
    enum class Kind : uint8_t {
        TriggerEnter,  // a trigger pair started overlapping
        TriggerExit,   // a trigger pair stopped overlapping, or a side was disabled or removed
        ContactBegin,  // a solid pair started touching
    };
    Kind kind = Kind::TriggerEnter;
    uint64_t a = 0;
    uint64_t b = 0;

    friend bool operator==(const PhysicsEvent&, const PhysicsEvent&) = default;
};

// Name of an event kind, for logs and test output.
const char* PhysicsEventKindName(PhysicsEvent::Kind kind);

}  // namespace ph
