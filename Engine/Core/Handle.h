#pragma once
#include <cstdint>
#include <string>
#include <type_traits>

#include "Engine/Core/EngineObject.h"
#include "Engine/Core/MissingObjectError.h"

namespace Engine {

// Weak reference to an EngineObject (or subclass). Reads as absent once the
// target is destroyed; `->` on an absent target throws MissingObjectError.
template <class T>
class Handle {
public:
    Handle() = default;
    Handle(std::nullptr_t) {}
    Handle(T* target) {  // NOLINT: implicit by design
        if (target) {
            _index = static_cast<const EngineObject*>(target)->SlotIndex();
            _generation = static_cast<const EngineObject*>(target)->SlotGeneration();
        }
    }
    template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*>>>
    Handle(const Handle<U>& other) : Handle(static_cast<T*>(other.Get())) {}

    T* Get() const {
        if (_generation == 0) return nullptr;
        EngineObject* obj = EngineObject::Resolve(_index, _generation);
        if constexpr (std::is_same_v<std::remove_const_t<T>, EngineObject>) {
            return obj;
        } else {
            // A slot only resolves with the generation this handle was made
            // from, so the object is the T the handle was made from.
            return static_cast<T*>(obj);
        }
    }
    T* operator->() const {
        T* p = Get();
        if (!p) throw MissingObjectError("The object behind this handle has been destroyed or was never set.");
        return p;
    }
    T& operator*() const { return *operator->(); }
    explicit operator bool() const { return Get() != nullptr; }
    bool IsAlive() const { return Get() != nullptr; }
    // True when this handle was never given a target (as opposed to a target that died).
    bool IsUnset() const { return _generation == 0; }
    void Reset() { _index = 0; _generation = 0; }

    bool operator==(const Handle& o) const { return _index == o._index && _generation == o._generation; }
    bool operator==(const T* p) const { return Get() == p; }

    std::uint32_t Index() const { return _index; }
    std::uint32_t Generation() const { return _generation; }

private:
    std::uint32_t _index = 0;
    std::uint32_t _generation = 0;
};

// Checked downcast of a handle.
template <class To, class From>
Handle<To> HandleCast(const Handle<From>& h) {
    return Handle<To>(dynamic_cast<To*>(h.Get()));
}

}  // namespace Engine
