/*
 * Computes the car's stats by adding what the three slotted parts give to the base stats.
 * InitializeStats drives it: it loads and publishes the levels, looks up a part for each, and
 * passes the parts to the three calculations. The arrays here all use the order body, wheel,
 * engine, so a change of order has to be made in each of them.
 */
#include "Scripts/CarSystem/CarStatsSo.h"

#include "Engine/Core/Application.h"
#include "Engine/Core/SubscriberFailure.h"
#include "Engine/Save/SaveStore.h"
#include "Scripts/PhysicsMergeSystem/MergableObjectSaveData.h"

namespace CarSystem {
namespace {

using PhysicsMergeSystem::MergableObjectCategory;
using PhysicsMergeSystem::MergableObjectData;
using PhysicsMergeSystem::MergableObjectSaveData;
using Vostrel::Scripts::ReferenceValue::IntRef;

// The greater of the two; a sum that is not a number gives the floor.
float AtLeast(float value, float floor) { return value > floor ? value : floor; }

}  // namespace

void CarStatsSo::LoadStatValues() {
    // Serves all three slots although its category is Body, because only the level of the loaded
    // record is used.
    const MergableObjectSaveData defaultRecord(0, MergableObjectCategory::Body);
    const char* names[3] = {BODY_STAT_NAME, WHEEL_STAT_NAME, ENGINE_STAT_NAME};
    IntRef* targets[3] = {BodyLevel.Get(), WheelLevel.Get(), EngineLevel.Get()};
    for (int i = 0; i < 3; ++i) {
        const MergableObjectSaveData record = Engine::Saves().LoadRecord(GetSaveKey(names[i]), defaultRecord);
        _loadedLevels[i] = record.Level;
        // Every level is published and the stats are computed whatever an observer throws.
        if (IntRef* target = targets[i]) {
            const int level = record.Level;
            Engine::GuardWrite(this, [target, level] { target->SetValue(level); });
        }
    }
}

void CarStatsSo::InitializeStats() {
    LoadStatValues();
    const IntRef* levels[3] = {BodyLevel.Get(), WheelLevel.Get(), EngineLevel.Get()};
    const MergableObjectCategory categories[3] = {MergableObjectCategory::Body, MergableObjectCategory::Wheel,
                                                  MergableObjectCategory::Engine};
    const MergableObjectData* parts[3] = {nullptr, nullptr, nullptr};
    if (const auto* library = ObjectLibrary.Get()) {
        for (int i = 0; i < 3; ++i) {
            // Read back after publishing, so if an observer changed the level meanwhile, the stats
            // follow the changed one.
            const int level = levels[i] ? levels[i]->Value() : _loadedLevels[i];
            parts[i] = library->GetObjectData(level, categories[i]);
        }
    }
    // Weight comes first because the top speed is reduced by it.
    const float weight = CalculateWeight(parts[0], parts[1], parts[2]);
    const float topSpeed = CalculateTopSpeed(parts[0], parts[1], parts[2], weight);
    const float acceleration = CalculateSpeedIncrease(parts[0], parts[1], parts[2]);
    // Stored only at the end, so an observer notified during loading still sees the former stats.
    _value = CarStat(topSpeed, weight, acceleration);
}

float CarStatsSo::CalculateWeight(const MergableObjectData* bodyObj, const MergableObjectData* wheelObj,
                                  const MergableObjectData* engineObj) const {
    float weight = BaseStats.Weight;
    for (const MergableObjectData* part : {bodyObj, wheelObj, engineObj}) {
        if (part) weight += part->Stat.Weight;
    }
    // The floor applies to the sum, not to each part: 100 + 20 - 150 gives -30 and so 0. This also
    // keeps a negative weight from raising the top speed.
    return AtLeast(weight, 0.0f);
}

float CarStatsSo::CalculateTopSpeed(const MergableObjectData* bodyObj, const MergableObjectData* wheelObj,
                                    const MergableObjectData* engineObj, float weight) const {
    float speed = BaseStats.TopSpeed;
    for (const MergableObjectData* part : {bodyObj, wheelObj, engineObj}) {
        if (part) speed += part->Stat.TopSpeed;
    }
    // With a summed speed of 60 and a factor of 0.1, weight 200 leaves 40; weight 500 leaves 10,
    // which a MinCarSpeed of 15 lifts to 15.
    speed -= SpeedByWeightFactor * weight;
    return AtLeast(speed, MinCarSpeed);
}

float CarStatsSo::CalculateSpeedIncrease(const MergableObjectData* bodyObj, const MergableObjectData* wheelObj,
                                         const MergableObjectData* engineObj) const {
    float acceleration = BaseStats.SpeedIncreaseAcceleration;
    for (const MergableObjectData* part : {bodyObj, wheelObj, engineObj}) {
        if (part) acceleration += part->Stat.SpeedIncreaseAcceleration;
    }
    // Keeps the acceleration above zero even when parts subtract more than the base has.
    return AtLeast(acceleration, 0.01f);
}

}  // namespace CarSystem
