#pragma once
#include "Engine/Core/Component.h"
#include "Engine/Core/Handle.h"
#include "Engine/Core/Template.h"
#include "Engine/Core/Transform.h"
#include "Engine/Math/Vector3.h"
#include "Scripts/CrashableObjects/Crashable.h"
#include "Vostrel/Scripts/ReferenceValue/TransformRef.h"

namespace ResourceGiver {

// A money giver, the child of a crashable gate or wall. When its crashable is
// hit it throws SpawnCount pooled copies of ResourceTemplate out of the spawn
// point (x and z of TargetSpawnXZPosition, y of ResourceSpawnTransformY), each
// with the impulse (r, ThrowDirection.y x ThrowForce, ThrowDirection.z x
// ThrowForce), r drawn per copy from -RandomHorizontalForce..RandomHorizontalForce;
// each copy shrinks away DeSpawnDelay real seconds later. Subscribed from
// creation until first disabled. A missing spawn point falls back to the
// giver's own position (with a warning); a giver whose parent has no
// crashable stays inert (with an error).
class ResourceGiverController : public Engine::Component {
public:
    static constexpr const char* NO_CRASHABLE_ERROR = "ResourceGiverController has no crashable on its parent";
    static constexpr const char* NO_TEMPLATE_ERROR = "ResourceGiverController has no resource template";
    static constexpr const char* NO_BODY_ERROR = "ResourceGiverController: the thrown resource has no body";
    static constexpr const char* NO_XZ_POINT_WARNING =
        "ResourceGiverController has no spawn point; the giver's own x and z are used";
    static constexpr const char* NO_Y_POINT_WARNING =
        "ResourceGiverController has no spawn height; the giver's own y is used";

    Engine::Handle<Engine::Template> ResourceTemplate;
    // Copies per hit.
    int SpawnCount = 0;
    // Real seconds each copy lives before it shrinks away.
    float DeSpawnDelay = 0.0f;
    // Its world y is the spawn height.
    Engine::Handle<Engine::Transform> ResourceSpawnTransformY;
    float ThrowForce = 5.0f;
    float RandomHorizontalForce = 1.0f;
    // Its x is replaced by the random sideways part.
    Engine::Vector3 ThrowDirection;
    // Its transform's world x and z are the spawn point.
    Engine::Handle<Vostrel::Scripts::ReferenceValue::TransformRef> TargetSpawnXZPosition;

    // Where the copies of the next throw appear.
    Engine::Vector3 SpawnPosition(bool warn = false) const;

protected:
    void OnCreate() override;
    void OnDisable() override;

private:
    void OnCrashableHit();

    Engine::Handle<CrashableObjects::Crashable> _crashable;
    bool _subscribed = false;
};

}  // namespace ResourceGiver
