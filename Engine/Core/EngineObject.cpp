/*
 * Hands each object a slot in the shared map on construction and frees it on destruction, bumping
 * the generation so that older handles to that slot stop resolving.
 */
#include "Engine/Core/EngineObject.h"

#include <vector>

namespace Engine {

EngineObject::EngineObject() {
    SlotMap& map = Map();
    if (!map.Free.empty()) {
        _slotIndex = map.Free.back();
        map.Free.pop_back();
    } else {
        _slotIndex = static_cast<std::uint32_t>(map.Slots.size());
        map.Slots.push_back({});
    }
    // A fresh slot has generation 1; after one destruction it carries 2, so a handle made with 1
    // reads as absent.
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


}  // namespace Engine
