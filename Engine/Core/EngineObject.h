#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace Engine {

// Base of everything a Handle<T> can point at: scene objects, components,
// transforms and assets. Each instance owns one slot of the process-wide slot
// map; a handle is (slot index, generation) and reads as absent once the
// object is gone.
class EngineObject {
public:
    EngineObject();
    virtual ~EngineObject();
    EngineObject(const EngineObject&) = delete;
    EngineObject& operator=(const EngineObject&) = delete;

    const std::string& Name() const { return _name; }
    void SetName(std::string name) { _name = std::move(name); }

    std::uint32_t SlotIndex() const { return _slotIndex; }
    std::uint32_t SlotGeneration() const { return _slotGeneration; }

    // Resolves a slot to its live object, or nullptr.
    static EngineObject* Resolve(std::uint32_t index, std::uint32_t generation) {
        const SlotMap& map = Map();
        if (index >= map.Slots.size()) return nullptr;
        const Slot& slot = map.Slots[index];
        return slot.Generation == generation ? slot.Object : nullptr;
    }

private:
    struct Slot {
        EngineObject* Object = nullptr;
        std::uint32_t Generation = 1;
    };
    struct SlotMap {
        std::vector<Slot> Slots;
        std::vector<std::uint32_t> Free;
    };
    // Process-wide; an inline variable, so reads need no initialisation guard.
    static inline SlotMap s_slots;
    static SlotMap& Map() { return s_slots; }

    std::string _name;
    std::uint32_t _slotIndex = 0;
    std::uint32_t _slotGeneration = 0;
};

}  // namespace Engine
