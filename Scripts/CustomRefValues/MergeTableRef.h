#pragma once
#include "Engine/Core/Handle.h"
#include "Scripts/PhysicsMergeSystem/MergeTable.h"
#include "Vostrel/Scripts/ReferenceValue/RefValue.h"

namespace CustomRefValue {

// Holds the merge table (nothing at application start).
class MergeTableRef : public Vostrel::Scripts::ReferenceValue::RefValue {
public:
    MergeTableRef() = default;

    // The held table, or nullptr (none set, or destroyed).
    PhysicsMergeSystem::MergeTable* Value() const { return _value.Get(); }
    // Stores and notifies, also when unchanged.
    void SetValue(PhysicsMergeSystem::MergeTable* table);

private:
    Engine::Handle<PhysicsMergeSystem::MergeTable> _value;
};

}  // namespace CustomRefValue
