#pragma once

namespace CarSystem {

// The car's stats, or what one part adds to them.
struct CarStat {
    // Top speed in the race's speed units.
    float TopSpeed = 0;
    float Weight = 0;
    // The acceleration of the race car's speed-up step.
    float SpeedIncreaseAcceleration = 0;

    CarStat() = default;
    CarStat(float speed, float weight, float speedIncreaseAcceleration)
        : TopSpeed(speed), Weight(weight), SpeedIncreaseAcceleration(speedIncreaseAcceleration) {}

    bool operator==(const CarStat&) const = default;
};

}  // namespace CarSystem
