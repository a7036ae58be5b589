#pragma once
#include "Engine/Core/Component.h"
#include "Engine/Core/Handle.h"
#include "Engine/Math/Vector3.h"
#include "Engine/Physics/BoxCollider.h"

namespace PhysicsMergeSystem {

// The table area on which parts lie.
class MergeTable : public Engine::Component {
public:
    static constexpr const char* NO_AREA_ERROR = "MergeTable has no area collider";

    // The volume of the table.
    Engine::Handle<Engine::BoxCollider> AreaCollider;

    // True when the position lies inside or on the world-space axis-aligned
    // bounds of AreaCollider (a rotated box is tested by its enclosing bounds).
    bool IsInTable(Engine::Vector3 position) const;
    // The point of AreaCollider closest to the point (the point itself when inside).
    Engine::Vector3 GetClosestPoint(Engine::Vector3 point) const;
};

}  // namespace PhysicsMergeSystem
