#include "Engine/Core/EngineObject.h"

#include <vector>

namespace Engine {
namespace {

struct Slot {
    EngineObject* Object = nullptr;
    std::uint32_t Generation = 1;
};

struct SlotMap {
    std::vector<Slot> Slots;
    std::vector<std::uint32_t> Free;
};

SlotMap& Map() {
    static SlotMap map;
    return map;
}

}  // namespace

EngineObject::EngineObject() {
    SlotMap& map = Map();
    if (!map.Free.empty()) {
        _slotIndex = map.Free.back();
        map.Free.pop_back();
    } else {
        _slotIndex = static_cast<std::uint32_t>(map.Slots.size());
        map.Slots.push_back({});
    }
    Slot& slot = map.Slots[_slotIndex];
    slot.Object = this;
    _slotGeneration = slot.Generation;
}

EngineObject::~EngineObject() {
    SlotMap& map = Map();
    Slot& slot = map.Slots[_slotIndex];
    slot.Object = nullptr;
    ++slot.Generation;
    if (slot.Generation == 0) slot.Generation = 1;  // 0 is never a live generation
    map.Free.push_back(_slotIndex);
}

EngineObject* EngineObject::Resolve(std::uint32_t index, std::uint32_t generation) {
    SlotMap& map = Map();
    if (index >= map.Slots.size()) return nullptr;
    const Slot& slot = map.Slots[index];
    return slot.Generation == generation ? slot.Object : nullptr;
}

}  // namespace Engine
