// SlotPool.h -- storage behind generational render handles; render-module internal.
#pragma once

#include <cstdint>
#include <optional>
#include <utility>
#include <vector>

#include "platform/render/RenderHandles.h"

namespace ph {

// Values addressed by RenderHandle<Tag>. A removed slot's generation moves on, so old handles to
// it stop resolving; freed slots are reused.
template <class T, class Tag>
class SlotPool {
public:
    using Handle = RenderHandle<Tag>;

    Handle Add(T value) {
        std::uint32_t index;
        if (!m_free.empty()) {
            index = m_free.back();
            m_free.pop_back();
        } else {
            index = std::uint32_t(m_slots.size());
            m_slots.emplace_back();
        }
        Slot& s = m_slots[index];
        s.value = std::move(value);
        s.alive = true;
        if (++s.generation == 0) s.generation = 1;
        return {index, s.generation};
    }

    T* Get(Handle h) {
        if (h.index >= m_slots.size()) return nullptr;
        Slot& s = m_slots[h.index];
        return s.alive && s.generation == h.generation ? &*s.value : nullptr;
    }
    const T* Get(Handle h) const { return const_cast<SlotPool*>(this)->Get(h); }

    // Takes the value out; nullopt for a stale handle.
    std::optional<T> Remove(Handle h) {
        if (Get(h) == nullptr) return std::nullopt;
        Slot& s = m_slots[h.index];
        std::optional<T> out = std::move(s.value);
        s.value.reset();
        s.alive = false;
        m_free.push_back(h.index);
        return out;
    }

    template <class F>
    void ForEach(F&& f) {
        for (Slot& s : m_slots) {
            if (s.alive) f(*s.value);
        }
    }

private:
    struct Slot {
        std::optional<T> value;
        std::uint32_t generation = 0;
        bool alive = false;
    };
    std::vector<Slot> m_slots;
    std::vector<std::uint32_t> m_free;
};

}  // namespace ph
