// Object.h -- base of everything a weak handle can point at, and the table that tells live from
// dead.
#pragma once

#include <atomic>
#include <cstdint>

namespace ph {

// Every scene object and component derives from Object. Construction takes a slot in a global
// table; destruction bumps the slot's generation, so every Ref to the object reads as "no live
// instance" from then on. Slots are taken under a lock (loader threads construct objects);
// liveness checks are lock-free.
class Object {
public:
    Object();
    virtual ~Object();
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    uint32_t HandleSlot() const { return m_slot; }
    uint32_t HandleGeneration() const { return m_generation; }

    // True while the object behind (slot, generation) has not been destroyed.
    static bool IsLive(uint32_t slot, uint32_t generation);
    // Number of live objects (for diagnostics and leak checks).
    static uint64_t LiveCount();

private:
    uint32_t m_slot;
    uint32_t m_generation;
};

}  // namespace ph
