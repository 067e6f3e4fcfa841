// Ref.h -- weak handles between scene objects and components that never dangle.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeinfo>

#include "platform/core/Object.h"

namespace ph {

// Logs the one line written when code reaches through a handle that holds no live instance.
// The type is named without its namespace ("GameManager").
void LogNoLiveInstance(const std::type_info& type, std::string_view what);
// Readable name of a C++ type without namespaces ("GameManager", "Button").
std::string ShortTypeName(const std::type_info& type);

// A weak handle to an Object (a scene object, a component). Reads as empty once the object is
// destroyed, also when its scene is unloaded. Copying is free; Get() costs one table lookup.
template <class T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* object) { Set(object); }
    template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*>>>
    Ref(const Ref<U>& other) {
        Set(other.Get());
    }

    Ref& operator=(T* object) {
        Set(object);
        return *this;
    }

    // The live object, or nullptr when none is held or it has been destroyed.
    T* Get() const {
        if (!m_ptr) return nullptr;
        return Object::IsLive(m_slot, m_generation) ? m_ptr : nullptr;
    }
    // Same as Get(), but logs one line naming `what` (the operation that was skipped) when
    // there is no live instance. Use at every place the game "assumes the target is live".
    T* Live(std::string_view what) const {
        T* p = Get();
        if (!p) LogNoLiveInstance(typeid(T), what);
        return p;
    }

    explicit operator bool() const { return Get() != nullptr; }
    bool operator==(const Ref& other) const { return Get() == other.Get(); }
    bool operator==(const T* other) const { return Get() == other; }

    // Raw pointer as stored, live or not; only for identity comparisons and diagnostics.
    T* Unchecked() const { return m_ptr; }

private:
    void Set(T* object) {
        m_ptr = object;
        const Object* base = object;
        m_slot = base ? base->HandleSlot() : 0;
        m_generation = base ? base->HandleGeneration() : 0;
    }

    T* m_ptr = nullptr;  // never dereferenced unless the slot says the object is live
    uint32_t m_slot = 0;
    uint32_t m_generation = 0;
};

}  // namespace ph
