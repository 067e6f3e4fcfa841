// PairTracker.cpp -- diffing of sorted id-pair sets into enter and exit events.
#include "platform/physics/PairTracker.h"

#include <algorithm>

namespace ph {

namespace {

// Keeps the current pairs as a sorted set and compares it with each new set, appending enter and
// exit events to the caller's list. Both updates sort and deduplicate their input first, because
// the set differences and binary searches need ordered ranges. They share one scratch buffer and
// leave it empty.
void SortUnique(std::vector<IdPair>& pairs) {
    std::sort(pairs.begin(), pairs.end());
    pairs.erase(std::unique(pairs.begin(), pairs.end()), pairs.end());
}

}  // namespace

PairTracker::PairTracker(PhysicsEvent::Kind enterKind, std::optional<PhysicsEvent::Kind> exitKind)
    : m_enterKind(enterKind), m_exitKind(exitKind) {}

void PairTracker::Emit(PhysicsEvent::Kind kind, IdPair pair,
                       std::vector<PhysicsEvent>& events) const {
    events.push_back(PhysicsEvent{kind, pair.lo, pair.hi});
}

void PairTracker::EmitExit(IdPair pair, std::vector<PhysicsEvent>& events) const {
    // Without an exit kind, an ended pair leaves the set silently.
    if (m_exitKind) {
        Emit(*m_exitKind, pair, events);
    }
}

void PairTracker::Replace(std::vector<IdPair>& current, std::vector<PhysicsEvent>& events) {
    SortUnique(current);
    // Exits first, then enters, each in pair order: a fixed order keeps runs reproducible.
    std::set_difference(m_pairs.begin(), m_pairs.end(), current.begin(), current.end(),
                        std::back_inserter(m_scratch));
    for (IdPair pair : m_scratch) {
        EmitExit(pair, events);
    }
    m_scratch.clear();
    std::set_difference(current.begin(), current.end(), m_pairs.begin(), m_pairs.end(),
                        std::back_inserter(m_scratch));
    for (IdPair pair : m_scratch) {
        Emit(m_enterKind, pair, events);
    }
    m_scratch.clear();
    // With (1,2) and (1,3) stored and (1,3) and (2,3) passed in, (1,2) exits, (2,3) enters, and
    // the caller gets the old set back as its buffer.
    m_pairs.swap(current);
}

void PairTracker::ReplaceFor(uint64_t id, std::vector<IdPair>& current,
                             std::vector<PhysicsEvent>& events) {
    SortUnique(current);
    m_scratch.clear();
    for (IdPair pair : m_pairs) {
        if (!pair.Involves(id)) {
            m_scratch.push_back(pair);
        } else if (!std::binary_search(current.begin(), current.end(), pair)) {
            EmitExit(pair, events);
        }
    }
    for (IdPair pair : current) {
        if (!std::binary_search(m_pairs.begin(), m_pairs.end(), pair)) {
            Emit(m_enterKind, pair, events);
        }
        // Continuing pairs are added here too, since the loop above kept only pairs without id.
        m_scratch.push_back(pair);
    }
    // The two sorted runs can interleave: for id 2, a kept (1,3) comes before an appended (1,2).
    std::sort(m_scratch.begin(), m_scratch.end());
    m_pairs.swap(m_scratch);
    m_scratch.clear();
}

void PairTracker::DropAll(uint64_t id, std::vector<PhysicsEvent>& events) {
    // Compacts in place and preserves order, so no new sort is needed.
    auto kept = m_pairs.begin();
    for (auto it = m_pairs.begin(); it != m_pairs.end(); ++it) {
        if (it->Involves(id)) {
            EmitExit(*it, events);
        } else {
            *kept++ = *it;
        }
    }
    m_pairs.erase(kept, m_pairs.end());
}

bool PairTracker::Contains(IdPair pair) const {
    return std::binary_search(m_pairs.begin(), m_pairs.end(), pair);
}

}  // namespace ph
