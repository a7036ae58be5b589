#pragma once
#include <vector>

#include "Engine/Core/Component.h"
#include "Engine/Core/Handle.h"
#include "Engine/Core/Routine.h"
#include "Scripts/CarSystem/CarStatsSo.h"
#include "Scripts/CustomRefValues/StatHolderListRef.h"
#include "Scripts/PhysicsMergeSystem/StatHolder.h"
#include "Vostrel/Scripts/ReferenceValue/Float01Ref.h"

namespace UI {

// Keeps the power bars' three 0..1 values: the car's top speed, weight and
// acceleration over their full-scale values (CarData.MaxValues), recomputed
// from the saved slot records whenever a car slot changes.
//
// At the end of its first frame it subscribes to every slot of Holders and
// computes once; when disabled it lets go of those slots for good (enabling
// it again does not follow the slots again). Missing pieces are logged once,
// at that first frame, and skipped: without CarData nothing is written,
// without a slot list nothing is followed, a missing ratio is not written.
class CarPowerUI : public Engine::Component {
public:
    static constexpr const char* NO_CAR_DATA_ERROR = "CarPowerUI has no car stats; the power bars are not written";
    static constexpr const char* NO_HOLDERS_ERROR = "CarPowerUI has no car slot list; the power bars do not follow the slots";
    static constexpr const char* NO_RATIO_ERROR = "CarPowerUI is missing a power value; that bar is not written: ";

    Engine::Handle<CarSystem::CarStatsSo> CarData;
    Engine::Handle<CustomRefValue::StatHolderListRef> Holders;
    Engine::Handle<Vostrel::Scripts::ReferenceValue::Float01Ref> SpeedRatio;
    Engine::Handle<Vostrel::Scripts::ReferenceValue::Float01Ref> WeightRatio;
    Engine::Handle<Vostrel::Scripts::ReferenceValue::Float01Ref> AccelerationRatio;

    // Recomputes the stats from the save store and writes the three ratios
    // (speed, weight, acceleration, in that order; each write notifies).
    void CalculatePower();

    // value / max within 0..1; 0 when max is 0 (or the quotient is not a number).
    static float Ratio(float value, float max);

protected:
    void OnFirstFrame() override;
    void OnDisable() override;

private:
    Engine::Routine FollowSlotsAtEndOfFrame();
    void FollowSlots();

    // The slots it subscribed to, let go of when disabled.
    std::vector<Engine::Handle<PhysicsMergeSystem::StatHolder>> _followed;
};

}  // namespace UI
