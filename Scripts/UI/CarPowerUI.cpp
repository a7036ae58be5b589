/*
 * Turns the car's stats into three 0 to 1 ratios and publishes them through shared values. After
 * the first frame it listens to each slot in the holder list, and every slot change recomputes all
 * three. The slots it joined are remembered so that disabling can leave exactly those.
 */
#include "Scripts/UI/CarPowerUI.h"

#include "Engine/Core/Log.h"

namespace UI {

using PhysicsMergeSystem::StatHolder;
using Vostrel::Scripts::ReferenceValue::Float01Ref;

// 150 of 200 gives 0.75 and 250 of 200 is capped at 1. A zero maximum gives 0 instead of a
// division by zero.
float CarPowerUI::Ratio(float value, float max) {
    if (max == 0.0f) return 0.0f;
    const float q = value / max;
    // Written as a negated test so that NaN, which fails every comparison, also ends as 0.
    if (!(q > 0.0f)) return 0.0f;
    return q > 1.0f ? 1.0f : q;
}

void CarPowerUI::OnFirstFrame() { StartRoutine(FollowSlotsAtEndOfFrame()); }

Engine::Routine CarPowerUI::FollowSlotsAtEndOfFrame() {
    co_await Engine::WaitForEndOfFrame{};
    // Disabled in the meantime: it lets go of the slots before it ever followed them.
    if (IsActiveAndEnabled()) FollowSlots();
}

void CarPowerUI::FollowSlots() {
    if (!CarData.Get()) Engine::Log::Error(NO_CAR_DATA_ERROR, this);
    const struct {
        const Engine::Handle<Float01Ref>& Ref;
        const char* Name;
    } ratios[] = {{SpeedRatio, "SpeedRatio"}, {WeightRatio, "WeightRatio"}, {AccelerationRatio, "AccelerationRatio"}};
    for (const auto& r : ratios) {
        if (!r.Ref.Get()) Engine::Log::Error(std::string(NO_RATIO_ERROR) + r.Name, this);
    }

    CustomRefValue::StatHolderListRef* holders = Holders.Get();
    if (!holders || !holders->Value()) {
        Engine::Log::Error(NO_HOLDERS_ERROR, this);
    } else {
        for (const auto& h : *holders->Value()) {
            StatHolder* slot = h.Get();
            if (!slot) continue;
            slot->OnObjectChanged.Add(this, &CarPowerUI::CalculatePower);
            _followed.emplace_back(slot);
        }
    }
    // Runs even without a holder list, so the ratios are still set once.
    CalculatePower();
}

void CarPowerUI::OnDisable() {
    for (const auto& h : _followed) {
        if (StatHolder* slot = h.Get()) slot->OnObjectChanged.Remove(this, &CarPowerUI::CalculatePower);
    }
    // Emptied so that a second disable has nothing left to remove.
    _followed.clear();
}

void CarPowerUI::CalculatePower() {
    CarSystem::CarStatsSo* car = CarData.Get();
    if (!car) return;
    // Called before the values are read, so the ratios follow from its result.
    car->InitializeStats();
    const CarSystem::CarStat& value = car->Value();
    const CarSystem::CarStat& max = car->MaxValues;
    if (Float01Ref* r = SpeedRatio.Get()) r->SetValue(Ratio(value.TopSpeed, max.TopSpeed));
    if (Float01Ref* r = WeightRatio.Get()) r->SetValue(Ratio(value.Weight, max.Weight));
    if (Float01Ref* r = AccelerationRatio.Get()) {
        r->SetValue(Ratio(value.SpeedIncreaseAcceleration, max.SpeedIncreaseAcceleration));
    }
}

}  // namespace UI
