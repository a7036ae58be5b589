/*
 * Answers position questions about the table from its collider. Without one, both methods log an
 * error and fall back: no point is inside, and the closest point is the given point, unchanged.
 */
#include "Scripts/PhysicsMergeSystem/MergeTable.h"

#include "Engine/Core/Log.h"

namespace PhysicsMergeSystem {

bool MergeTable::IsInTable(Engine::Vector3 position) const {
    const Engine::BoxCollider* area = AreaCollider.Get();
    if (!area) {
        Engine::Log::Error(NO_AREA_ERROR, this);
        return false;
    }
    return area->Bounds().Contains(position);
}

Engine::Vector3 MergeTable::GetClosestPoint(Engine::Vector3 point) const {
    const Engine::BoxCollider* area = AreaCollider.Get();
    if (!area) {
        Engine::Log::Error(NO_AREA_ERROR, this);
        return point;
    }
    return area->ClosestPoint(point);
}

}  // namespace PhysicsMergeSystem
