#pragma once
#include <string>

#include "Engine/Core/Asset.h"
#include "Engine/Core/Handle.h"
#include "Scripts/CarSystem/CarStat.h"
#include "Scripts/PhysicsMergeSystem/MergableObjectData.h"
#include "Scripts/PhysicsMergeSystem/MergableObjectLibrary.h"
#include "Vostrel/Scripts/ReferenceValue/IntRef.h"

namespace CarSystem {

// Turns the saved levels of the car's three slots into the car's stats. It
// reads the slot records from the save store ("Body_Level_", "Wheel_Level_",
// "Engine_Level_"), never the slots themselves, so the garage and the race
// get the same car; it computes only when asked. All arithmetic is single
// precision.
class CarStatsSo : public Engine::Asset {
public:
    static constexpr const char* BODY_STAT_NAME = "Body";
    static constexpr const char* WHEEL_STAT_NAME = "Wheel";
    static constexpr const char* ENGINE_STAT_NAME = "Engine";
    static constexpr const char* SAVE_KEY_SUFFIX = "_Level_";

    CarStat BaseStats;
    // Full-scale values of the power bars.
    CarStat MaxValues;
    // Top speed lost per unit of weight.
    float SpeedByWeightFactor = 0.1f;
    // Scale of the speed a crash takes.
    float CarDamageBalanceFactor = 30.0f;
    // The lowest top speed the car can have.
    float MinCarSpeed = 15.0f;
    Engine::Handle<Vostrel::Scripts::ReferenceValue::IntRef> BodyLevel;
    Engine::Handle<Vostrel::Scripts::ReferenceValue::IntRef> WheelLevel;
    Engine::Handle<Vostrel::Scripts::ReferenceValue::IntRef> EngineLevel;
    Engine::Handle<PhysicsMergeSystem::MergableObjectLibrary> ObjectLibrary;

    // The car's current stats (asset data until the first computation; each
    // computation stores a new record).
    const CarStat& Value() const { return _value; }
    void SetValue(const CarStat& value) { _value = value; }

    // Loads the three slot levels, looks their parts up in ObjectLibrary and
    // stores the new stats. A level without part data (0 from a missing
    // record, -1 from an empty slot, or one the library lacks) adds nothing.
    void InitializeStats();
    // Writes the saved levels of "Body", "Wheel" and "Engine" (a missing
    // record counts as level 0) into BodyLevel, WheelLevel and EngineLevel,
    // notifying each also when unchanged.
    void LoadStatValues();

    // BaseStats.Weight plus the parts' weights, at least 0.
    float CalculateWeight(const PhysicsMergeSystem::MergableObjectData* bodyObj,
                          const PhysicsMergeSystem::MergableObjectData* wheelObj,
                          const PhysicsMergeSystem::MergableObjectData* engineObj) const;
    // BaseStats.TopSpeed plus the parts' top speeds minus SpeedByWeightFactor x
    // weight; MinCarSpeed when that is not greater than MinCarSpeed.
    float CalculateTopSpeed(const PhysicsMergeSystem::MergableObjectData* bodyObj,
                            const PhysicsMergeSystem::MergableObjectData* wheelObj,
                            const PhysicsMergeSystem::MergableObjectData* engineObj, float weight) const;
    // BaseStats.SpeedIncreaseAcceleration plus the parts' accelerations, at least 0.01.
    float CalculateSpeedIncrease(const PhysicsMergeSystem::MergableObjectData* bodyObj,
                                 const PhysicsMergeSystem::MergableObjectData* wheelObj,
                                 const PhysicsMergeSystem::MergableObjectData* engineObj) const;

    // statName followed by "_Level_".
    static std::string GetSaveKey(const std::string& statName) { return statName + SAVE_KEY_SUFFIX; }

private:
    CarStat _value;
    // The levels of the last LoadStatValues, for level assets that are not set.
    int _loadedLevels[3] = {0, 0, 0};
};

}  // namespace CarSystem
