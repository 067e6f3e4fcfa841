// PairTracker.h -- the id pairs now overlapping or touching, and the events their changes raise.
#pragma once

#include <compare>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

#include "platform/physics/PhysicsEvent.h"

namespace ph {

// An unordered pair of ids, stored with lo < hi.
struct IdPair {
    uint64_t lo = 0;
    uint64_t hi = 0;

    static IdPair Of(uint64_t a, uint64_t b) { return a < b ? IdPair{a, b} : IdPair{b, a}; }
    bool Involves(uint64_t id) const { return lo == id || hi == id; }
    friend auto operator<=>(const IdPair&, const IdPair&) = default;
};

// Remembers which pairs are in contact and appends an enter event for each pair that starts and
// an exit event (if the tracker has an exit kind) for each pair that ends. Keeps its buffers
// between calls, so steady use allocates nothing.
class PairTracker {
public:
    PairTracker(PhysicsEvent::Kind enterKind, std::optional<PhysicsEvent::Kind> exitKind);

    // Makes `current` (any order, duplicates allowed) the whole set. Afterwards `current` holds
    // leftover pairs and serves only as a buffer to refill.
    void Replace(std::vector<IdPair>& current, std::vector<PhysicsEvent>& events);
    // Makes `current` the set of pairs involving id, leaving other pairs alone. Every pair in
    // `current` must involve id. `current` is sorted in place.
    void ReplaceFor(uint64_t id, std::vector<IdPair>& current, std::vector<PhysicsEvent>& events);
    // Ends every pair involving id.
    void DropAll(uint64_t id, std::vector<PhysicsEvent>& events);

    bool Contains(IdPair pair) const;
    size_t Size() const { return m_pairs.size(); }

private:
    void Emit(PhysicsEvent::Kind kind, IdPair pair, std::vector<PhysicsEvent>& events) const;
    void EmitExit(IdPair pair, std::vector<PhysicsEvent>& events) const;

    PhysicsEvent::Kind m_enterKind;
    std::optional<PhysicsEvent::Kind> m_exitKind;
    std::vector<IdPair> m_pairs;  // sorted, unique
    std::vector<IdPair> m_scratch;
};

}  // namespace ph
