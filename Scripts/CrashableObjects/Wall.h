#pragma once
#include "Engine/Core/Handle.h"
#include "Scripts/CrashableObjects/Crashable.h"
#include "Vostrel/Scripts/Utilities/FractureObject.h"

namespace CrashableObjects {

// A crashable wall: the crash bursts its fracture object, pushing the pieces
// away from the point below the wall at height 0 with the published car speed
// (of the last physics step, before this crash's loss) times FracturePower.
class Wall : public Crashable {
public:
    static constexpr float EXPLOSION_RADIUS = 10.0f;
    static constexpr const char* NO_FRACTURE_ERROR = "Wall has no fracture object";
    static constexpr const char* BAD_FORCE_ERROR = "Wall: an explosion force that is not a finite number counts as 0";

    Engine::Handle<Vostrel::Scripts::Utilities::FractureObject> FractureObjectRef;
    float FracturePower = 2.0f;

protected:
    void OnCrash() override;
};

}  // namespace CrashableObjects
