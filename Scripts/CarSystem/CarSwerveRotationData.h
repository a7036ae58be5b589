#pragma once
#include "Engine/Core/Asset.h"

namespace CarSystem {

// How one car body leans into its steering: the body's yaw and the model's
// roll per unit of steering amount, how fast both settle back to upright,
// the least steering amount once steering counts, and the yaw beyond which
// no further turn is applied. One asset per body level.
class CarSwerveRotationData : public Engine::Asset {
public:
    // Body yaw rate per unit of steering amount, degrees per second.
    float CarBodyYRotateSpeed = 1.0f;
    // Model roll rate per unit of steering amount, degrees per second.
    float CarModelZRotateSpeed = 1.0f;
    // How fast the body returns upright.
    float CarDampenSpeed = 20.0f;
    // How fast the model returns upright.
    float CarModelDampenZSpeed = 20.0f;
    // The least steering amount used once steering counts (scene data sets it).
    float MinSwerveSpeed = 0.0f;
    // Yaw in degrees beyond which no further turn is applied (scene data sets it).
    float MaxYAngle = 0.0f;
};

}  // namespace CarSystem
