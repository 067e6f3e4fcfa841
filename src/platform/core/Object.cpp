// Object.cpp -- the slot table behind weak handles.
#include "platform/core/Object.h"

#include <cstdlib>
#include <mutex>
#include <vector>

namespace ph {
namespace {

// Slots live in fixed chunks that never move, so liveness checks can read them without a lock
// while other threads take new slots.
constexpr uint32_t kChunkBits = 12;
constexpr uint32_t kChunkSize = 1u << kChunkBits;
constexpr uint32_t kMaxChunks = 4096;  // 16 M slots

struct Slot {
    std::atomic<uint32_t> generation{1};
    std::atomic<bool> live{false};
};

struct SlotTable {
    std::mutex mutex;
    std::atomic<Slot*> chunks[kMaxChunks] = {};
    uint32_t used = 0;
    std::vector<uint32_t> freeSlots;
    std::atomic<uint64_t> liveCount{0};

    Slot& At(uint32_t index) {
        return chunks[index >> kChunkBits].load(
            std::memory_order_acquire)[index & (kChunkSize - 1)];
    }
};

SlotTable& Table() {
    static SlotTable* table = new SlotTable;  // never destroyed: objects may outlive statics
    return *table;
}

}  // namespace

Object::Object() {
    SlotTable& t = Table();
    std::lock_guard lock(t.mutex);
    uint32_t index;
    if (!t.freeSlots.empty()) {
        index = t.freeSlots.back();
        t.freeSlots.pop_back();
    } else {
        index = t.used++;
        uint32_t chunk = index >> kChunkBits;
        if (chunk >= kMaxChunks) std::abort();  // 16 M live objects: a leak, not a game
        if (!t.chunks[chunk].load(std::memory_order_relaxed))
            t.chunks[chunk].store(new Slot[kChunkSize], std::memory_order_release);
    }
    Slot& s = t.At(index);
    m_slot = index;
    m_generation = s.generation.load(std::memory_order_relaxed);
    s.live.store(true, std::memory_order_release);
    t.liveCount.fetch_add(1, std::memory_order_relaxed);
}

Object::~Object() {
    SlotTable& t = Table();
    Slot& s = t.At(m_slot);
    s.live.store(false, std::memory_order_release);
    s.generation.fetch_add(1, std::memory_order_acq_rel);
    t.liveCount.fetch_sub(1, std::memory_order_relaxed);
    std::lock_guard lock(t.mutex);
    t.freeSlots.push_back(m_slot);
}

bool Object::IsLive(uint32_t slot, uint32_t generation) {
    Slot& s = Table().At(slot);
    return s.live.load(std::memory_order_acquire) &&
           s.generation.load(std::memory_order_acquire) == generation;
}

uint64_t Object::LiveCount() {
    return Table().liveCount.load(std::memory_order_relaxed);
}

}  // namespace ph
